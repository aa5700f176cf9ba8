/*
 * Checks PixelScale's drawing helpers. imageBounds gives the size in device pixels of a logical
 * area at a scale. drawImage copies an image made for the context's scale pixel for pixel,
 * starting at the nearest device pixel, and stretches an image made for another scale over its
 * logical area. of and ofDisplay give a component's scale, from its parents' transforms times the
 * display scale.
 */
#include "ui/kit/PixelScale.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    /** A checkerboard of one-pixel squares: any resampling blends neighbours into grey. */
    juce::Image checkerboard (int width, int height)
    {
        // Every pixel is set below, so the image is not cleared first.
        juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::white : juce::Colours::black);

        return image;
    }
}

TEST (PixelScale, AnImageAtTheContextsScaleIsCopiedPixelForPixelAtFractionalScalesAndOffsets)
{
    // A view at (13, 7) under a UI scale: its origin falls between device pixels.
    for (const auto scale : { 0.75f, 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const juce::Point<int> viewOrigin { 13, 7 };
        const auto size = PixelScale::imageBounds (40, 30, scale);
        const auto source = checkerboard (size.getWidth(), size.getHeight());

        juce::Image target (juce::Image::RGB, 200, 200, true, juce::SoftwareImageType());
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setOrigin (viewOrigin);
            // The image is drawn at the same scale it was made for, which asks for a
            // pixel-for-pixel copy.
            PixelScale::drawImage (g, source, scale);
        }

        // The nearest device pixel, a tie going to the right and down.
        const auto corner = (viewOrigin.toFloat() * scale + juce::Point<float> (0.5f, 0.5f)).toInt();
        int mismatches = 0;

        // Any resampling would blend the one-pixel checks into grey, so zero mismatches means an
        // exact copy.
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < source.getWidth(); ++x)
                if (target.getPixelAt (corner.x + x, corner.y + y) != source.getPixelAt (x, y))
                    ++mismatches;

        EXPECT_EQ (mismatches, 0);
    }
}

TEST (PixelScale, AnImageAtAnotherScaleIsStretchedOverItsLogicalArea)
{
    // An image made at scale 1, drawn into a scale 2 context at logical (5, 5) and so stretched.
    juce::Image source (juce::Image::RGB, 10, 10, false, juce::SoftwareImageType());
    source.clear (source.getBounds(), juce::Colours::red);

    juce::Image target (juce::Image::RGB, 60, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        PixelScale::drawImage (g, source, 1.0f, { 5.0f, 5.0f });
    }

    // Logical 5 .. 15 is device 10 .. 30.
    EXPECT_EQ (target.getPixelAt (11, 11), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (28, 28), juce::Colours::red);
    // The target was created cleared, so pixels at device x 31 and 8, outside 10 .. 30, must stay
    // black.
    EXPECT_EQ (target.getPixelAt (31, 20), juce::Colours::black);
    EXPECT_EQ (target.getPixelAt (8, 20), juce::Colours::black);
}

TEST (PixelScale, AComponentsScaleIsItsParentsTransformsTimesTheDisplayScale)
{
    juce::Component content, view;
    content.setBounds (0, 0, 200, 100);
    content.setTransform (juce::AffineTransform::scale (1.5f));
    view.setBounds (10, 10, 50, 50);
    content.addAndMakeVisible (view);

    // Off the desktop only the parent's 1.5 transform counts.
    EXPECT_FLOAT_EQ (PixelScale::of (view), 1.5f);

    juce::Desktop::getInstance().setGlobalScaleFactor (2.0f);
    {
        const OnDesktop window (content);
        EXPECT_FLOAT_EQ (PixelScale::ofDisplay (view), 2.0f);
        // 1.5 from the transform times the display's 2 gives 3.
        EXPECT_FLOAT_EQ (PixelScale::of (view), 3.0f);
    }
    // Resets the global scale to 1, not to a saved value.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}
