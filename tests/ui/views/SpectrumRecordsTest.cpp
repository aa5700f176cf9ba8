/*
 * Pins down the fixed tables and plain records behind the spectrum view: the seven named bands and
 * the lookup into them, and the axis label lists. It also covers the reference-line presets, the
 * default lines, slot filling, and the default and reset states of the target curve and the
 * audition probe. Every check reads constants or fields directly; nothing is drawn.
 */
#include "ui/views/AuditionProbe.h"
#include "ui/views/AxisLabels.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/ReferenceLine.h"
#include "ui/views/TargetCurve.h"

#include <gtest/gtest.h>

TEST (FrequencyBands, SevenBandsTileTwentyHertzToTwentyKilohertz)
{
    // Each band's high edge is the next band's low edge, so the bands cover 20 Hz to 20 kHz with
    // no gap.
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
    // Bands are half-open: a low edge belongs to its band and a high edge to the next, so 80 Hz is
    // band 1 and 12000 Hz is band 6. The lookup gives -1 below 20 Hz, from 20 kHz up, and for
    // negative input.
    const struct { float hz; int band; } cases[] {
        { 19.99f, -1 }, { 20.0f, 0 }, { 79.9f, 0 }, { 80.0f, 1 }, { 440.0f, 2 }, { 1000.0f, 3 },
        { 2000.0f, 4 }, { 11999.0f, 5 }, { 12000.0f, 6 }, { 19999.0f, 6 }, { 20000.0f, -1 }, { -5.0f, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findFrequencyBand (c.hz), c.band) << c.hz;
}

TEST (AxisLabels, EachListHoldsItsLabelsAndValuesInOrder)
{
    struct Expected { const char* text; float value; };

    // Walks the label list and the expected list side by side. The size assertion comes first so
    // the iterator cannot run past the end of a shorter list.
    const auto check = [] (const auto& labels, std::initializer_list<Expected> expected)
    {
        ASSERT_EQ (labels.size(), expected.size());
        auto label = labels.begin();

        for (const auto& e : expected)
        {
            EXPECT_STREQ (label->text, e.text);
            EXPECT_EQ (label->value, e.value) << e.text;
            ++label;
        }
    };

    // The logarithmic list is not evenly spaced: 120 sits between 80 and 200. From 1 kHz up the
    // values are written with a k.
    check (AxisLabels::logarithmicFrequencies,
           { { "20", 20 }, { "40", 40 }, { "80", 80 }, { "120", 120 }, { "200", 200 }, { "500", 500 },
             { "1k", 1000 }, { "2k", 2000 }, { "5k", 5000 }, { "10k", 10000 }, { "20k", 20000 } });

    check (AxisLabels::linearFrequencies,
           { { "2k", 2000 }, { "4k", 4000 }, { "6k", 6000 }, { "8k", 8000 }, { "10k", 10000 },
             { "12k", 12000 }, { "14k", 14000 }, { "16k", 16000 }, { "18k", 18000 }, { "20k", 20000 } });

    // Down to -10 dB the levels step by 10 dB. Near the top they close in to -6, -3, 0, +3, +6 and
    // +10, and positive values carry a plus sign.
    check (AxisLabels::levels,
           { { "-130", -130 }, { "-120", -120 }, { "-110", -110 }, { "-100", -100 }, { "-90", -90 },
             { "-80", -80 }, { "-70", -70 }, { "-60", -60 }, { "-50", -50 }, { "-40", -40 }, { "-30", -30 },
             { "-20", -20 }, { "-10", -10 }, { "-6", -6 }, { "-3", -3 }, { "0", 0 }, { "+3", 3 },
             { "+6", 6 }, { "+10", 10 } });
}

//==============================================================================
TEST (ReferenceLine, PresetsAreTheFourBuiltInGuidelines)
{
    // Colours are compared as packed ARGB integers through getARGB.
    const struct { const char* label; float slope; juce::uint32 colour; } expected[] {
        { "Flat", 0.0f, 0xff888888 }, { "Pink", -3.0f, 0xff44aa88 },
        { "Beige", -4.5f, 0xff8844aa }, { "Red", -6.0f, 0xffaa4444 },
    };

    const auto& presets = referenceLinePresets();
    // Comparing addresses shows that every call returns the same object rather than building a new
    // one.
    EXPECT_EQ (&presets, &referenceLinePresets()) << "built once";

    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].label, expected[i].label);
        EXPECT_EQ (presets[i].slope, expected[i].slope);
        // All four presets share the -30 dB anchor and start disabled.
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
    // The initial array holds the four presets in order, followed by the defaults for indices 4
    // and 5.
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
    // The label edit shows that adding a line overwrites its slot with a fresh default rather than
    // keeping what was there.
    auto lines = makeInitialReferenceLines();
    lines[4].label = "edited";
    int count = 4;

    // The return value is the slot just filled, and count rises by one.
    EXPECT_EQ (addReferenceLine (lines, count), 4);
    EXPECT_EQ (count, 5);
    EXPECT_EQ (lines[4].label, "Line 5");
    EXPECT_EQ (lines[4].colour.getARGB(), 0xff44aaaau);

    EXPECT_EQ (addReferenceLine (lines, count), 5);
    EXPECT_EQ (count, 6);

    lines[5].label = "kept";
    // With all six in use the call returns -1 and changes neither count nor any line, as the kept
    // label shows.
    EXPECT_EQ (addReferenceLine (lines, count), -1);
    EXPECT_EQ (count, 6);
    EXPECT_EQ (lines[5].label, "kept");
}

//==============================================================================
TEST (TargetCurve, ResetDropsTheCurveAndItsCache)
{
    // Every field is first set away from its default, so each check after reset shows that the
    // field was actually cleared.
    TargetCurve curve;
    curve.valid = true;
    curve.primaryDb.assign (4097, -20.0f);
    curve.secondaryDb.assign (4097, -30.0f);
    curve.fftSize = 8192;
    curve.numBins = 4097;
    curve.sampleRate = 96000.0;
    for (auto* path : { &curve.primaryPath, &curve.secondaryPath, &curve.primaryDashed, &curve.secondaryDashed })
        path->addLineSegment ({ 0, 0, 10, 10 }, 1.0f);

    curve.geometryKey = { 800.0f, 150.0f, 0.0f, 150.0f, 150.0f };
    curve.image = juce::Image (juce::Image::ARGB, 8, 8, true);
    curve.imageDirty = false;

    curve.reset();

    EXPECT_FALSE (curve.valid);
    EXPECT_TRUE (curve.primaryDb.empty());
    // Capacity 0, not just empty, shows that reset frees the vectors' storage.
    EXPECT_EQ (curve.primaryDb.capacity(), 0u) << "memory released";
    EXPECT_EQ (curve.secondaryDb.capacity(), 0u);
    EXPECT_EQ (curve.fftSize, 0);
    EXPECT_EQ (curve.numBins, 0);
    // After reset the sample rate is 44100, not 0.
    EXPECT_EQ (curve.sampleRate, 44100.0);
    for (const auto* path : { &curve.primaryPath, &curve.secondaryPath, &curve.primaryDashed, &curve.secondaryDashed })
        EXPECT_TRUE (path->isEmpty());

    // The geometry key's width and heights go to -1, which no laid-out size has. imageDirty turns
    // true, so the cached image must be built again.
    EXPECT_EQ (curve.geometryKey.width, -1.0f);
    EXPECT_EQ (curve.geometryKey.primaryHeight, -1.0f);
    EXPECT_EQ (curve.geometryKey.secondaryHeight, -1.0f);
    EXPECT_FALSE (curve.image.isValid());
    EXPECT_TRUE (curve.imageDirty);
}

TEST (AuditionProbe, StartsInactiveAtOneKilohertzWithTheThemesTextColour)
{
    // A default-constructed probe is off and centred at 1 kHz with Q 4. It has no band shape and
    // no label, and it takes the theme's text colour.
    const AuditionProbe probe;
    EXPECT_FALSE (probe.active);
    EXPECT_EQ (probe.frequencyHz, 1000.0f);
    EXPECT_EQ (probe.q, 4.0f);
    EXPECT_TRUE (probe.bandPath.isEmpty());
    EXPECT_EQ (probe.colour.getARGB(), ThemePalette::text);
    EXPECT_TRUE (probe.label.isEmpty());
    EXPECT_EQ (probe.labelWidth, 0);
}
