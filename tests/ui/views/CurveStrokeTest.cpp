/*
 * Checks that CurveStroke::draw leaves, pixel for pixel, the same picture as
 * juce::Graphics::strokePath with a mitered, butt-ended stroke clipped to the placement's lane.
 * jaggedCurve builds the input path, expected renders the reference on an opaque grey ground, and
 * samePixels compares the two images. A second draw through the same CurveStroke, onto a freshly
 * cleared image, must match again. The last test changes first the path, then only the placement,
 * and each later draw must match a reference built from those new inputs.
 */
#include "ui/views/CurveStroke.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** A jagged curve across a 200 x 100 plot, with spikes to the top and drops to the bottom,
        open or closed to the bottom as the spectrum's curves are.
    */
    juce::Path jaggedCurve (bool closed)
    {
        juce::Path path;
        // A closed curve starts on the plot's floor at y 100, so its closing side runs along the
        // bottom; an open one starts at the curve's middle height.
        path.startNewSubPath (0.0f, closed ? 100.0f : 60.0f);

        for (int i = 0; i <= 100; ++i)
        {
            const auto x = static_cast<float> (i) * 2.0f;
            // sin times cos stays within -1 .. 1, so each point lies between y 25 and 95, inside
            // the 100-high plot.
            const auto y = 60.0f + 35.0f * std::sin (static_cast<float> (i) * 1.7f) * std::cos (static_cast<float> (i) * 0.31f);
            // Every seventh point (i = 3, 10, 17, ...) is reached by a quadratic whose control
            // point sits 20 above its end, so the path mixes lines and curves.
            i % 7 == 3 ? path.quadraticTo (x - 1.0f, y - 20.0f, x, y) : path.lineTo (x, y);
        }

        if (closed)
        {
            // Runs down to the bottom-right corner, and closeSubPath then returns along the floor
            // to the start at (0, 100).
            path.lineTo (200.0f, 100.0f);
            path.closeSubPath();
        }

        return path;
    }

    /** The picture strokePath leaves in the lane, drawn on a grey ground. */
    juce::Image expected (juce::Image::PixelFormat format, const juce::Path& path, const CurveStroke::Placement& placement,
                          juce::Colour colour)
    {
        // Both this reference and the tested image use SoftwareImageType, so each is drawn by the
        // same renderer.
        juce::Image image (format, 240, 140, true, juce::SoftwareImageType());
        // An opaque ground lets translucent stroke colours blend visibly, and it gives RGB and
        // ARGB images the same starting pixels.
        image.clear (image.getBounds(), juce::Colour (0xff404850));
        juce::Graphics g (image);
        // Clipping to the lane is what draw must match: nothing outside the lane may change.
        g.reduceClipRegion (placement.lane);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (placement.width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                      placement.toImage);
        return image;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Both images are 240 x 140; the first differing pixel ends the comparison.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST (CurveStroke, DrawsPixelForPixelWhatStrokePathDrawsAndTheSameAgainFromItsKeptEdges)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> lane;
        juce::uint32 colour;
    };

    // At scale 1.2 the plot maps to x 12 .. 252, past the 240-wide image, and the lane ends at the
    // image's right edge. The lane's bottom at 120 also cuts off the plot's lowest 12 rows.
    const Case cases[] {
        { 1.0f, { 10, 10, 200, 100 }, 0x59ff8040 },     // a ghost curve's stroke
        { 1.0f, { 10, 10, 200, 50 }, 0xccf0f0ff },      // the upper of two lanes
        { 1.0f, { 10, 60, 200, 50 }, 0xff20c0ff },      // the lower one, opaque
        { 1.0f, { 0, 0, 240, 140 }, 0x80ffffff },       // reaching past the image
        { 1.2f, { 12, 12, 228, 108 }, 0xcc40ff40 },
    };

    for (const auto& c : cases)
    {
        for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        {
            for (const auto closed : { false, true })
            {
                const auto path = jaggedCurve (closed);
                // The transform maps a plot point (x, y) to ((x + 10) x scale, (y + 10) x scale).
                // The stroke width is set to the scale.
                const CurveStroke::Placement placement { juce::AffineTransform::translation (10.0f, 10.0f).scaled (c.scale),
                                                         c.scale, c.lane };
                const auto colour = juce::Colour (c.colour);
                const auto reference = expected (format, path, placement, colour);

                juce::Image image (format, 240, 140, true, juce::SoftwareImageType());
                CurveStroke stroke;

                // The image and the stroke object are reused across both passes.
                for (const auto pass : { "traced", "kept" })
                {
                    image.clear (image.getBounds(), juce::Colour (0xff404850));
                    stroke.draw (image, path, placement, colour);
                    EXPECT_TRUE (samePixels (image, reference)) << pass << ", scale " << c.scale << ", lane " << c.lane.toString()
                                                                << ", format " << format << (closed ? ", closed" : ", open");
                }
            }
        }
    }
}

TEST (CurveStroke, TracesAgainWhenThePathOrItsPlacementChanges)
{
    const CurveStroke::Placement first { juce::AffineTransform::translation (10.0f, 10.0f), 1.0f, { 10, 10, 200, 100 } };
    auto moved = first;
    // Only the transform differs, which shifts the curve 20 pixels down.
    moved.toImage = juce::AffineTransform::translation (10.0f, 30.0f);
    const auto colour = juce::Colour (0xffffffff);

    juce::Image image (juce::Image::RGB, 240, 140, true, juce::SoftwareImageType());
    CurveStroke stroke;
    stroke.draw (image, jaggedCurve (false), first, colour);

    // The first pair changes only the path, and the second only the placement. Each draw must
    // match a fresh reference, so output left from the earlier draw cannot pass.
    for (const auto& [path, placement] : { std::pair { jaggedCurve (true), first }, std::pair { jaggedCurve (false), moved } })
    {
        image.clear (image.getBounds(), juce::Colour (0xff404850));
        stroke.draw (image, path, placement, colour);
        EXPECT_TRUE (samePixels (image, expected (juce::Image::RGB, path, placement, colour)));
    }
}
