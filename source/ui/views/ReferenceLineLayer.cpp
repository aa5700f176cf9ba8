/*
 * Draws the spectrum's guidelines. For each lane, every enabled line among the first count is
 * sampled at numPoints frequencies spread evenly in x across the plot and mapped through the axis
 * to y. A legend of the labelled lines follows, sorted by level near the left edge and stacked in
 * boxes from the top-left corner.
 */
#include "ui/views/ReferenceLineLayer.h"

#include "ui/kit/MonoFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ReferenceLineLayer
{
namespace
{
    /** The axis frequency at a fraction of the plot width, clamped to the range. */
    float frequencyAtFraction (const FrequencyAxis& axis, float plotWidth, float fraction) noexcept
    {
        if (plotWidth <= 0.0f)
            return axis.minHz;

        // This inverts the axis spacing so the points are even in x: on a log axis with minHz 20
        // and a log2Span of 10, a fraction of 0.5 gives 20 x 2^5 = 640 Hz.
        const auto f = axis.scale == FrequencyAxis::linear ? axis.minHz + (axis.maxHz - axis.minHz) * fraction
                                                           : axis.minHz * std::exp2 (fraction * axis.log2Span);
        return juce::jlimit (axis.minHz, axis.maxHz, f);
    }

    void strokeLine (juce::Graphics& g, const ReferenceLine& line, juce::Rectangle<float> plot, const FrequencyAxis& axis,
                     float displaySlope, float laneTop, float laneHeight)
    {
        juce::Path path;
        bool inSubPath = false;
        bool anyPoint = false;

        for (int j = 0; j < numPoints; ++j)
        {
            const auto f = frequencyAtFraction (axis, plot.getWidth(), static_cast<float> (j) / (numPoints - 1));
            const auto y = axis.positionForLevel (levelAt (line, f, displaySlope), laneTop, laneHeight);

            // A point more than 1 px outside the lane breaks the path, and the next visible point
            // starts a new sub-path, so no segment bridges the gap. The negated test also treats a
            // NaN y as outside.
            if (! (y >= laneTop - 1.0f && y <= laneTop + laneHeight + 1.0f))
            {
                inSubPath = false;
                continue;
            }

            const auto x = axis.positionForFrequency (f, plot.getWidth()) + plot.getX();

            if (inSubPath)
                path.lineTo (x, y);
            else
                path.startNewSubPath (x, y);

            inSubPath = true;
            anyPoint = true;
        }

        // Nothing is stroked when no point fell inside the lane.
        if (! anyPoint)
            return;

        g.setColour (line.colour.withAlpha (static_cast<juce::uint8> (0xd9)));
        g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    struct LegendEntry
    {
        float y;
        juce::String label;
        juce::Colour colour;
    };
}

float levelAt (const ReferenceLine& line, float frequencyHz, float displaySlope) noexcept
{
    // Example: with slope -3, display slope 4.5 and anchor -30 at 4 kHz, the level is 1.5 x 2 - 30
    // = -27 dB.
    return (displaySlope + line.slope) * std::log2 (frequencyHz / 1000.0f) + line.anchorDb;
}

juce::Rectangle<float> legendBox (juce::Rectangle<float> plot, int k) noexcept
{
    // Boxes are 16 px tall and 17 px apart, leaving a 1 px gap; k = 2 starts 38 px below the plot
    // top.
    return { plot.getX() + 4.0f, plot.getY() + 4.0f + 17.0f * static_cast<float> (k), 44.0f, 16.0f };
}

void draw (juce::Graphics& g, juce::Rectangle<float> plot, const FrequencyAxis& axis,
           float displaySlope, bool splitSpectrum, Lines lines)
{
    const auto laneHeight = splitSpectrum ? plot.getHeight() / 2.0f : plot.getHeight();
    // The count is clamped to 0..maxReferenceLines, keeping array indexing in range.
    const auto count = juce::jlimit (0, maxReferenceLines, lines.count);

    for (int lane = 0; lane < (splitSpectrum ? 2 : 1); ++lane)
        for (int i = 0; i < count; ++i)
            if (const auto& line = lines.lines[static_cast<size_t> (i)]; line.enabled)
                strokeLine (g, line, plot, axis, displaySlope, plot.getY() + laneHeight * static_cast<float> (lane), laneHeight);

    std::vector<LegendEntry> legend;
    // The legend is ordered by each line's level at 3% of the plot width, just inside the left
    // edge.
    const auto legendFrequency = frequencyAtFraction (axis, plot.getWidth(), 0.03f);

    for (int i = 0; i < count; ++i)
        if (const auto& line = lines.lines[static_cast<size_t> (i)]; line.enabled && line.label.isNotEmpty())
            legend.push_back ({ axis.positionForLevel (levelAt (line, legendFrequency, displaySlope), plot.getY(), laneHeight),
                                line.label, line.colour });

    // stable_sort keeps array order for equal levels. Entries are then placed by rank in the
    // stacked boxes, not at their y values.
    std::stable_sort (legend.begin(), legend.end(), [] (const auto& a, const auto& b) { return a.y < b.y; });

    g.setFont (juce::Font (getMonoFontFamily(), 14.0f, juce::Font::plain));

    for (size_t k = 0; k < legend.size(); ++k)
    {
        g.setColour (legend[k].colour.withAlpha (static_cast<juce::uint8> (0xe6)));
        g.drawText (legend[k].label, legendBox (plot, static_cast<int> (k)), juce::Justification::centredLeft, false);
    }
}

} // namespace ReferenceLineLayer
