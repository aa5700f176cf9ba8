/*
 * Checks the small helpers the spectrum view draws with, each on its own: note names and number
 * formats for the hover readout, piano-key geometry and the hovered-key drawing, reference-line
 * levels and their legend, and peak hold. The drawing tests paint into a transparent ARGB image
 * and read it back through the KitTest helpers, so any pixel that is not transparent black counts
 * as ink.
 */
#include "ui/views/HoverReadout.h"
#include "ui/views/PeakHold.h"
#include "ui/views/PianoStrip.h"
#include "ui/views/ReferenceLineLayer.h"

#include "ui/kit/KitTestSupport.h"

#include <cmath>

TEST (HoverReadout, NamesTheNearestNoteWithItsCents)
{
    // Cents are the rounded distance to the nearest note: 446 Hz is 1200·log2(446/440) ≈ 23.4, so
    // +23, and 430 Hz is about -39.8, so -40. 8.18 Hz, just above C-1, gets a name, while 8.17 Hz,
    // just below it, gets an empty one.
    const struct { float frequency; const char* name; } cases[] {
        { 440.0f, "A4" }, { 446.0f, "A4 +23\xc2\xa2" }, { 430.0f, "A4 -40\xc2\xa2" }, { 261.6256f, "C4" },
        { 27.5f, "A0" }, { 8.18f, "C-1 +1\xc2\xa2" }, { 8.17f, "" }, { 16744.04f, "C10" },
    };

    for (const auto& c : cases)
    {
        // The suffix bytes are UTF-8, so the expected text is read through CharPointer_UTF8 before
        // it is compared.
        EXPECT_EQ (HoverReadout::noteName (c.frequency), juce::String (juce::CharPointer_UTF8 (c.name))) << c.frequency;
    }
}

TEST (HoverReadout, WritesHertzBelowOneKilohertzAndKilohertzFromIt)
{
    // Hertz are truncated, not rounded, so 999.9 and 20.7 lose their fraction. Kilohertz keep two
    // rounded decimals, so 12345 Hz reads 12.35 kHz.
    const struct { float value; const char* text; } frequencies[] {
        { 999.9f, "999 Hz" }, { 1000.0f, "1.00 kHz" }, { 12345.0f, "12.35 kHz" }, { 20.7f, "20 Hz" } };

    for (const auto& f : frequencies)
        EXPECT_EQ (HoverReadout::frequencyText (f.value), f.text);

    EXPECT_EQ (HoverReadout::levelText (-12.34f), "-12.3 dB");
}

TEST (PianoStrip, KeysSpanFromBlackKeyCentresAndOctavesAreNamedByTheirC)
{
    using namespace PianoStrip;

    // Negative notes must wrap like positive ones. Note 0 is a C, so -1 is a B and white, and -2
    // is an A# and black.
    for (const auto& [note, black] : { std::pair { 61, true }, { 60, false }, { 70, true }, { 71, false }, { -1, false }, { -2, true } })
        EXPECT_EQ (isBlackKey (note), black) << note;

    // A4 sits between two black keys; E4 meets F4 half a semitone up.
    EXPECT_FLOAT_EQ (keySpanHz (69).getStart(), noteFrequency (68.0f));
    EXPECT_FLOAT_EQ (keySpanHz (69).getEnd(), noteFrequency (70.0f));
    EXPECT_FLOAT_EQ (keySpanHz (64).getEnd(), noteFrequency (64.5f));
    // A black key's span starts at a fractional note rather than at a half step: C#4 begins at
    // 60.66, not 60.5.
    EXPECT_FLOAT_EQ (keySpanHz (61).getStart(), noteFrequency (60.66f));

    EXPECT_EQ (octaveLabel (60), "C4");
    EXPECT_EQ (octaveLabel (0), "C-1");
}

TEST (PianoStrip, TheHoveredKeyIsFilledAndItsFrequencyMarked)
{
    FrequencyAxis axis;
    const juce::Rectangle<float> strip { 0.0f, 0.0f, 1000.0f, 16.0f };
    juce::Image image (juce::Image::ARGB, 1000, 16, true);
    {
        juce::Graphics g (image);
        PianoStrip::drawHoveredKey (g, strip, axis, 440.0f, juce::Colours::blue);
    }

    const auto xOf = [&] (float f) { return axis.positionForFrequency (f, 1000.0f); };
    const auto fill = juce::Colours::blue.withAlpha (static_cast<juce::uint8> (0x8c));
    // The key fill is expected at alpha 0x8c at row 12, in the strip's lower part. The frequency
    // mark is expected opaque at row 5. Note 67.8 lies just below the A4 span's start at 68, so
    // that pixel must stay transparent with no tolerance.
    EXPECT_TRUE (KitTest::pixelIs (image, juce::roundToInt (xOf (PianoStrip::noteFrequency (68.5f))), 12, fill, 2));
    EXPECT_TRUE (KitTest::pixelIs (image, juce::roundToInt (xOf (440.0f)), 5, juce::Colours::blue, 2));
    EXPECT_TRUE (KitTest::pixelIs (image, static_cast<int> (xOf (PianoStrip::noteFrequency (67.8f))), 12, juce::Colours::transparentBlack, 0));

    // Outside the axis nothing is drawn.
    juce::Image untouched (juce::Image::ARGB, 1000, 16, true);
    juce::Graphics g (untouched);
    PianoStrip::drawHoveredKey (g, strip, axis, 25000.0f, juce::Colours::blue);
    EXPECT_FALSE (KitTest::hasInk (untouched, untouched.getBounds(), juce::Colours::transparentBlack));
}

TEST (ReferenceLineLayer, ALineTiltsWithTheDisplayAndPassesItsAnchorAtOneKilohertz)
{
    const ReferenceLine pink { -3.0f, -30.0f, juce::Colours::white, "Pink", true };

    // The slope is in dB per octave away from 1 kHz, and the display tilt adds its own dB per
    // octave. 8 kHz is three octaves up, so -30 - 9 + 9 = -30.
    EXPECT_FLOAT_EQ (ReferenceLineLayer::levelAt (pink, 1000.0f, 0.0f), -30.0f);
    EXPECT_FLOAT_EQ (ReferenceLineLayer::levelAt (pink, 2000.0f, 0.0f), -33.0f);
    EXPECT_FLOAT_EQ (ReferenceLineLayer::levelAt (pink, 8000.0f, 3.0f), -30.0f);   // flat with a +3 dB display tilt
}

TEST (ReferenceLineLayer, TheLegendListsLabelledLinesTopToBottomInBothLanes)
{
    ReferenceLineArray lines = makeInitialReferenceLines();
    lines[0] = { 0.0f, -60.0f, juce::Colours::red, "Low", true };
    lines[1] = { 0.0f, -10.0f, juce::Colours::blue, "High", true };
    lines[2] = { 0.0f, -80.0f, juce::Colours::lime, "", true };          // no label: no entry
    lines[3].enabled = false;

    const juce::Rectangle<float> plot { 40.0f, 24.0f, 400.0f, 200.0f };
    juce::Image image (juce::Image::ARGB, 480, 260, true);
    {
        juce::Graphics g (image);
        ReferenceLineLayer::draw (g, plot, FrequencyAxis(), 0.0f, true, { lines, 4 });
    }

    const auto ground = juce::Colours::transparentBlack;
    const auto ink = [&] (juce::Rectangle<float> r) { return KitTest::inkIn (image, r.getSmallestIntegerContainer(), ground); };
    // Legend boxes follow level, not array order. Box 0 holds the -10 dB line, box 1 the -60 dB
    // line, and box 2 stays empty.
    EXPECT_GT (ink (ReferenceLineLayer::legendBox (plot, 0)).getBlue(), 150);   // "High" stands higher
    EXPECT_GT (ink (ReferenceLineLayer::legendBox (plot, 1)).getRed(), 150);
    EXPECT_FALSE (KitTest::hasInk (image, ReferenceLineLayer::legendBox (plot, 2).getSmallestIntegerContainer(), ground));

    // With split lanes each line is drawn in both: -10 dB lies near the top of each half.
    FrequencyAxis axis;
    for (const auto laneTop : { plot.getY(), plot.getCentreY() })
    {
        // Each lane is half the plot high, so the -10 dB line is looked for near the top of each
        // half at x = 300.
        const auto y = axis.positionForLevel (-10.0f, laneTop, plot.getHeight() / 2.0f);
        EXPECT_GT (ink ({ 300.0f, y - 1.0f, 1.0f, 3.0f }).getBlue(), 150) << laneTop;
    }
}

TEST (PeakHold, PeaksOnlyRiseAndReportWhenTheyDo)
{
    PeakHold hold;
    // Every bin starts at the -90 dB floor, so input below it, such as -95, leaves the bin at -90.
    hold.resize (3, -90.0f);
    EXPECT_TRUE (hold.updateMain ({ -10.0f, -95.0f, -90.0f }, { -90.0f, -90.0f, -90.0f }, 3));
    // A value equal to the held one is not a rise. -20 against -10, -90 against -90 and -91
    // against -90 all leave the return false.
    EXPECT_FALSE (hold.updateMain ({ -20.0f, -90.0f, -90.0f }, { -90.0f, -91.0f, -90.0f }, 3));
    EXPECT_TRUE (hold.updateGhost ({ -90.0f, -90.0f, -90.0f }, { -90.0f, -90.0f, -5.0f }, 3));
    // The count limits how many bins are looked at. With a count of 2, bin 2's 0 dB is never read,
    // so it neither rises nor reports.
    EXPECT_FALSE (hold.updateGhost ({ -90.0f, -90.0f, 0.0f }, { -90.0f, -90.0f, 0.0f }, 2));   // beyond the count
    EXPECT_EQ (hold.mainPrimary, (std::vector<float> { -10.0f, -90.0f, -90.0f }));
    EXPECT_EQ (hold.ghostSecondary, (std::vector<float> { -90.0f, -90.0f, -5.0f }));
}
