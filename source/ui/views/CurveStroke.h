#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** A spectrum curve's stroke drawn straight into the curve layer's pixels, pixel for pixel as
    `Graphics::strokePath` (mitered joins, butt ends) clipped to the curve's lane draws it.

    The stroke is rasterised into JUCE's own edge table, which is kept: drawn again while the
    path, its placement, the width and the lane stay the same, it costs only the blending. The
    held peaks are such curves: they change only when a peak rises.
*/
class CurveStroke
{
public:
    /** Where and how: the path's transform into the image's pixels, the stroke's width in those
        pixels and the lane (in the same pixels) that clips it.
    */
    struct Placement
    {
        juce::AffineTransform toImage;
        float width = 1.0f;
        juce::Rectangle<int> lane;

        bool operator== (const Placement& other) const noexcept
        {
            return toImage == other.toImage && width == other.width && lane == other.lane;
        }
    };

    /** Blends the stroke of the path in the colour into the image (RGB or ARGB). */
    void draw (juce::Image& image, const juce::Path& path, const Placement& placement, juce::Colour colour);

private:
    void trace (const juce::Image& image, const juce::Path& path, const Placement& placement);

    juce::Path tracedPath;
    Placement tracedPlacement;
    juce::Rectangle<int> tracedImageBounds;
    std::optional<juce::EdgeTable> edges;    // none when the stroke misses the lane
};
