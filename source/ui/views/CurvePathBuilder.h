#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/** Turns a curve of levels in dB (one per FFT bin) into the path the spectrum draws.

    Bins are gathered into buckets of max (1, round (width / 512)) pixels, each keeping its
    highest point, so the number of points follows the plot width, not the FFT size. The points
    are then joined by straight lines where they lie close together and by Catmull-Rom quadratic
    segments where they lie 3.5 pixels apart or more, or, with simplification, reduced to the
    points that stand more than a pixel off the line through their neighbours.

    Every y stays inside its lane, the curved segments included: levels above the top are drawn
    at the top, levels below the bottom and levels that are not finite at the bottom. Points past the right edge of the plot
    end the curve after the first of them. A bin's position is clamped to one plot width either
    side of the plot before anything else (a position that is not a number leaves the bin out),
    so the path stays a few widths long whatever the axis. The builder keeps its scratch buffers
    between calls.
*/
class CurvePathBuilder
{
public:
    /** Where the curve goes: the plot width and the lane's height and top, in plot pixels. */
    struct Lane
    {
        float width = 0.0f;
        float height = 0.0f;
        float top = 0.0f;
    };

    /** Builds out from curveDb[i] at binPositions[i] for bins 1 .. up to the shorter of the two;
        closed paths run down to the lane's bottom at both ends and are closed.
    */
    void build (juce::Path& out, const std::vector<float>& curveDb, const std::vector<float>& binPositions,
                const FrequencyAxis& axis, Lane lane, bool closed, bool simplify);

    /** The bucket width in pixels for a plot width. */
    static int bucketWidth (float plotWidth) noexcept;

    /** The tolerance of the simplification, in pixels. */
    static constexpr float simplifyTolerance = 1.0f;

    /** Points at least this far apart horizontally are joined by a curve, nearer ones by a line. */
    static constexpr float smoothingDistance = 3.5f;

private:
    void gatherPoints (const std::vector<float>& curveDb, const std::vector<float>& binPositions,
                       const FrequencyAxis& axis, Lane lane);
    void addSimplified (juce::Path& out);
    void addSmoothed (juce::Path& out, Lane lane) const;

    std::vector<juce::Point<float>> points;
    std::vector<bool> keep;
    std::vector<std::pair<size_t, size_t>> ranges;
};
