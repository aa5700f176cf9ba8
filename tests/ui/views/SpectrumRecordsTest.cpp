#include "ui/views/AuditionProbe.h"
#include "ui/views/AxisLabels.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/ReferenceLine.h"
#include "ui/views/TargetCurve.h"

#include <gtest/gtest.h>

TEST (FrequencyBands, SevenBandsTileTwentyHertzToTwentyKilohertz)
{
    const struct { const char* name; float low, high; } expected[] {
        { "Sub", 20, 80 }, { "Low", 80, 300 }, { "Low-Mid", 300, 600 }, { "Mid", 600, 2000 },
        { "Hi-Mid", 2000, 6000 }, { "High", 6000, 12000 }, { "Air", 12000, 20000 },
    };

    ASSERT_EQ (frequencyBands.size(), std::size (expected));

    for (size_t i = 0; i < frequencyBands.size(); ++i)
    {
        EXPECT_STREQ (frequencyBands[i].name, expected[i].name);
        EXPECT_EQ (frequencyBands[i].lowHz, expected[i].low);
        EXPECT_EQ (frequencyBands[i].highHz, expected[i].high);
    }
}

TEST (FrequencyBands, BandOfAFrequencyIncludesItsLowEdgeOnly)
{
    const struct { float hz; int band; } cases[] {
        { 19.99f, -1 }, { 20.0f, 0 }, { 79.9f, 0 }, { 80.0f, 1 }, { 440.0f, 2 }, { 1000.0f, 3 },
        { 2000.0f, 4 }, { 11999.0f, 5 }, { 12000.0f, 6 }, { 19999.0f, 6 }, { 20000.0f, -1 }, { -5.0f, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findFrequencyBand (c.hz), c.band) << c.hz;
}

TEST (AxisLabels, EachLabelNamesItsValue)
{
    const auto check = [] (const auto& labels)
    {
        for (const auto& label : labels)
        {
            auto text = juce::String (label.text).replace ("k", "000");
            EXPECT_EQ (text.getFloatValue(), label.value) << label.text;
        }
    };

    check (AxisLabels::logarithmicFrequencies);
    check (AxisLabels::linearFrequencies);
    check (AxisLabels::levels);

    EXPECT_STREQ (AxisLabels::logarithmicFrequencies.front().text, "20");
    EXPECT_STREQ (AxisLabels::logarithmicFrequencies.back().text, "20k");
    EXPECT_STREQ (AxisLabels::linearFrequencies.front().text, "2k");
    EXPECT_STREQ (AxisLabels::levels.front().text, "-130");
    EXPECT_STREQ (AxisLabels::levels.back().text, "+10");
}

//==============================================================================
TEST (ReferenceLine, PresetsAreTheFourBuiltInGuidelines)
{
    const struct { const char* label; float slope; juce::uint32 colour; } expected[] {
        { "Flat", 0.0f, 0xff888888 }, { "Pink", -3.0f, 0xff44aa88 },
        { "Beige", -4.5f, 0xff8844aa }, { "Red", -6.0f, 0xffaa4444 },
    };

    const auto& presets = referenceLinePresets();
    EXPECT_EQ (&presets, &referenceLinePresets()) << "built once";

    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].label, expected[i].label);
        EXPECT_EQ (presets[i].slope, expected[i].slope);
        EXPECT_EQ (presets[i].anchorDb, -30.0f);
        EXPECT_EQ (presets[i].colour.getARGB(), expected[i].colour);
        EXPECT_FALSE (presets[i].enabled);
    }
}

TEST (ReferenceLine, DefaultLineTakesItsColourByIndexModuloSix)
{
    const struct { int index; juce::uint32 colour; const char* label; } cases[] {
        { 0, 0xff4488aa, "Line 1" }, { 4, 0xff44aaaa, "Line 5" }, { 5, 0xff8888aa, "Line 6" },
        { 7, 0xffaa8844, "Line 8" }, { 12, 0xff4488aa, "Line 13" }, { -3, 0xff4488aa, "Line -2" },
    };

    for (const auto& c : cases)
    {
        const auto line = makeDefaultReferenceLine (c.index);
        EXPECT_EQ (line.colour.getARGB(), c.colour) << c.index;
        EXPECT_EQ (line.label, c.label);
        EXPECT_EQ (line.slope, 0.0f);
        EXPECT_EQ (line.anchorDb, -30.0f);
        EXPECT_TRUE (line.enabled);
    }
}

TEST (ReferenceLine, SpectrumStartsWithThePresetsThenLinesFiveAndSix)
{
    const auto lines = makeInitialReferenceLines();

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (lines[i].label, referenceLinePresets()[i].label);

    EXPECT_EQ (lines[4].label, "Line 5");
    EXPECT_EQ (lines[4].colour.getARGB(), 0xff44aaaau);
    EXPECT_TRUE (lines[4].enabled);
    EXPECT_EQ (lines[5].label, "Line 6");
    EXPECT_EQ (lines[5].colour.getARGB(), 0xff8888aau);
}

TEST (ReferenceLine, AddingFillsTheNextSlotUntilSixAreInUse)
{
    auto lines = makeInitialReferenceLines();
    lines[4].label = "edited";
    int count = 4;

    EXPECT_EQ (addReferenceLine (lines, count), 4);
    EXPECT_EQ (count, 5);
    EXPECT_EQ (lines[4].label, "Line 5");
    EXPECT_EQ (lines[4].colour.getARGB(), 0xff44aaaau);

    EXPECT_EQ (addReferenceLine (lines, count), 5);
    EXPECT_EQ (count, 6);

    lines[5].label = "kept";
    EXPECT_EQ (addReferenceLine (lines, count), -1);
    EXPECT_EQ (count, 6);
    EXPECT_EQ (lines[5].label, "kept");
}

//==============================================================================
TEST (TargetCurve, ResetDropsTheCurveAndItsCache)
{
    TargetCurve curve;
    curve.valid = true;
    curve.primaryDb.assign (4097, -20.0f);
    curve.secondaryDb.assign (4097, -30.0f);
    curve.fftSize = 8192;
    curve.numBins = 4097;
    curve.sampleRate = 96000.0;
    curve.primaryPath.addLineSegment ({ 0, 0, 10, 10 }, 1.0f);
    curve.secondaryDashed.addLineSegment ({ 0, 0, 10, 10 }, 1.0f);
    curve.geometryKey = { 800.0f, 300.0f, 0.0f, 300.0f, 0.0f };
    curve.image = juce::Image (juce::Image::ARGB, 8, 8, true);
    curve.imageDirty = false;

    curve.reset();

    EXPECT_FALSE (curve.valid);
    EXPECT_TRUE (curve.primaryDb.empty());
    EXPECT_EQ (curve.primaryDb.capacity(), 0u) << "memory released";
    EXPECT_EQ (curve.secondaryDb.capacity(), 0u);
    EXPECT_EQ (curve.fftSize, 0);
    EXPECT_EQ (curve.numBins, 0);
    EXPECT_EQ (curve.sampleRate, 44100.0);
    EXPECT_TRUE (curve.primaryPath.isEmpty());
    EXPECT_TRUE (curve.secondaryDashed.isEmpty());
    EXPECT_EQ (curve.geometryKey.width, -1.0f);
    EXPECT_EQ (curve.geometryKey.primaryHeight, -1.0f);
    EXPECT_EQ (curve.geometryKey.secondaryHeight, -1.0f);
    EXPECT_FALSE (curve.image.isValid());
    EXPECT_TRUE (curve.imageDirty);
}

TEST (AuditionProbe, StartsInactiveAtOneKilohertzWithTheThemesTextColour)
{
    const AuditionProbe probe;
    EXPECT_FALSE (probe.active);
    EXPECT_EQ (probe.frequencyHz, 1000.0f);
    EXPECT_EQ (probe.q, 4.0f);
    EXPECT_TRUE (probe.bandPath.isEmpty());
    EXPECT_EQ (probe.colour.getARGB(), ThemePalette::text);
    EXPECT_TRUE (probe.label.isEmpty());
    EXPECT_EQ (probe.labelWidth, 0);
}
