#include "ui/views/CurveStroke.h"

#include "ui/views/ColourRun.h"

namespace
{
    /** Blends a colour at the edge table's levels, as the software renderer's solid fill does. */
    template <typename Pixel>
    struct Blender
    {
        const juce::Image::BitmapData& pixels;
        const juce::PixelARGB colour;
        Pixel* line = nullptr;

        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<Pixel*> (pixels.getLinePointer (y));
        }

        void handleEdgeTablePixel (int x, int level) const noexcept
        {
            line[x].blend (colour, static_cast<juce::uint32> (level));
        }

        void handleEdgeTablePixelFull (int x) const noexcept
        {
            line[x].blend (colour);
        }

        // An opaque colour replaces what lies beneath, which its blend does as well.
        void handleEdgeTableLine (int x, int width, int level) const noexcept
        {
            auto share = colour;
            share.multiplyAlpha (level);
            ColourRun::blend (line + x, width, share);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            ColourRun::blend (line + x, width, colour);
        }
    };
}

void CurveStroke::trace (const juce::Image& image, const juce::Path& path, const Placement& placement)
{
    tracedPath = path;
    tracedPlacement = placement;
    tracedImageBounds = image.getBounds();
    edges.reset();

    // As the renderer fills a stroke: its outline in device pixels, rasterised over the clip's
    // bounds when the outline's own bounds reach them.
    const auto clip = placement.lane.getIntersection (tracedImageBounds);
    juce::Path outline;
    juce::PathStrokeType (placement.width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, path, placement.toImage, 1.0f);

    if (clip.isEmpty() || ! outline.getBounds().getSmallestIntegerContainer().intersects (clip))
        return;

    // Kept for long, so as small as its busiest row allows.
    edges.emplace (clip, outline, juce::AffineTransform());
    edges->optimiseTable();
}

void CurveStroke::draw (juce::Image& image, const juce::Path& path, const Placement& placement, juce::Colour colour)
{
    if (! (path == tracedPath && placement == tracedPlacement && image.getBounds() == tracedImageBounds))
        trace (image, path, placement);

    if (! edges.has_value())
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == (image.getFormat() == juce::Image::RGB ? 3 : 4));

    if (image.getFormat() == juce::Image::RGB)
    {
        Blender<juce::PixelRGB> blender { pixels, colour.getPixelARGB() };
        edges->iterate (blender);
    }
    else
    {
        Blender<juce::PixelARGB> blender { pixels, colour.getPixelARGB() };
        edges->iterate (blender);
    }
}
