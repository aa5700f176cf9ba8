/*
 * Feeds test signals into a real spectrum view, renders it and checks the pictures pixel by pixel.
 * The checks cover where a sine's peak lands, where the strip, labels and guidelines stand,
 * whether split lanes keep curves apart, layer order, fill alpha, the dashed target curve, the
 * hover box, layer scale, and painting at extreme sizes and ranges. Areas are given in component
 * coordinates and multiplied by the render scale to reach device pixels. Pixels are judged either
 * by the dominant-channel tests below or by channel distance to an expected colour, usually after
 * settleFrames of signal.
 */
#include "SpectrumTestSupport.h"

#include "ui/kit/MonoFont.h"
#include "ui/views/HoverReadout.h"
#include "ui/views/PianoStrip.h"
#include "ui/views/SpectrumGrid.h"

using namespace SpectrumTest;
using KitTest::channelDistance;
using KitTest::over;

namespace
{
    const juce::Colour red { 0xffff0000 }, blue { 0xff0000ff };

    // A colour passes only if its own channel is above 120 and at least 60 above each other
    // channel, so greys, the background and faint blends fail. The yellowish test asks red and
    // green both to beat blue.
    bool isReddish (juce::Colour c) { return c.getRed() > 120 && c.getRed() > c.getBlue() + 60 && c.getRed() > c.getGreen() + 60; }
    bool isBluish (juce::Colour c)  { return c.getBlue() > 120 && c.getBlue() > c.getRed() + 60 && c.getBlue() > c.getGreen() + 60; }
    bool isGreenish (juce::Colour c) { return c.getGreen() > 120 && c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 60; }
    bool isYellowish (juce::Colour c) { return c.getRed() > 120 && c.getGreen() > 120 && c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 60; }

    /** Counts the pixels of an area (in component coordinates) that pass the test. */
    template <typename Test>
    int countPixels (const juce::Image& image, float scale, juce::Rectangle<float> area, Test&& test)
    {
        // The area is scaled to device pixels, widened to whole pixels and clipped to the image.
        // An area that reaches off the image therefore just counts fewer pixels and never reads
        // outside it.
        const auto device = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
        int count = 0;

        for (int y = device.getY(); y < device.getBottom(); ++y)
            for (int x = device.getX(); x < device.getRight(); ++x)
                count += test (image.getPixelAt (x, y)) ? 1 : 0;

        return count;
    }

    struct SpectrumRendering : SpectrumFixture
    {
        /** A sine alone (no noise), the same on both channels. */
        void feedSine (float frequencyHz, float gain)
        {
            Signal sine { frequencyHz, gain, 0.0f };
            feed (*view, sine, settleFrames);
        }
    };

    // Scale 2 renders at twice the component size, giving each component pixel four device pixels.
    constexpr float scales[] { 1.0f, 2.0f };
}

TEST_F (SpectrumRendering, AFullScaleSinePeaksAtItsFrequencyAndLevelInEveryThemeScaleAndResolution)
{
    // 1500 Hz is the centre of bin 256 at 48 kHz and 8192 points: it reads 0 dB.
    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);

        for (const auto highDpi : { true, false })
        {
            auto& shown = makeView (1100, 600);
            shown.setPrimaryColour (red);
            shown.setSecondaryVisible (false);
            shown.setHighDpi (highDpi);
            feedSine (1500.0f, 1.0f);

            for (const auto scale : scales)
            {
                const auto image = render (shown, scale);
                const auto x = xOf (shown, 1500.0f) * scale;
                int top = image.getHeight();

                // Scans columns up to 2 device pixels per scale unit either side of the sine's x.
                // In each column the first reddish pixel from the top is its topmost ink, and the
                // smallest such row is the peak. The break only ends the row loop.
                for (auto column = static_cast<int> (x) - 2 * static_cast<int> (scale); column <= static_cast<int> (x) + 2 * static_cast<int> (scale); ++column)
                    for (int y = 0; y < image.getHeight(); ++y)
                        if (isReddish (image.getPixelAt (column, y)))
                        {
                            top = std::min (top, y);
                            break;
                        }

                // A full-scale sine at a bin centre reads 0 dB, so its peak must come within 4 px
                // per scale unit of the 0 dB row.
                EXPECT_NEAR (static_cast<float> (top), yOf (shown, 0.0f) * scale, 4.0f * scale)
                    << "theme " << theme << ", scale " << scale << ", high-DPI " << highDpi;
            }
        }
    }
}

TEST_F (SpectrumRendering, BandStripPianoStripAndGuidelinesStandWhereTheGeometryPutsThem)
{
    view->setPianoKeyboard (true);
    view->setLineEnabled (0, true);
    view->setLineAnchorDb (0, -35.0f);   // the "Flat" line, clear of the level grid's lines

    const auto strip = view->getPianoStripBounds();
    const auto plot = view->getPlotBounds();
    // The piano strip sits directly under the plot, as wide as the plot and 16 px high.
    EXPECT_EQ (strip, juce::Rectangle<float> (plot.getX(), plot.getBottom(), plot.getWidth(), 16.0f));
    EXPECT_EQ (plot, SpectrumGrid::plotFor (1100, 600, true));

    for (const auto scale : scales)
    {
        const auto image = render (*view, scale);
        const auto background = juce::Colour (ThemePalette::background);
        const auto at = [&] (float x, float y) { return pixelAt (image, scale, { x, y }); };

        // The band separator at the top of "Low" (300 Hz), in the grid colour.
        EXPECT_LE (channelDistance (at (std::floor (xOf (*view, 300.0f)) + 0.25f, 10.0f), over (background, ThemePalette::border, 0x80)), 2);

        // A black key (C#4) at the top of the strip, a white key (E4) at its bottom.
        EXPECT_LE (channelDistance (at (xOf (*view, PianoStrip::noteFrequency (61.0f)), strip.getY() + 3.0f), PianoStrip::blackKeyColour), 2);
        EXPECT_LE (channelDistance (at (xOf (*view, PianoStrip::noteFrequency (64.0f)), strip.getBottom() - 2.0f), PianoStrip::whiteKeyColour), 2);

        // The guideline crosses 3.25 kHz at its anchor level, with nothing of it 4 px away.
        const auto x = xOf (*view, 3250.0f), y = yOf (*view, -35.0f);
        // The expected guideline colour is the Flat preset's colour laid over the background at
        // alpha 0xd9. A Flat line has no slope, so at 3.25 kHz it still lies at its -35 dB anchor.
        const auto line = over (background, 0xff888888, 0xd9);
        // Finds the smallest channel distance to the guideline colour down one column. It steps
        // 1/scale so that each device row is sampled once.
        const auto nearest = [&] (float fromY, float toY)
        {
            int best = 255;

            for (auto row = fromY; row <= toY; row += 1.0f / scale)
                best = std::min (best, channelDistance (at (x, row), line));

            return best;
        };

        // Within a pixel of the anchor the line's colour must be found. 4 to 5 px above and below,
        // every pixel must be well away from that colour, so the line is thin and not smeared.
        EXPECT_LE (nearest (y - 1.0f, y + 1.0f), 40) << "scale " << scale;
        EXPECT_GT (nearest (y - 5.0f, y - 4.0f), 60) << "scale " << scale;
        EXPECT_GT (nearest (y + 4.0f, y + 5.0f), 60) << "scale " << scale;
    }
}

TEST_F (SpectrumRendering, SplitLanesKeepEachCurveInItsOwnHalfEvenAboveTheRange)
{
    view->setSplitSpectrum (true);
    view->setChannelMode (1);
    view->setDbRange (-90.0f, -40.0f);    // the loud sine passes the top of the range
    view->setPrimaryColour (red);
    view->setSecondaryColour (blue);
    Signal loud { 1000.0f, 1.0f, 1.0f, false };
    feed (*view, loud, settleFrames);

    const auto plot = view->getPlotBounds();
    const auto middle = plot.getCentreY();

    for (const auto scale : scales)
    {
        const auto image = render (*view, scale);
        // The upper and lower areas stay 1.5 px clear of the middle, so the rows at the boundary
        // count for neither lane. Each lane must hold its own curve's colour and none of the
        // other's, even though the -40 dB top puts the full-scale tone above the range.
        const auto upper = plot.withBottom (middle - 1.5f), lower = plot.withTop (middle + 1.5f);

        EXPECT_GT (countPixels (image, scale, upper, isReddish), 100);
        EXPECT_GT (countPixels (image, scale, lower, isBluish), 100);
        EXPECT_EQ (countPixels (image, scale, lower, isReddish), 0) << "scale " << scale;
        EXPECT_EQ (countPixels (image, scale, upper, isBluish), 0) << "scale " << scale;
    }
}

// Whatever the tone and the range, nothing of a curve, its fill, its ghost or its peaks reaches
// the other lane: each lane looks the same with the other lane's curves hidden. A pixel belongs
// to the lane its centre lies in.
TEST_F (SpectrumRendering, SplitLanesHoldEachCurveWithItsFillGhostAndPeaksAtEveryToneAndRange)
{
    // Each case mixes tone, gain, fill mode and range. Where the last flag is set, peak hold is on
    // and a ghost input at 1.5 times the tone's frequency is fed, so those layers are checked too.
    const struct { float hz, gain; int fillMode; float minDb, maxDb; bool ghostAndPeaks; } cases[] {
        { 40.0f, 0.5f, 2, -90.0f, 3.0f, false },      // -6 dBFS under a solid fill
        { 60.0f, 1.0f, 0, -90.0f, -30.0f, false },    // stroke only, full scale far above the range
        { 40.0f, 1.0f, 1, -90.0f, -30.0f, true },
        { 60.0f, 0.5f, 2, -60.0f, 0.0f, true },
        { 5000.0f, 1.0f, 1, -120.0f, -50.0f, true },
    };

    for (const auto& c : cases)
    {
        auto& shown = makeView (1100, 600);
        shown.setSplitSpectrum (true);
        shown.setChannelMode (1);     // the tone on both channels: both curves peak
        shown.setFillMode (c.fillMode);
        shown.setDbRange (c.minDb, c.maxDb);
        shown.setPrimaryColour (red);
        shown.setSecondaryColour (blue);
        Signal tone { c.hz, c.gain, 0.0f, true };

        if (c.ghostAndPeaks)
        {
            shown.setPeakHold (true);
            shown.setGhostVisible (true);
            Signal ghost { c.hz * 1.5f, c.gain, 0.05f, true };
            feedBoth (shown, tone, ghost, settleFrames);
        }
        else
        {
            feed (shown, tone, settleFrames);
        }

        const auto plot = shown.getPlotBounds();

        for (const auto scale : scales)
        {
            // Three renders of the same state: both curves, the upper one alone, and the lower one
            // alone. Visibility is restored after each, so the next scale and case start with both
            // curves shown.
            const auto both = render (shown, scale);
            shown.setSecondaryVisible (false);
            const auto upperOnly = render (shown, scale);
            shown.setSecondaryVisible (true);
            shown.setPrimaryVisible (false);
            const auto lowerOnly = render (shown, scale);
            shown.setPrimaryVisible (true);

            // Rows whose centres lie above the middle are the upper lane's.
            const auto firstLowerRow = static_cast<int> (std::ceil (plot.getCentreY() * scale - 0.5f));
            const auto device = (plot * scale).getSmallestIntegerContainer();
            int upperDiffers = 0, lowerDiffers = 0, upperInk = 0;

            for (int y = device.getY(); y < device.getBottom(); ++y)
            {
                for (int x = device.getX(); x < device.getRight(); ++x)
                {
                    const auto pixel = both.getPixelAt (x, y);

                    if (y < firstLowerRow)
                    {
                        // In the upper lane, the picture with both curves must match the one
                        // without the lower curve exactly. Where it differs from the picture
                        // without the upper curve by more than 8, the upper curve has ink there,
                        // and upperInk counts it.
                        upperDiffers += channelDistance (pixel, upperOnly.getPixelAt (x, y)) > 0 ? 1 : 0;
                        upperInk += channelDistance (pixel, lowerOnly.getPixelAt (x, y)) > 8 ? 1 : 0;
                    }
                    else
                    {
                        lowerDiffers += channelDistance (pixel, lowerOnly.getPixelAt (x, y)) > 0 ? 1 : 0;
                    }
                }
            }

            const auto name = juce::String (c.hz) + " Hz, fill " + juce::String (c.fillMode) + ", "
                            + juce::String (c.minDb) + ".." + juce::String (c.maxDb) + " dB, scale " + juce::String (scale);
            EXPECT_GT (upperInk, 200) << name;     // the upper curve is there to be kept in
            EXPECT_EQ (upperDiffers, 0) << name;   // nothing of the lower curve above the middle
            EXPECT_EQ (lowerDiffers, 0) << name;   // nothing of the upper curve below it
        }
    }
}

TEST_F (SpectrumRendering, TheLayerOrderDecidesWhichCurveIsOnTop)
{
    view->setChannelMode (1);   // identical channels: identical curves
    view->setPrimaryColour (red);
    view->setSecondaryColour (blue);
    Signal same { 1000.0f, 0.5f, 0.5f, true };
    feed (*view, same, settleFrames);

    const auto plot = view->getPlotBounds();
    auto image = render (*view);
    // With the default order the blue secondary curve covers the identical red primary. Blue must
    // therefore outnumber red more than twentyfold, and the extra 100 keeps a near-empty picture
    // from passing.
    EXPECT_GT (countPixels (image, 1.0f, plot, isBluish), 20 * countPixels (image, 1.0f, plot, isReddish) + 100);

    // This order puts the primary above the secondary, so red now dominates in the same way.
    view->setCurveOrder ({ 2, 1, 0, 3, 4, 5 });
    image = render (*view);
    EXPECT_GT (countPixels (image, 1.0f, plot, isReddish), 20 * countPixels (image, 1.0f, plot, isBluish) + 100);
}

TEST_F (SpectrumRendering, FillModesAndBrightnessGiveTheFillAndStrokeTheirAlpha)
{
    view->setSecondaryVisible (false);
    // A signal of noise only, with no sine, and with the secondary curve hidden, leaves one broad
    // curve above the probe point.
    Signal pink { 0.0f, 0.0f, 1.0f, true };
    feed (*view, pink, settleFrames);

    // Below the curve, between the grid's lines: 1250 Hz at -72.5 dB.
    const juce::Point<float> probe { xOf (*view, 1250.0f), yOf (*view, -72.5f) };
    const auto plot = view->getPlotBounds();
    // The gradient fill's expected alpha falls linearly from 0.3 at the plot's top to 0 at its
    // bottom. A probe halfway down, for example, expects 0.15.
    const auto rampAlpha = 0.3f * (1.0f - (probe.y - plot.getY()) / plot.getHeight());
    const auto background = juce::Colour (ThemePalette::background);
    const auto colour = view->getPrimaryColour();

    // Fill 0 leaves the background. Fill 2 lays the colour at half alpha, and at brightness 2 that
    // fill shows as the colour itself at doubled brightness, with no background through it. Fill 1
    // is the gradient. Fill 5 is expected to leave the background.
    const struct { int fillMode; float brightness; juce::Colour expected; } cases[] {
        { 0, 1.0f, background },
        { 2, 1.0f, background.overlaidWith (colour.withAlpha (0.5f)) },
        { 2, 2.0f, colour.withMultipliedBrightness (2.0f) },
        { 1, 1.0f, background.overlaidWith (colour.withAlpha (rampAlpha)) },
        { 5, 1.0f, background },
    };

    for (const auto& c : cases)
    {
        view->setFillMode (c.fillMode);
        view->setBrightness (c.brightness);

        for (const auto scale : scales)
            EXPECT_LE (channelDistance (pixelAt (render (*view, scale), scale, probe), c.expected), 3)
                << "fill " << c.fillMode << ", brightness " << c.brightness << ", scale " << scale;
    }

    // Brightness 0 leaves nothing of the curve.
    view->setFillMode (0);
    view->setPrimaryColour (red);
    EXPECT_GT (countPixels (render (*view), 1.0f, plot, isReddish), 100);
    // At brightness 0 the stroke vanishes as well, not only the fill.
    view->setBrightness (0.0f);
    EXPECT_EQ (countPixels (render (*view), 1.0f, plot, isReddish), 0);
}

TEST_F (SpectrumRendering, TheTargetCurveIsDashedInTheReferenceColourAndEndsWithItsLastValue)
{
    view->setReferencePrimaryColour (blue);
    view->setSecondaryVisible (false);

    // 2049 values: bins 0 .. 2048, up to 12 kHz; the view has 4097 bins.
    TargetCurve curve;
    curve.valid = true;
    curve.primaryDb.assign (2049, -40.0f);
    curve.secondaryDb.assign (2049, -40.0f);
    curve.numBins = 2049;
    curve.fftSize = 8192;
    curve.sampleRate = sampleRate;
    // showTargetCurve reports whether the curve was taken, and every check below needs it shown.
    ASSERT_TRUE (view->showTargetCurve (curve));

    const auto y = yOf (*view, -40.0f);
    // A band 4 px high around the -40 dB row, between two frequencies.
    const auto row = [&] (float fromHz, float toHz)
    {
        return juce::Rectangle<float> (xOf (*view, fromHz), y - 2.0f, xOf (*view, toHz) - xOf (*view, fromHz), 4.0f);
    };

    for (const auto scale : scales)
    {
        const auto image = render (*view, scale);
        const auto dashed = countPixels (image, scale, row (100.0f, 10000.0f), isBluish);
        const auto length = (xOf (*view, 10000.0f) - xOf (*view, 100.0f)) * scale;
        // Dashes 4 on and 3 off cover 4/7 of a solid line, about 57 %. More than 40 % of the
        // length in the 4 px band shows the dashes are there. Under 80 % in the single row at the
        // curve's y rules out a solid line.
        EXPECT_GT (dashed, static_cast<int> (length * 0.4f)) << "scale " << scale;   // 4 on, 3 off
        EXPECT_LT (countPixels (image, scale, row (100.0f, 10000.0f).withY (std::round (y * scale) / scale).withHeight (1.0f / scale), isBluish),
                   static_cast<int> (length * 0.8f)) << "scale " << scale;
        // From 12.5 kHz on nothing of the curve is drawn, although the view's own bins reach
        // higher.
        EXPECT_EQ (countPixels (image, scale, row (12500.0f, 20000.0f), isBluish), 0) << "scale " << scale;
    }

    view->setTargetCurveVisible (false);
    EXPECT_EQ (countPixels (render (*view), 1.0f, view->getPlotBounds(), isBluish), 0);
}

TEST_F (SpectrumRendering, TheHoverReadoutShowsFrequencyLevelAndNoteBesideThePointer)
{
    const auto font = getMonoFont (14.0f);
    const auto lineHeight = std::ceil (font.getHeight());
    // The readout box is rebuilt here from the font. It is three text lines plus 26 px of padding
    // high, and at least 146 px wide, or the widest line plus 20 if that is more.
    const auto boxHeight = 3.0f * lineHeight + 26.0f;
    const auto plot = view->getPlotBounds();

    for (const auto frequency : { 440.0f, 18000.0f })
    {
        const juce::Point<float> pointer { xOf (*view, frequency), yOf (*view, -30.0f) };
        view->mouseMove (KitTest::mouseAt (*view, pointer));
        ASSERT_TRUE (view->isHoverVisible());
        EXPECT_NEAR (view->getHoverFrequency(), frequency, frequency * 1.0e-4f);
        EXPECT_NEAR (view->getHoverDb(), -30.0f, 0.01f);

        const juce::String lines[] { HoverReadout::frequencyText (view->getHoverFrequency()), HoverReadout::levelText (view->getHoverDb()),
                                     HoverReadout::noteName (view->getHoverFrequency()) };
        auto widest = 0.0f;

        for (const auto& line : lines)
            widest = std::max (widest, font.getStringWidthFloat (line));

        const auto boxWidth = std::max (146.0f, widest + 20.0f);
        // The box starts 12 px right of the pointer and moves to the pointer's left when it would
        // pass the plot's right edge.
        auto x = pointer.x + 12.0f;

        if (x + boxWidth > plot.getRight())
            x = pointer.x - boxWidth - 12.0f;   // flips to the left near the right edge

        // The box sits 8 px above the pointer, but never above the plot's top.
        const auto y = std::max (plot.getY(), pointer.y - boxHeight - 8.0f);
        const auto lineArea = [&] (int i)
        {
            // The first line's top is 7 px into the box, and each next line sits a line height
            // plus 4 px lower.
            const float tops[] { y + 7.0f, y + lineHeight + 11.0f, y + 7.0f + 2.0f * (lineHeight + 4.0f) };
            return juce::Rectangle<float> (std::floor (x) + 10.0f, tops[i], widest, lineHeight + 4.0f);
        };

        for (const auto scale : scales)
        {
            const auto image = render (*view, scale);
            const auto ground = juce::Colour (ThemePalette::background);
            const auto inkOf = [&] (int i) { return KitTest::inkIn (image, (lineArea (i) * scale).getSmallestIntegerContainer(), ground); };

            // The frequency and level lines must be in the secondary text colour and the note name
            // in the green accent. Each is judged by the ink found in its line's area against the
            // background.
            EXPECT_LE (channelDistance (inkOf (0), juce::Colour (ThemePalette::textSecondary)), 24) << frequency << " Hz, scale " << scale;
            EXPECT_LE (channelDistance (inkOf (1), juce::Colour (ThemePalette::textSecondary)), 24) << frequency << " Hz, scale " << scale;
            EXPECT_LE (channelDistance (inkOf (2), juce::Colour (ThemePalette::accentGreen)), 24) << frequency << " Hz, scale " << scale;
        }
    }

    // At (5, 5), outside the plot, the readout hides.
    view->mouseMove (KitTest::mouseAt (*view, { 5.0f, 5.0f }));
    EXPECT_FALSE (view->isHoverVisible());
}

TEST_F (SpectrumRendering, FrequencyLabelsFollowTheScaleAndTheRangeAndMoveBelowThePianoStrip)
{
    // Each label is expected in a 30 by 16 px box centred on its frequency, 6 px under the plot's
    // bottom. The box moves 16 px further down when the piano strip is shown.
    const auto labelArea = [&] (float frequencyHz)
    {
        const auto plot = view->getPlotBounds();
        const auto piano = view->getPianoKeyboard() ? 16.0f : 0.0f;
        return juce::Rectangle<float> (std::floor (xOf (*view, frequencyHz)) - 15.0f, std::floor (plot.getBottom()) + piano + 6.0f, 30.0f, 16.0f);
    };

    const auto hasLabel = [&] (float frequencyHz)
    {
        const auto image = render (*view);
        return KitTest::hasInk (image, labelArea (frequencyHz).getSmallestIntegerContainer().getIntersection (image.getBounds()),
                                juce::Colour (ThemePalette::background));
    };

    EXPECT_TRUE (hasLabel (80.0f));
    EXPECT_TRUE (hasLabel (20000.0f));

    view->setPianoKeyboard (true);
    EXPECT_TRUE (hasLabel (1000.0f));

    // A range starting at 100 Hz drops the 80 Hz label and keeps the 200 Hz one.
    view->setFrequencyRange (100.0f, 20000.0f);
    EXPECT_FALSE (hasLabel (80.0f));
    EXPECT_TRUE (hasLabel (200.0f));

    // Scale 1 uses the linear labels, which step by 2 kHz, so 4 kHz has a label and 5 kHz has
    // none.
    view->setFrequencyScale (1);
    EXPECT_TRUE (hasLabel (4000.0f));
    EXPECT_FALSE (hasLabel (5000.0f));
}

TEST_F (SpectrumRendering, ALayerAtItsOwnResolutionFollowsTheHighDpiRule)
{
    // Display scale 2: the device resolution with high-DPI drawing, 1 without.
    {
        // Within this block the view sees a display scale of 2. High-DPI drawing is switched back
        // on before the block ends, so the later checks start with it on.
        const ScopedDisplayScale display (*view, 2.0f);
        EXPECT_EQ (view->getLayerScale(), 2.0f);
        view->setHighDpi (false);
        EXPECT_EQ (view->getLayerScale(), 1.0f);
        view->setHighDpi (true);
    }

    // Display scale 1 with the view scaled to 0.5: the layer follows the view down.
    view->setTransform (juce::AffineTransform::scale (0.5f));
    EXPECT_EQ (view->getLayerScale(), 0.5f);
    view->setTransform ({});
    EXPECT_EQ (view->getLayerScale(), 1.0f);

    // UI scale 2 on a display of scale 1: the layer has the view's pixels, so that it is copied
    // one to one, with high-DPI drawing or without.
    view->setTransform (juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (view->getLayerScale(), 2.0f);
    view->setHighDpi (false);
    EXPECT_EQ (view->getLayerScale(), 2.0f);
    view->setHighDpi (true);
    view->setTransform ({});
}

TEST_F (SpectrumRendering, ZeroSizeAndExtremeRangesPaintWithoutFault)
{
    // The zero-size view is painted into this small RGB image only to show that painting gets
    // through; nothing in it is checked.
    juce::Image target (juce::Image::RGB, 16, 16, true);
    Signal loud { 1000.0f, 1.0f, 1.0f, false };

    auto& tiny = makeView (0, 0);
    feed (tiny, loud, 8192 * 2);
    {
        juce::Graphics g (target);
        tiny.paintEntireComponent (g, true);
    }

    auto& shown = makeView (300, 200);
    shown.setPianoKeyboard (true);
    shown.setPeakHold (true);
    shown.setFillMode (1);
    shown.setGhostVisible (true);

    // The ranges tried are at the edge of float, inverted, and a zero-width level range with a 1
    // Hz wide frequency range. Each must still paint, with a hover at the plot centre, and leave
    // the background at pixel (1, 1).
    for (const auto& [minDb, maxDb, minHz, maxHz] : { std::tuple { -3.0e38f, 3.0e38f, 1.0f, 3.0e38f },
                                                      std::tuple { 1.0e30f, -1.0e30f, 1.0e30f, 1.0f },
                                                      std::tuple { -0.5f, -0.5f, 19999.0f, 20000.0f } })
    {
        shown.setDbRange (minDb, maxDb);
        shown.setFrequencyRange (minHz, maxHz);
        feed (shown, loud, 8192 * 2);
        shown.mouseMove (KitTest::mouseAt (shown, shown.getPlotBounds().getCentre()));
        const auto image = render (shown);
        EXPECT_TRUE (KitTest::pixelIs (image, 1, 1, juce::Colour (ThemePalette::background)));
    }
}

TEST_F (SpectrumRendering, VisibilityAndTheSidechainSwapChooseWhichCurvesShowInWhichColours)
{
    // Split lanes keep the primary curve in the upper half and the secondary in the lower.
    view->setSplitSpectrum (true);
    view->setChannelMode (1);
    view->setPrimaryColour (red);
    view->setSecondaryColour (blue);
    view->setReferencePrimaryColour (juce::Colour (0xff00ff00));
    view->setReferenceSecondaryColour (juce::Colour (0xffffff00));
    view->setSidechainPresent (true);
    Signal loud { 1000.0f, 0.5f, 0.5f, false };
    feed (*view, loud, settleFrames);

    const auto plot = view->getPlotBounds();
    const auto upper = plot.withBottom (plot.getCentreY() - 1.5f), lower = plot.withTop (plot.getCentreY() + 1.5f);

    struct Case { bool primary, secondary, sidechainAsMain; };
    const Case cases[] {
        { true, true, false }, { false, true, false }, { true, false, false }, { false, false, false },
        { true, true, true }, { false, true, true }, { true, false, true },
    };

    for (const auto& c : cases)
    {
        view->setPrimaryVisible (c.primary);
        view->setSecondaryVisible (c.secondary);
        view->setSidechainAsMain (c.sidechainAsMain);
        const auto image = render (*view);
        SCOPED_TRACE (juce::String ("primary ") + (c.primary ? "on" : "off") + ", secondary " + (c.secondary ? "on" : "off")
                      + (c.sidechainAsMain ? ", sidechain as main" : ""));

        // With the sidechain as the main input, the main curves take the reference colours.
        const auto primaryInk = c.sidechainAsMain ? isGreenish : isReddish;
        // Both ternary branches name functions of one type, so each choice is a plain function
        // pointer used as the countPixels test.
        const auto secondaryInk = c.sidechainAsMain ? isYellowish : isBluish;
        const auto otherPrimaryInk = c.sidechainAsMain ? isReddish : isGreenish;
        const auto otherSecondaryInk = c.sidechainAsMain ? isBluish : isYellowish;

        // A visible curve must show more than 100 pixels in its own lane, and a hidden one must
        // not. The other input's colours must never appear anywhere in the plot.
        EXPECT_EQ (countPixels (image, 1.0f, upper, primaryInk) > 100, c.primary);
        EXPECT_EQ (countPixels (image, 1.0f, lower, secondaryInk) > 100, c.secondary);
        EXPECT_EQ (countPixels (image, 1.0f, plot, otherPrimaryInk), 0);
        EXPECT_EQ (countPixels (image, 1.0f, plot, otherSecondaryInk), 0);
    }
}
