#include "ui/views/CurveFill.h"

#include "ui/kit/KitTestSupport.h"

namespace
{
    /** A flat curve at a height in a 40 x 20 plot at (10, 5), closed to the lane's bottom at 20. */
    juce::Path flatCurve (float y)
    {
        juce::Path path;
        path.startNewSubPath (0.0f, 20.0f);
        path.lineTo (0.0f, y);
        path.lineTo (40.0f, y);
        path.lineTo (40.0f, 20.0f);
        path.closeSubPath();
        return path;
    }
}

TEST (CurveFill, FillsUnderTheCurveWithThePartOfTheTopPixelThatLiesBelowIt)
{
    const auto ground = juce::Colours::black;
    const auto colour = juce::Colours::white;

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        for (const auto scale : { 1.0f, 2.0f })
        {
            juce::Image image (format, juce::roundToInt (60 * scale), juce::roundToInt (30 * scale), true);
            image.clear (image.getBounds(), ground);

            CurveFill fill;
            fill.fillSolid ({ image, scale, { 10.0f, 5.0f, 40.0f, 20.0f }, 20.0f }, flatCurve (6.25f), colour);

            // Device rows: the curve stands at (5 + 6.25) x scale; the lane ends at 25 x scale.
            const auto top = 11.25f * scale;
            const auto x = juce::roundToInt (30 * scale);
            const auto topRow = static_cast<int> (top);
            const auto share = static_cast<float> (topRow + 1) - top;

            EXPECT_TRUE (KitTest::pixelIs (image, x, topRow - 1, ground, 0)) << format << " at " << scale;
            EXPECT_TRUE (KitTest::pixelIs (image, x, topRow, ground.interpolatedWith (colour, share), 2)) << format << " at " << scale;
            EXPECT_TRUE (KitTest::pixelIs (image, x, juce::roundToInt (20 * scale), colour, 0)) << format << " at " << scale;
            EXPECT_TRUE (KitTest::pixelIs (image, x, juce::roundToInt (25 * scale), ground, 0)) << format << " at " << scale;  // below the lane
            EXPECT_TRUE (KitTest::pixelIs (image, juce::roundToInt (8 * scale), juce::roundToInt (20 * scale), ground, 0));    // left of the plot
        }
    }
}

TEST (CurveFill, ARampFadesFromTheTopColourAtThePlotsTopToNothingAtItsBottom)
{
    juce::Image image (juce::Image::ARGB, 60, 30, true);
    CurveFill fill;
    fill.fillRamp ({ image, 1.0f, { 10.0f, 5.0f, 40.0f, 20.0f }, 20.0f }, flatCurve (0.0f), juce::Colours::red);

    for (const auto row : { 0, 5, 10, 19 })
    {
        const auto expectedAlpha = 1.0f - (static_cast<float> (row) + 0.5f) / 20.0f;
        EXPECT_NEAR (image.getPixelAt (30, 5 + row).getFloatAlpha(), expectedAlpha, 0.01f) << row;
    }
}
