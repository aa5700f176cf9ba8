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

    const juce::Rectangle<float> fillPlot { 10.0f, 5.0f, 40.0f, 20.0f };

    /** The whole plot as the lane, in the pixels of an image at the scale. */
    juce::Rectangle<int> wholePlot (float scale)
    {
        return (fillPlot * scale).getSmallestIntegerContainer();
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
            fill.fillSolid ({ image, scale, fillPlot, wholePlot (scale) }, flatCurve (6.25f), colour);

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
    fill.fillRamp ({ image, 1.0f, fillPlot, wholePlot (1.0f) }, flatCurve (0.0f), juce::Colours::red);

    for (const auto row : { 0, 5, 10, 19 })
    {
        const auto expectedAlpha = 1.0f - (static_cast<float> (row) + 0.5f) / 20.0f;
        EXPECT_NEAR (image.getPixelAt (30, 5 + row).getFloatAlpha(), expectedAlpha, 0.01f) << row;
    }
}

TEST (CurveFill, NothingIsDrawnOutsideTheLaneWhereverTheCurveAndItsPathReach)
{
    // The lower half of the plot as the lane (rows 15 .. 24); the curve's path reaches from row 6
    // down to row 35, far past both of the lane's edges.
    juce::Path reaching;
    reaching.startNewSubPath (0.0f, 30.0f);
    reaching.lineTo (0.0f, 1.0f);
    reaching.lineTo (40.0f, 1.0f);
    reaching.lineTo (40.0f, 30.0f);
    reaching.closeSubPath();

    for (const auto ramp : { false, true })
    {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        CurveFill fill;
        const CurveFill::Target target { image, 1.0f, fillPlot, { 10, 15, 40, 10 } };

        if (ramp)
            fill.fillRamp (target, reaching, juce::Colours::red);
        else
            fill.fillSolid (target, reaching, juce::Colours::red);

        for (int y = 0; y < image.getHeight(); ++y)
            EXPECT_EQ (image.getPixelAt (30, y).getAlpha() > 0, y >= 15 && y < 25) << "row " << y << (ramp ? ", ramp" : ", solid");
    }
}

// A path that reaches far past the image, up and sideways, fills only the lane's columns it
// covers: no position is converted to a pixel before it lies within the lane.
TEST (CurveFill, APathReachingFarOffTheImageFillsOnlyWithinTheLane)
{
    // Flat at y 10 (device row 15 x scale) from far left to far right, with a spike up over x
    // 20 .. 24 that reaches 1e30 above the plot, and a last side running off to infinity.
    juce::Path reaching;
    reaching.startNewSubPath (-1.0e30f, 20.0f);
    reaching.lineTo (-1.0e30f, 10.0f);
    reaching.lineTo (20.0f, 10.0f);
    reaching.lineTo (22.0f, -1.0e30f);
    reaching.lineTo (24.0f, 10.0f);
    reaching.lineTo (1.0e30f, 10.0f);
    reaching.lineTo (std::numeric_limits<float>::infinity(), -1.0e30f);
    reaching.closeSubPath();

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        juce::Image image (juce::Image::ARGB, juce::roundToInt (60 * scale), juce::roundToInt (30 * scale), true);
        const auto lane = wholePlot (scale);
        CurveFill fill;
        fill.fillSolid ({ image, scale, fillPlot, lane }, reaching, juce::Colours::red);

        const auto curveRow = juce::roundToInt (15.0f * scale);
        const auto spikeColumn = juce::roundToInt ((fillPlot.getX() + 21.0f) * scale);

        for (const auto x : { lane.getX(), lane.getRight() - 1 })
        {
            EXPECT_EQ (image.getPixelAt (x, curveRow - 1).getAlpha(), 0) << x;
            EXPECT_EQ (image.getPixelAt (x, curveRow).getAlpha(), 255) << x;
            EXPECT_EQ (image.getPixelAt (x, lane.getBottom() - 1).getAlpha(), 255) << x;
        }

        EXPECT_EQ (image.getPixelAt (spikeColumn, lane.getY()).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (spikeColumn, lane.getY() - 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (lane.getX() - 1, curveRow).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (lane.getRight(), curveRow).getAlpha(), 0);
    }
}
