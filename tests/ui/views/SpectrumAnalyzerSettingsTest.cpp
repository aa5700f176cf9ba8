/*
 * Checks the spectrum view's settings: its starting values, how each requested value is clamped,
 * raised or ignored, and what a change does to the analysis it drives, such as bin counts, the
 * engine's floor, slope and channel mode, and cleared curves. Most tests walk a table of requested
 * and expected values through one view, so rows run in order and an ignored row keeps the previous
 * row's result. makeView builds views with and without a plot to show how plot size changes the
 * frequency limits.
 */
#include "SpectrumTestSupport.h"

#include "services/ScopedSettings.h"
#include "services/UserSettings.h"

#include <limits>

using namespace SpectrumTest;

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    using SpectrumSettings = SpectrumFixture;

    // True only when every level in all four main-input curves equals the minimum dB; empty curves
    // also count as at the floor.
    bool curvesAtFloor (const SpectrumAnalyzer& view)
    {
        const auto& input = view.getAnalysis().getMainInput();

        for (const auto* curve : { &input.analysisPrimary, &input.analysisSecondary, &input.displayPrimary, &input.displaySecondary })
            for (const auto level : *curve)
                if (level != view.getMinDb())
                    return false;

        return true;
    }
}

TEST_F (SpectrumSettings, StartsWithTheDocumentedDefaults)
{
    // Order 13 means an 8192-point FFT with 8192 / 2 + 1 = 4097 bins.
    EXPECT_EQ (view->getFftOrder(), 13);
    EXPECT_EQ (view->getOverlapFactor(), 4);
    EXPECT_EQ (view->getSmoothingMode(), 0);
    EXPECT_FLOAT_EQ (view->getCurveDecay(), 0.95f);
    EXPECT_EQ (view->getSlope(), 0.0f);
    EXPECT_EQ (view->getMinDb(), -90.0f);
    EXPECT_EQ (view->getMaxDb(), 3.0f);
    EXPECT_EQ (view->getMinFrequency(), 20.0f);
    EXPECT_EQ (view->getMaxFrequency(), 20000.0f);
    EXPECT_EQ (view->getFillMode(), 0);
    EXPECT_TRUE (view->isHighDpi());
    EXPECT_TRUE (view->getShowTooltip());
    EXPECT_FALSE (view->getInterpolation());
    EXPECT_FALSE (view->getCurveSimplify());
    EXPECT_EQ (view->getBrightness(), 1.0f);
    EXPECT_FALSE (view->isLinearFrequencyScale());
    EXPECT_FALSE (view->isSplitSpectrum());
    EXPECT_FALSE (view->isPeakHold());
    EXPECT_FALSE (view->isFrozen());
    EXPECT_FALSE (view->hasTargetCurve());
    EXPECT_TRUE (view->isTargetCurveVisible());
    EXPECT_EQ (view->getLineCount(), 4);
    EXPECT_EQ (view->getCurveOrder(), (std::vector<int> { 1, 2, 0, 3, 4, 5 }));
    EXPECT_EQ (view->getPrimaryColour(), juce::Colour (ThemePalette::accentGreen));
    EXPECT_EQ (view->getSecondaryColour(), juce::Colour (ThemePalette::accentYellow));
    EXPECT_EQ (view->getReferencePrimaryColour(), juce::Colour (ThemePalette::accentBlue));
    EXPECT_EQ (view->getReferenceSecondaryColour(), juce::Colour (ThemePalette::accentPink));
}

// A maximum at or below the minimum becomes minimum + 1 (-60 / -65 → -60 / -59), a NaN or infinite
// end drops the whole call, and huge finite values are kept. The engine's floor follows the
// minimum.
TEST_F (SpectrumSettings, DbRangeRaisesAnInvertedMaximumAndIgnoresValuesThatAreNotNumbers)
{
    const struct { float minDb, maxDb, expectedMin, expectedMax; } cases[] {
        { -60.0f, -65.0f, -60.0f, -59.0f },
        { -120.0f, 12.0f, -120.0f, 12.0f },
        { -40.0f, -40.0f, -40.0f, -39.0f },
        { notANumber, 0.0f, -40.0f, -39.0f },      // ignored: the previous row's range stays
        { -50.0f, inf, -40.0f, -39.0f },
        { -3.0e38f, 3.0e38f, -3.0e38f, 3.0e38f },
    };

    for (const auto& c : cases)
    {
        view->setDbRange (c.minDb, c.maxDb);
        EXPECT_EQ (view->getMinDb(), c.expectedMin) << c.minDb << " .. " << c.maxDb;
        EXPECT_EQ (view->getMaxDb(), c.expectedMax) << c.minDb << " .. " << c.maxDb;
    }

    view->setDbRange (-70.0f, 0.0f);
    EXPECT_EQ (view->getAnalysis().getEngine().getFloorDb(), -70.0f);
}

TEST_F (SpectrumSettings, FrequencyRangeKeepsAtLeastOneHertzAndOneBinAndNeverCloses)
{
    // Without a plot there are no bin positions: the range is taken as asked, within its limits.
    auto& bare = makeView (0, 0);
    // The minimum is raised to 1 Hz and the maximum to at least minimum + 1 (0.5 / 0.7 → 1 / 2,
    // 100 / 50 → 100 / 101); the axis span is log2(max / min), e.g. log2(16000 / 30) ≈ 9.06
    // octaves.
    const struct { float minHz, maxHz, expectedMin, expectedMax; } unplotted[] {
        { 0.5f, 0.7f, 1.0f, 2.0f },
        { 100.0f, 50.0f, 100.0f, 101.0f },
        { 30.0f, 16000.0f, 30.0f, 16000.0f },
        { notANumber, 100.0f, 30.0f, 16000.0f },
    };

    for (const auto& c : unplotted)
    {
        bare.setFrequencyRange (c.minHz, c.maxHz);
        EXPECT_EQ (bare.getMinFrequency(), c.expectedMin) << c.minHz;
        EXPECT_EQ (bare.getMaxFrequency(), c.expectedMax) << c.minHz;
        EXPECT_NEAR (bare.getFrequencyAxis().log2Span, std::log2 (c.expectedMax / c.expectedMin), 1.0e-5f);
    }

    // With a plot the lowest frequency is at least one bin (48000 / 8192 Hz), and a maximum
    // below that floor is raised above it.
    auto& plotted = makeView (1100, 600);
    // 48000 / 8192 = 5.859375 Hz, so asking for 1..2 Hz gives 5.859375..6.859375.
    const auto binWidth = static_cast<float> (sampleRate / 8192.0);
    plotted.setFrequencyRange (1.0f, 2.0f);
    EXPECT_FLOAT_EQ (plotted.getMinFrequency(), binWidth);
    EXPECT_FLOAT_EQ (plotted.getMaxFrequency(), binWidth + 1.0f);

    plotted.setFrequencyRange (1.0f, 20000.0f);
    EXPECT_FLOAT_EQ (plotted.getMinFrequency(), binWidth);
    EXPECT_EQ (plotted.getMaxFrequency(), 20000.0f);

    // A larger FFT lowers the bin-width floor toward what was asked.
    plotted.setFftOrder (14);
    // Order 14 halves the bin to 2.9296875 Hz and the minimum follows, as the asked 1 Hz is still
    // below that floor.
    EXPECT_FLOAT_EQ (plotted.getMinFrequency(), binWidth / 2.0f);
}

TEST_F (SpectrumSettings, DisplaySettingsStoreTheirValuesWithinTheirRanges)
{
    // Fill mode is stored as given, even 7 or -3; brightness is limited to 0..2 and a NaN is
    // ignored, so the last row keeps 2; of the scales only 1 is linear.
    const struct { int fillMode; float brightness; float expectedBrightness; int scale; bool expectLinear; } cases[] {
        { 2, 1.5f, 1.5f, 1, true },
        { 7, -1.0f, 0.0f, 0, false },
        { -3, 3.0f, 2.0f, 2, false },
        { 1, notANumber, 2.0f, 1, true },     // brightness that is not a number is ignored
    };

    for (const auto& c : cases)
    {
        view->setFillMode (c.fillMode);
        view->setBrightness (c.brightness);
        view->setFrequencyScale (c.scale);
        EXPECT_EQ (view->getFillMode(), c.fillMode);
        EXPECT_EQ (view->getBrightness(), c.expectedBrightness);
        EXPECT_EQ (view->isLinearFrequencyScale(), c.expectLinear);
    }

    for (const auto on : { false, true })
    {
        view->setHighDpi (on);
        view->setShowTooltip (on);
        view->setInterpolation (on);
        view->setCurveSimplify (on);
        view->setSplitSpectrum (on);
        EXPECT_EQ (view->isHighDpi(), on);
        EXPECT_EQ (view->getShowTooltip(), on);
        EXPECT_EQ (view->getInterpolation(), on);
        EXPECT_EQ (view->getCurveSimplify(), on);
        EXPECT_EQ (view->isSplitSpectrum(), on);
    }
}

TEST_F (SpectrumSettings, FftSettingsAreKeptWithinTheirRanges)
{
    // Order stays in 8..14, overlap in 2..16, decay in 0..1 and slope in -9..9. Analysis bins and
    // peak-hold arrays resize to 2^order / 2 + 1: 2049 for order 12, 8193 for 14 and 129 for 8.
    const struct { int order, expectedOrder, overlap, expectedOverlap; float decay, expectedDecay, slope, expectedSlope; } cases[] {
        { 12, 12, 8, 8, 0.5f, 0.5f, 4.5f, 4.5f },
        { 20, 14, 32, 16, 1.5f, 1.0f, 20.0f, 9.0f },
        { 3, 8, 1, 2, -1.0f, 0.0f, -20.0f, -9.0f },
    };

    for (const auto& c : cases)
    {
        view->setFftOrder (c.order);
        view->setOverlapFactor (c.overlap);
        view->setCurveDecay (c.decay);
        view->setSlope (c.slope);
        EXPECT_EQ (view->getFftOrder(), c.expectedOrder);
        EXPECT_EQ (view->getAnalysis().getNumBins(), (1 << c.expectedOrder) / 2 + 1);
        EXPECT_EQ (view->getPeakHold().mainPrimary.size(), static_cast<size_t> ((1 << c.expectedOrder) / 2 + 1));
        EXPECT_EQ (view->getOverlapFactor(), c.expectedOverlap);
        EXPECT_EQ (view->getCurveDecay(), c.expectedDecay);
        EXPECT_EQ (view->getSlope(), c.expectedSlope);
        EXPECT_EQ (view->getAnalysis().getEngine().getSlope(), c.expectedSlope);
    }

    // Asking for mode 9 leaves mode 2 in place.
    view->setSmoothingMode (2);
    view->setSmoothingMode (9);
    EXPECT_EQ (view->getSmoothingMode(), 2);
}

// The tone is fed again before each mode so the curves start above the floor; 7 and -1 both reach
// the engine as mode 0, and every change clears all four curves.
TEST_F (SpectrumSettings, ChannelModeOutsideTheFourModesIsMidSideAndEveryModeChangeClearsTheCurves)
{
    Signal loud { 1000.0f, 0.5f, 0.2f, false };

    for (const auto& [mode, expected] : { std::pair { 1, 1 }, { 3, 3 }, { 7, 0 }, { -1, 0 }, { 2, 2 } })
    {
        feed (*view, loud, SpectrumFixture::settleFrames);
        ASSERT_FALSE (curvesAtFloor (*view));

        view->setChannelMode (mode);
        EXPECT_EQ (view->getAnalysis().getEngine().getChannelMode(), expected) << mode;
        EXPECT_TRUE (curvesAtFloor (*view)) << mode;
    }
}

TEST_F (SpectrumSettings, ColourSettersStoreEachOfTheFourCurveColours)
{
    const juce::Colour a (0xff102030), b (0xff405060), c (0xff708090), d (0xffa0b0c0);
    view->setPrimaryColour (a);
    view->setSecondaryColour (b);
    view->setReferencePrimaryColour (c);
    view->setReferenceSecondaryColour (d);
    EXPECT_EQ (view->getPrimaryColour(), a);
    EXPECT_EQ (view->getSecondaryColour(), b);
    EXPECT_EQ (view->getReferencePrimaryColour(), c);
    EXPECT_EQ (view->getReferenceSecondaryColour(), d);
}

// Colours saved under theme index 1, the one in use here, replace the palette; index 0 belongs to
// another theme, so its reference side colour is not applied, and the secondary, never saved,
// keeps its palette accent.
TEST_F (SpectrumSettings, ThemeColoursGiveWayToTheUsersStoredColoursOfTheCurrentTheme)
{
    useTheme (ThemePalette::light);
    {
        const ScopedSettings settings;
        ASSERT_NE (settings.getFile(), nullptr);
        UserSettings::saveThemeColour (*settings.getFile(), 1, "midColour", juce::Colour (0xff123456), {});
        UserSettings::saveThemeColour (*settings.getFile(), 0, "refSideColour", juce::Colour (0xff654321), {});
    }

    view->applyThemeColours();

    EXPECT_EQ (view->getPrimaryColour(), juce::Colour (0xff123456));
    EXPECT_EQ (view->getSecondaryColour(), juce::Colour (ThemePalette::accentYellow));
    EXPECT_EQ (view->getReferenceSecondaryColour(), juce::Colour (ThemePalette::accentPink)); // another theme's key
}

//==============================================================================
TEST_F (SpectrumSettings, LineCountIsClampedAndSlotsTakenOrFreedStartFromTheirDefaultLine)
{
    // Shrinking to 2 and growing back resets slots 2 and 3 to label "Line n", slope 0, anchor -30
    // dB and enabled, so the "Kept?" label is lost; the count is held to 0..6.
    view->setLineLabel (2, "Kept?");
    view->setLineCount (2);
    EXPECT_EQ (view->getLineCount(), 2);
    view->setLineCount (4);

    for (const int i : { 2, 3 })
    {
        EXPECT_EQ (view->getLineLabel (i), "Line " + juce::String (i + 1));
        EXPECT_EQ (view->getLineSlope (i), 0.0f);
        EXPECT_EQ (view->getLineAnchorDb (i), -30.0f);
        EXPECT_TRUE (view->isLineEnabled (i));
    }

    for (const auto& [asked, expected] : { std::pair { 9, 6 }, { -1, 0 }, { 3, 3 } })
    {
        view->setLineCount (asked);
        EXPECT_EQ (view->getLineCount(), expected) << asked;
    }
}

TEST_F (SpectrumSettings, AddAndRemoveShiftLinesAndResetTheFreedSlot)
{
    EXPECT_EQ (view->getLineLabel (1), "Pink");
    view->removeLine (0);
    EXPECT_EQ (view->getLineCount(), 3);
    EXPECT_EQ (view->getLineLabel (0), "Pink");
    EXPECT_EQ (view->getLineLabel (2), "Red");
    EXPECT_EQ (view->getLineLabel (3), juce::String());  // beyond the count: neutral

    view->setLineCount (4);
    EXPECT_EQ (view->getLineLabel (3), "Line 4");

    EXPECT_EQ (view->addLine(), 4);
    EXPECT_EQ (view->addLine(), 5);
    EXPECT_EQ (view->addLine(), -1);
    EXPECT_EQ (view->getLineCount(), 6);
    EXPECT_EQ (view->getLineLabel (5), "Line 6");

    view->removeLine (6);
    view->removeLine (-1);
    EXPECT_EQ (view->getLineCount(), 6);
}

// Slope is held to ±12 and a NaN is ignored, so the last row keeps -12; the anchor takes -200 as
// given but ignores infinity.
TEST_F (SpectrumSettings, LineSettersClampTheSlopeAndIgnoreInvalidIndicesAndValues)
{
    const struct { float slope, expected; } slopes[] { { -3.0f, -3.0f }, { 20.0f, 12.0f }, { -20.0f, -12.0f }, { notANumber, -12.0f } };

    for (const auto& s : slopes)
    {
        view->setLineSlope (1, s.slope);
        EXPECT_EQ (view->getLineSlope (1), s.expected) << s.slope;
    }

    view->setLineAnchorDb (1, -200.0f);
    view->setLineAnchorDb (1, inf);
    EXPECT_EQ (view->getLineAnchorDb (1), -200.0f);
    view->setLineColour (1, juce::Colours::red);
    EXPECT_EQ (view->getLineColour (1), juce::Colours::red);
    view->setLineEnabled (1, true);
    EXPECT_TRUE (view->isLineEnabled (1));

    // Index 4 is past the count of 4, so like -1 and 6 it makes setters do nothing and getters
    // return neutral values: slope 0, disabled, anchor 0, grey and an empty label.
    for (const int invalid : { -1, 4, 6 })
    {
        view->setLineSlope (invalid, 5.0f);
        view->setLineEnabled (invalid, true);
        view->setLineLabel (invalid, "x");
        EXPECT_EQ (view->getLineSlope (invalid), 0.0f);
        EXPECT_FALSE (view->isLineEnabled (invalid));
        EXPECT_EQ (view->getLineAnchorDb (invalid), 0.0f);
        EXPECT_EQ (view->getLineColour (invalid), juce::Colour (0xff808080));
        EXPECT_EQ (view->getLineLabel (invalid), juce::String());
    }

    view->setLineCount (6);
    EXPECT_EQ (view->getLineLabel (4), "Line 5"); // the invalid label write reached no slot
}

// 4097 bins matches 8192 / 2 + 1. A curve not marked valid is refused with false and shows
// nothing, and the visible flag is kept apart from whether a curve is held.
TEST_F (SpectrumSettings, TargetCurveShowsOnlyAValidCurveAndClears)
{
    TargetCurve curve;
    curve.valid = true;
    curve.primaryDb.assign (4097, -40.0f);
    curve.secondaryDb.assign (4097, -50.0f);
    curve.numBins = 4097;
    curve.fftSize = 8192;

    EXPECT_TRUE (view->showTargetCurve (curve));
    EXPECT_TRUE (view->hasTargetCurve());

    view->clearTargetCurve();
    EXPECT_FALSE (view->hasTargetCurve());

    curve.valid = false;
    EXPECT_FALSE (view->showTargetCurve (curve));
    EXPECT_FALSE (view->hasTargetCurve());

    view->setTargetCurveVisible (false);
    EXPECT_FALSE (view->isTargetCurveVisible());
}

TEST_F (SpectrumSettings, FreezeAndPeakHoldAreStoredAndAnAuditionIsReported)
{
    view->setFrozen (true);
    EXPECT_TRUE (view->isFrozen());
    view->setPeakHold (true);
    EXPECT_TRUE (view->isPeakHold());

    bool reported = false;
    view->onAuditionFilter = [&] (bool active, float f, float q, bool reject)
    {
        reported = active && f == 440.0f && q == 2.0f && reject;
    };
    // notifyAudition hands its four arguments unchanged to onAuditionFilter.
    view->notifyAudition (true, 440.0f, 2.0f, true);
    EXPECT_TRUE (reported);
}
