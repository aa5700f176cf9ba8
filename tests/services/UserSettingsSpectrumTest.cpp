/*
 * Tests how UserSettings writes an analyser's spectrum group into the settings file under a
 * temporary home and reads it back. FakeSpectrumSettings stands in for the analyser: it keeps each
 * value it is given and records the name of every setter called in `calls`, so tests check both
 * the values and the order of the calls. Saving goes through UserSettings::saveSpectrumSettings,
 * and the file is then inspected through the fixture's TemporaryUserHome. The rules checked are
 * the fallbacks on load (range pairs, the older fill key, the guideline count, built-in tilts) and
 * the per-theme colour keys, which exist only while they differ from that theme's accent.
 */
#include "services/FakeSpectrumSettings.h"
#include "services/TemporaryUserHome.h"

#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"

#include <gtest/gtest.h>

namespace
{
    using Calls = std::vector<std::string>;

    class UserSettingsSpectrumTest : public testing::Test
    {
    protected:
        // Several tests switch the current theme with setTheme, so the fixture puts it back to 2
        // after each test, and the next test does not start in a theme left by the one before.
        ~UserSettingsSpectrumTest() override { setTheme (2); }

        /** A file written by the store from an analyser whose every value differs from its default. */
        static FakeSpectrumSettings makeCustomised()
        {
            FakeSpectrumSettings s;
            // Values without an exact binary form, so that the round trip must keep every bit of a float.
            s.minDb = -72.3f; s.maxDb = 6.1f; s.minHz = 31.7f; s.maxHz = 16000.3f;
            // The alphas 0x80 and 0x00 check that the alpha survives the round trip; the fully
            // transparent white 0x00ffffff is stored as its int value "16777215".
            s.primary = juce::Colour (0xff102030); s.secondary = juce::Colour (0x80405060);
            s.referencePrimary = juce::Colour (0xff000001); s.referenceSecondary = juce::Colour (0x00ffffff);
            s.smoothingMode = 3; s.fftOrder = 11; s.overlapFactor = 8; s.curveDecay = 0.83f; s.slope = 4.7f;
            s.fillMode = 1; s.showTooltip = false; s.interpolation = true; s.curveSimplify = true;
            s.frequencyScale = 1;
            // With six guidelines every slot is in use, so a save writes all five keys of every
            // slot.
            s.lineCount = 6;

            // Each slot gets different numbers, colour 0xff112233 plus its index and a label
            // holding <, & and a quote, which the file's markup must escape. Only even slots are
            // enabled, so refLine1Enabled is stored as "0".
            for (int i = 0; i < 6; ++i)
                s.lines[(size_t) i] = { -1.3f * (float) i, -20.1f - (float) i, juce::Colour (0xff112233 + (juce::uint32) i),
                                        "Guide " + juce::String (i) + " <&\">", i % 2 == 0 };
            return s;
        }

        TemporaryUserHome home;
    };

    // Colours are stored as the signed int of their ARGB value, so any colour with the top bit
    // set, such as 0xff102030, is stored as a negative number.
    juce::String storedInt (juce::uint32 argb)  { return juce::String ((int) argb); }
}

TEST_F (UserSettingsSpectrumTest, FreshUserOnlyGetsTheTiltsOfTheFourBuiltInGuidelines)
{
    FakeSpectrumSettings analyser;
    UserSettings::loadSpectrumSettings (analyser);

    // With no file, load makes only four setLineSlope calls, one for each built-in guideline's
    // tilt, and no other setter.
    EXPECT_EQ (analyser.calls, Calls (4, "setLineSlope"));
    const float expected[] { 0.0f, -3.0f, -4.5f, -6.0f };

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (analyser.getLineSlope (i), expected[i]);
}

TEST_F (UserSettingsSpectrumTest, SaveWritesTheGroupInOrderAndLoadRestoresIt)
{
    auto original = makeCustomised();
    UserSettings::saveSpectrumSettings (original);

    // A fresh file keeps its keys in the order they were first written.
    juce::StringArray keysInFileOrder;
    // Waits for the store's write before the test parses the file directly, so the parse sees what
    // this save wrote.
    home.waitForStore();
    if (const auto document = juce::parseXML (home.getSettingsFile()))
        for (const auto* e : document->getChildWithTagNameIterator ("VALUE"))
            keysInFileOrder.add (e->getStringAttribute ("name"));

    // The file order is the scalar keys in the order the store writes them, followed by five keys
    // per slot: Enabled, Slope, AnchorDb, Colour, Label.
    juce::StringArray expectedOrder { "minDb", "maxDb", "minFreq", "maxFreq",
                                      "midColour_2", "sideColour_2", "refMidColour_2", "refSideColour_2",
                                      "smoothingMode", "fftOrder", "overlapFactor", "curveDecay", "slopeDb",
                                      "fillMode", "showTooltip", "interpolation", "curveSimplify", "frequencyScale",
                                      "refLineCount" };
    for (int i = 0; i < 6; ++i)
        for (const auto* suffix : { "Enabled", "Slope", "AnchorDb", "Colour", "Label" })
            expectedOrder.add ("refLine" + juce::String (i) + suffix);

    EXPECT_EQ (keysInFileOrder, expectedOrder);

    const auto stored = home.readStoredValues();
    // Casting back to float and comparing exactly checks that the stored text has enough digits to
    // give the same float bits as -72.3f.
    EXPECT_EQ ((float) stored.at ("minDb").getDoubleValue(), -72.3f);
    EXPECT_EQ ((float) stored.at ("maxFreq").getDoubleValue(), 16000.3f);
    EXPECT_EQ (stored.at ("midColour_2"), storedInt (0xff102030));
    EXPECT_EQ (stored.at ("refSideColour_2"), "16777215");
    EXPECT_EQ (stored.at ("fftOrder"), "11");
    EXPECT_EQ ((float) stored.at ("curveDecay").getDoubleValue(), 0.83f);
    EXPECT_EQ (stored.at ("showTooltip"), "0");
    EXPECT_EQ (stored.at ("frequencyScale"), "1");
    EXPECT_EQ (stored.at ("refLineCount"), "6");
    // Slot 3's colour is 0xff112233 + 3, which is 0xff112236.
    EXPECT_EQ (stored.at ("refLine3Colour"), storedInt (0xff112236));
    EXPECT_EQ (stored.at ("refLine5Label"), "Guide 5 <&\">");
    EXPECT_EQ (stored.at ("refLine1Enabled"), "0");

    FakeSpectrumSettings loaded;
    UserSettings::loadSpectrumSettings (loaded);

    // Load calls the setters in group order. Each range is set by one call taking both ends, so it
    // takes one call where the file holds two keys.
    const Calls expectedCalls {
        "setDbRange", "setFrequencyRange",
        "setPrimaryColour", "setSecondaryColour", "setReferencePrimaryColour", "setReferenceSecondaryColour",
        "setSmoothingMode", "setFftOrder", "setOverlapFactor", "setCurveDecay", "setSlope",
        "setFillMode", "setShowTooltip", "setInterpolation", "setCurveSimplify", "setFrequencyScale",
        "setLineCount",
    };
    // Asserting the size first keeps the slicing below inside the vector.
    ASSERT_GE (loaded.calls.size(), expectedCalls.size());
    EXPECT_EQ (Calls (loaded.calls.begin(), loaded.calls.begin() + (long) expectedCalls.size()), expectedCalls);

    // The calls left after the group must be exactly five per slot for all six slots, with
    // setLineSlope first in each.
    Calls lineCalls (loaded.calls.begin() + (long) expectedCalls.size(), loaded.calls.end());
    Calls expectedLineCalls;
    for (int i = 0; i < 6; ++i)
        expectedLineCalls.insert (expectedLineCalls.end(), { "setLineSlope", "setLineEnabled", "setLineAnchorDb", "setLineColour", "setLineLabel" });
    EXPECT_EQ (lineCalls, expectedLineCalls);

    EXPECT_EQ (loaded.minDb, original.minDb);
    EXPECT_EQ (loaded.maxDb, original.maxDb);
    EXPECT_EQ (loaded.minHz, original.minHz);
    EXPECT_EQ (loaded.maxHz, original.maxHz);
    EXPECT_EQ (loaded.primary, original.primary);
    EXPECT_EQ (loaded.secondary, original.secondary);
    EXPECT_EQ (loaded.referencePrimary, original.referencePrimary);
    EXPECT_EQ (loaded.referenceSecondary, original.referenceSecondary);
    EXPECT_EQ (loaded.smoothingMode, 3);
    EXPECT_EQ (loaded.fftOrder, 11);
    EXPECT_EQ (loaded.overlapFactor, 8);
    EXPECT_EQ (loaded.curveDecay, 0.83f);
    EXPECT_EQ (loaded.slope, 4.7f);
    EXPECT_EQ (loaded.fillMode, 1);
    EXPECT_FALSE (loaded.showTooltip);
    EXPECT_TRUE (loaded.interpolation);
    EXPECT_TRUE (loaded.curveSimplify);
    EXPECT_EQ (loaded.frequencyScale, 1);
    EXPECT_EQ (loaded.lineCount, 6);

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (loaded.getLineSlope (i), original.getLineSlope (i)) << i;
        EXPECT_EQ (loaded.isLineEnabled (i), original.isLineEnabled (i)) << i;
        EXPECT_EQ (loaded.getLineAnchorDb (i), original.getLineAnchorDb (i)) << i;
        EXPECT_EQ (loaded.getLineColour (i), original.getLineColour (i)) << i;
        EXPECT_EQ (loaded.getLineLabel (i), original.getLineLabel (i)) << i;
    }
}

TEST_F (UserSettingsSpectrumTest, FrequencyScaleIsStoredAsOneForLinearOnly)
{
    // Only 1 is stored as "1"; 0 and the unknown value 5 are both stored as "0".
    for (const auto& [scale, expected] : { std::pair { 1, "1" }, std::pair { 0, "0" }, std::pair { 5, "0" } })
    {
        FakeSpectrumSettings analyser;
        analyser.frequencyScale = scale;
        UserSettings::saveSpectrumSettings (analyser);
        EXPECT_EQ (home.readStoredValue ("frequencyScale"), juce::String (expected)) << scale;
    }
}

TEST_F (UserSettingsSpectrumTest, VeryLargeAndSmallNumbersComeBackExactly)
{
    // The file writes magnitudes from a million up and from 1e-5 down in exponent form.
    FakeSpectrumSettings original;
    // 3e-6 is below 1e-5, and 2.5e6 and -1.25e7 are above a million, so all three are written in
    // exponent form. Zero checks the edge between the two forms.
    original.slope = 3.0e-6f;
    original.curveDecay = 0.0f;
    original.minDb = -1.25e7f;
    original.maxHz = 2.5e6f;
    UserSettings::saveSpectrumSettings (original);

    // readStoredValue gives an optional, which is empty when the key is absent; the value must
    // contain an exponent marker.
    ASSERT_TRUE (home.readStoredValue ("slopeDb")->containsAnyOf ("eE"));
    ASSERT_TRUE (home.readStoredValue ("maxFreq")->containsAnyOf ("eE"));

    FakeSpectrumSettings loaded;
    // Starting the fields at 1.0 makes sure a value the load failed to set cannot pass by chance.
    loaded.slope = loaded.curveDecay = loaded.minDb = loaded.maxHz = 1.0f;
    UserSettings::loadSpectrumSettings (loaded);

    EXPECT_EQ (loaded.slope, 3.0e-6f);
    EXPECT_EQ (loaded.curveDecay, 0.0f);
    EXPECT_EQ (loaded.minDb, -1.25e7f);
    EXPECT_EQ (loaded.maxHz, 2.5e6f);
}

TEST_F (UserSettingsSpectrumTest, StoredFrequencyScaleSelectsLinearOnlyForOne)
{
    // Only "1" selects linear; 0, 5 and -1 all select 0.
    const struct { const char* stored; int expected; } cases[] { { "1", 1 }, { "0", 0 }, { "5", 0 }, { "-1", 0 } };

    for (const auto& c : cases)
    {
        home.writeStoredValues ({ { "frequencyScale", c.stored } });
        FakeSpectrumSettings analyser;
        // Starting at 7 shows that load sets the scale for every stored text, including those it
        // maps to 0.
        analyser.frequencyScale = 7;
        UserSettings::loadSpectrumSettings (analyser);
        EXPECT_EQ (analyser.frequencyScale, c.expected) << c.stored;
    }
}

TEST_F (UserSettingsSpectrumTest, AStoredMaximumWithoutItsMinimumIsIgnored)
{
    // A maximum is applied only together with its minimum. With only the maxima stored, the
    // analyser keeps its own 3 dB and 20000 Hz.
    home.writeStoredValues ({ { "maxDb", "-10" }, { "maxFreq", "5000" } });

    FakeSpectrumSettings analyser;
    UserSettings::loadSpectrumSettings (analyser);

    EXPECT_EQ (analyser.maxDb, 3.0f);
    EXPECT_EQ (analyser.maxHz, 20000.0f);

    // A stored minimum alone is applied, paired with the default maximum for its range.
    home.writeStoredValues ({ { "minDb", "-50" }, { "minFreq", "40" } });
    UserSettings::loadSpectrumSettings (analyser);

    EXPECT_EQ (analyser.minDb, -50.0f);
    EXPECT_EQ (analyser.maxDb, 3.0f) << "a minimum alone takes the default maximum";
    EXPECT_EQ (analyser.minHz, 40.0f);
    EXPECT_EQ (analyser.maxHz, 20000.0f);
}

TEST_F (UserSettingsSpectrumTest, OlderSolidFillKeyIsReadOnlyWithoutFillMode)
{
    // The older solidFill key maps 1 to fill mode 2 and 0 to fill mode 0, but only when no
    // fillMode key is stored. With neither key, setFillMode is not called at all.
    const struct { std::map<juce::String, juce::String> file; int expectedFillMode; } cases[] {
        { { { "solidFill", "1" } }, 2 },
        { { { "solidFill", "0" } }, 0 },
        { { { "solidFill", "1" }, { "fillMode", "1" } }, 1 },
        { {}, 7 },                              // neither: the analyser keeps its own
    };

    for (const auto& c : cases)
    {
        home.writeStoredValues (c.file);
        FakeSpectrumSettings analyser;
        analyser.fillMode = 7;
        UserSettings::loadSpectrumSettings (analyser);
        EXPECT_EQ (analyser.fillMode, c.expectedFillMode);
    }

    FakeSpectrumSettings analyser;
    UserSettings::saveSpectrumSettings (analyser);
    // A save writes fillMode, so the older key never comes back into a file.
    EXPECT_FALSE (home.readStoredValue ("solidFill").has_value()) << "the older key is never written";
}

TEST_F (UserSettingsSpectrumTest, GuidelineCountIsLimitedAndDecidesWhichSlotsAreRead)
{
    // The count is clamped to 0..6, and only that many slots are read. 99999999999 does not fit an
    // int, so it counts as absent: the analyser keeps 6, yet only four slots are read.
    const struct { const char* count; int expectedCount, expectedLinesRead; } cases[] {
        { "9", 6, 6 }, { "-2", 0, 0 }, { "3", 3, 3 },
        { "99999999999", 6, 4 },        // unreadable: as if absent, the analyser keeps its count
    };

    for (const auto& c : cases)
    {
        std::map<juce::String, juce::String> file { { "refLineCount", c.count } };
        for (int i = 0; i < 6; ++i)
            file["refLine" + juce::String (i) + "AnchorDb"] = "-12";

        home.writeStoredValues (file);
        FakeSpectrumSettings analyser;
        analyser.lineCount = 6;
        UserSettings::loadSpectrumSettings (analyser);

        EXPECT_EQ (analyser.lineCount, c.expectedCount) << c.count;

        // Every slot in the file has an anchor, so the number of setLineAnchorDb calls equals the
        // number of slots read.
        const auto anchorsRead = std::count (analyser.calls.begin(), analyser.calls.end(), "setLineAnchorDb");
        EXPECT_EQ (anchorsRead, c.expectedLinesRead) << c.count;
    }
}

TEST_F (UserSettingsSpectrumTest, FileWithoutCountTakesFourLinesAndBuiltInTiltsForMissingSlopes)
{
    // No count is stored, but refLine0Enabled is present, so the count becomes 4. Slots 1 and 3
    // have no slope and get the built-in tilts -3 and -6, while slot 2 uses the stored -7.5. Slot
    // 4 lies past the four lines and is skipped.
    home.writeStoredValues ({ { "refLine0Enabled", "1" }, { "refLine2Slope", "-7.5" }, { "refLine4AnchorDb", "-1" } });

    FakeSpectrumSettings analyser;
    analyser.lineCount = 2;
    UserSettings::loadSpectrumSettings (analyser);

    EXPECT_EQ (analyser.lineCount, 4) << "refLine0Enabled marks a file of the four built-in lines";
    EXPECT_TRUE (analyser.isLineEnabled (0));
    EXPECT_FLOAT_EQ (analyser.getLineSlope (1), -3.0f);
    EXPECT_FLOAT_EQ (analyser.getLineSlope (2), -7.5f);
    EXPECT_FLOAT_EQ (analyser.getLineSlope (3), -6.0f);
    EXPECT_EQ (std::count (analyser.calls.begin(), analyser.calls.end(), "setLineAnchorDb"), 0) << "line 4 is not read";

    // Without refLine0Enabled the count is left alone.
    home.writeStoredValues ({ { "refLine1Slope", "2" } });
    FakeSpectrumSettings other;
    UserSettings::loadSpectrumSettings (other);
    EXPECT_EQ (std::count (other.calls.begin(), other.calls.end(), "setLineCount"), 0);
    EXPECT_FLOAT_EQ (other.getLineSlope (1), 2.0f);

    // With a stored count, a missing slope stays the analyser's own.
    home.writeStoredValues ({ { "refLineCount", "4" } });
    FakeSpectrumSettings counted;
    // Once a count is stored, a missing slope calls no setter, so the analyser's 9 stays.
    counted.lines[1].slope = 9.0f;
    UserSettings::loadSpectrumSettings (counted);
    EXPECT_EQ (std::count (counted.calls.begin(), counted.calls.end(), "setLineSlope"), 0);
    EXPECT_FLOAT_EQ (counted.getLineSlope (1), 9.0f);
}

TEST_F (UserSettingsSpectrumTest, FewerGuidelinesRemoveTheKeysOfFreedSlots)
{
    auto analyser = makeCustomised();
    UserSettings::saveSpectrumSettings (analyser);
    ASSERT_TRUE (home.readStoredValue ("refLine5Label").has_value());

    // Saving with four lines removes every key of slots 4 and 5, leaving slot 3's keys in place.
    analyser.lineCount = 4;
    UserSettings::saveSpectrumSettings (analyser);

    const auto stored = home.readStoredValues();
    EXPECT_EQ (stored.at ("refLineCount"), "4");

    for (const auto* suffix : { "Enabled", "Slope", "AnchorDb", "Colour", "Label" })
    {
        EXPECT_EQ (stored.count (juce::String ("refLine3") + suffix), 1u) << suffix;
        EXPECT_EQ (stored.count (juce::String ("refLine4") + suffix), 0u) << suffix;
        EXPECT_EQ (stored.count (juce::String ("refLine5") + suffix), 0u) << suffix;
    }
}

//==============================================================================
TEST_F (UserSettingsSpectrumTest, CurveColourDefaultsAreTheAccentsOfEachTheme)
{
    // Theme 7 is not one of the known themes and gets the same colours as theme 0.
    const struct { int theme; juce::uint32 primary, secondary, referencePrimary, referenceSecondary; } cases[] {
        { 0, 0xFF3DCC6E, 0xFFFFFF00, 0xFF4499FF, 0xFFFF66AA },
        { 1, 0xFF165B33, 0xFF885810, 0xFF236F9E, 0xFFA53C80 },
        { 2, 0xFF45B97C, 0xFFCF9A3D, 0xFF5EA9F2, 0xFFE075AC },
        { 7, 0xFF3DCC6E, 0xFFFFFF00, 0xFF4499FF, 0xFFFF66AA },
    };

    for (const auto& c : cases)
    {
        const auto defaults = UserSettings::curveColourDefaults (c.theme);
        EXPECT_EQ (defaults.primary.getARGB(), c.primary) << c.theme;
        EXPECT_EQ (defaults.secondary.getARGB(), c.secondary) << c.theme;
        EXPECT_EQ (defaults.referencePrimary.getARGB(), c.referencePrimary) << c.theme;
        EXPECT_EQ (defaults.referenceSecondary.getARGB(), c.referenceSecondary) << c.theme;

        // Saving the theme's defaults while it is current stores no colour key at all.
        setTheme (c.theme);
        FakeSpectrumSettings analyser;
        analyser.primary = juce::Colour (c.primary);
        analyser.secondary = juce::Colour (c.secondary);
        analyser.referencePrimary = juce::Colour (c.referencePrimary);
        analyser.referenceSecondary = juce::Colour (c.referenceSecondary);
        UserSettings::saveSpectrumSettings (analyser);

        // Per-theme colour keys end in "Colour_" and a number. Guideline keys such as
        // refLine3Colour have no underscore, so they do not match.
        for (const auto& [key, value] : home.readStoredValues())
            EXPECT_FALSE (key.containsIgnoreCase ("Colour_")) << key << " for theme " << c.theme;
    }
}

TEST_F (UserSettingsSpectrumTest, ColourKeysExistPerThemeOnlyWhileTheyDifferFromItsDefault)
{
    setTheme (2);
    FakeSpectrumSettings analyser;
    // 0xFF45B97D is one above theme 2's default 0xFF45B97C, enough to make the key be stored.
    analyser.primary = juce::Colour (0xFF45B97D);             // one step from Balanced's green
    UserSettings::saveSpectrumSettings (analyser);
    EXPECT_EQ (home.readStoredValue ("midColour_2"), storedInt (0xFF45B97D));
    EXPECT_FALSE (home.readStoredValue ("sideColour_2").has_value());

    // In the Dark theme the same user chose yellow-green; Balanced's key is left alone.
    setTheme (0);
    analyser.primary = juce::Colour (0xFF3DCC6E);
    analyser.secondary = juce::Colour (0xFFAABB00);
    UserSettings::saveSpectrumSettings (analyser);
    EXPECT_FALSE (home.readStoredValue ("midColour_0").has_value());
    EXPECT_EQ (home.readStoredValue ("sideColour_0"), storedInt (0xFFAABB00));
    EXPECT_EQ (home.readStoredValue ("midColour_2"), storedInt (0xFF45B97D));

    // Loading applies only the keys of the current theme.
    FakeSpectrumSettings dark;
    UserSettings::loadSpectrumSettings (dark);
    EXPECT_EQ (dark.secondary, juce::Colour (0xFFAABB00));
    EXPECT_EQ (std::count (dark.calls.begin(), dark.calls.end(), "setPrimaryColour"), 0);

    setTheme (2);
    FakeSpectrumSettings balanced;
    UserSettings::loadSpectrumSettings (balanced);
    EXPECT_EQ (balanced.primary, juce::Colour (0xFF45B97D));
    EXPECT_EQ (std::count (balanced.calls.begin(), balanced.calls.end(), "setSecondaryColour"), 0);

    // Set back to the theme's accent, the colour's key goes.
    analyser.primary = juce::Colour (0xFF45B97C);
    analyser.secondary = juce::Colour (0xFFCF9A3D);
    UserSettings::saveSpectrumSettings (analyser);
    EXPECT_FALSE (home.readStoredValue ("midColour_2").has_value());
    EXPECT_EQ (home.readStoredValue ("sideColour_0"), storedInt (0xFFAABB00));
}

TEST_F (UserSettingsSpectrumTest, ThemeColourHelpersWorkOnTheCallersOpenFile)
{
    // A PropertiesFile opened here with the store's options, so the helpers work on this object
    // and not on the settings file.
    juce::PropertiesFile file (home.getHome().getChildFile ("scratch.settings"), UserSettings::makeOptions());

    // The helper writes the base key with the theme number appended when the colour differs from
    // the given default, and removes that key when the two are equal.
    UserSettings::saveThemeColour (file, 1, "refMidColour", juce::Colour (0xFF000000), juce::Colour (0xFF236F9E));
    EXPECT_EQ (file.getValue ("refMidColour_1"), storedInt (0xFF000000));

    UserSettings::saveThemeColour (file, 1, "refMidColour", juce::Colour (0xFF236F9E), juce::Colour (0xFF236F9E));
    EXPECT_FALSE (file.containsKey ("refMidColour_1"));

    // Keys for two themes are present, but loading in theme 1 applies only that theme's, which
    // gives a single setter call.
    file.setValue ("refSideColour_1", (int) 0x80FF0000);
    file.setValue ("refSideColour_2", (int) 0x8000FF00);
    setTheme (1);
    FakeSpectrumSettings analyser;
    UserSettings::loadThemeColours (file, analyser);
    EXPECT_EQ (analyser.calls, Calls { "setReferenceSecondaryColour" });
    EXPECT_EQ (analyser.referenceSecondary, juce::Colour (0x80FF0000));
}

TEST_F (UserSettingsSpectrumTest, StoredCurveColoursOfEveryThemeAreCapturedAndPutBackExactly)
{
    // The capture takes the three colour keys, the unreadable one included, and leaves out minDb,
    // which is not a colour key.
    home.writeStoredValues ({ { "midColour_0", storedInt (0xFF112233) }, { "refSideColour_2", storedInt (0xFF445566) },
                              { "sideColour_1", "not a number" }, { "minDb", "-70" } });

    const auto captured = UserSettings::loadStoredCurveColours();
    EXPECT_EQ (captured.size(), 3);
    EXPECT_EQ (captured["sideColour_1"], "not a number");       // the text as stored, good or not

    // Gone, then one key changed and another added in between: the capture puts back exactly its own.
    UserSettings::replaceStoredCurveColours ({});
    auto stored = home.readStoredValues();
    EXPECT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored["minDb"], "-70");

    // After the file gains a changed midColour_0 and a new refMidColour_1, putting back the
    // capture restores midColour_0, brings back the other two captured keys and removes
    // refMidColour_1.
    home.writeStoredValues ({ { "midColour_0", storedInt (0xFF000000) }, { "refMidColour_1", storedInt (0xFF000000) },
                              { "minDb", "-70" } });
    UserSettings::replaceStoredCurveColours (captured);
    stored = home.readStoredValues();
    const std::map<juce::String, juce::String> expected { { "midColour_0", storedInt (0xFF112233) },
                                                          { "refSideColour_2", storedInt (0xFF445566) },
                                                          { "sideColour_1", "not a number" }, { "minDb", "-70" } };
    EXPECT_EQ (stored, expected);
}
