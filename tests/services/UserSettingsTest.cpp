/*
 * Checks UserSettings against a settings file kept in a TemporaryUserHome, with a fresh home for
 * every test. A table of KeyCase rows drives two parameterized tests. Each row pairs a key with
 * its getter, its fresh default, a setter, the value the getter then returns and the exact text
 * left on disk. The home fixture seeds the file with raw values, waits for pending stores and
 * reads entries back without going through UserSettings, so each test compares the class's view
 * with the file itself. Fixed tests cover the file's location, case-sensitive keys, clamping of
 * scale, theme and brightness, and the upper-casing of key remaps.
 */
#include "services/TemporaryUserHome.h"

#include "services/UserSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** One key of the settings file, seen through its accessors. */
    struct KeyCase
    {
        // Name of the entry in the settings file; it also names the generated test, so it must be
        // unique within the table.
        const char* key;
        // Reads the setting through its public accessor, wrapped in a var so bool, int, float and
        // string rows compare alike.
        std::function<juce::var()> get;
        // What get returns when no settings file exists.
        juce::var defaultValue;
        std::function<void()> set;      // stores `value`
        // What get must return after set has run.
        juce::var value;
        // Exact text the setter leaves in the file: bools as 1 or 0, and floats as written, e.g.
        // 1.5f as 1.5 and 0.25f as 0.25.
        const char* storedText;
    };

    // Lets gtest print a failing parameter by its key instead of its raw bytes.
    std::ostream& operator<< (std::ostream& out, const KeyCase& c) { return out << c.key; }

    // Passes 1234 as the fallback width, so a fresh user reads back 1234 (the row's default),
    // which a stored width of 200 is easily told apart from.
    juce::var meteringWidth()
    {
        int width = 0;
        bool visible = false;
        UserSettings::loadMeteringPanel (width, visible, 1234);
        return width;
    }

    // The width is discarded; only the visibility flag is returned, and it is false when nothing
    // is stored.
    juce::var meteringVisible()
    {
        int width = 0;
        bool visible = false;
        UserSettings::loadMeteringPanel (width, visible, 0);
        return visible;
    }

    // Some rows share one setter: saveUpdateCheckResult writes both date and version,
    // saveEditorSize both dimensions and saveMeteringPanel both width and visibility, so each such
    // row checks one half of the same call.
    const KeyCase keyCases[] {
        { "analyticsConsent", [] { return juce::var (UserSettings::getAnalyticsConsent()); }, false,
          [] { UserSettings::saveAnalyticsConsent (true); }, true, "1" },
        { "analyticsClientId", [] { return juce::var (UserSettings::getAnalyticsClientId()); }, "",
          [] { UserSettings::saveAnalyticsClientId ("0123456789abcdef0123456789abcdef"); },
          "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef" },
        { "lastUpdateCheckDate", [] { return juce::var (UserSettings::getLastUpdateCheckDate()); }, "",
          [] { UserSettings::saveUpdateCheckResult ("2026-12-13", "1.3.0"); }, "2026-12-13", "2026-12-13" },
        { "latestKnownVersion", [] { return juce::var (UserSettings::getLatestKnownVersion()); }, "",
          [] { UserSettings::saveUpdateCheckResult ("2026-12-13", "1.3.0"); }, "1.3.0", "1.3.0" },
        { "splitView", [] { return juce::var (UserSettings::getSplitView()); }, false,
          [] { UserSettings::setSplitView (true); }, true, "1" },
        { "splitSpectrum", [] { return juce::var (UserSettings::getSplitSpectrum()); }, false,
          [] { UserSettings::setSplitSpectrum (true); }, true, "1" },
        { "bandHints", [] { return juce::var (UserSettings::getBandHints()); }, true,
          [] { UserSettings::saveBandHints (false); }, false, "0" },
        { "pianoKeyboard", [] { return juce::var (UserSettings::getPianoKeyboard()); }, false,
          [] { UserSettings::savePianoKeyboard (true); }, true, "1" },
        { "highDpiSpectrum", [] { return juce::var (UserSettings::getHighDpiSpectrum()); }, true,
          [] { UserSettings::saveHighDpiSpectrum (false); }, false, "0" },
        { "keyboardShortcutsEnabled", [] { return juce::var (UserSettings::getKeyboardShortcutsEnabled()); }, true,
          [] { UserSettings::saveKeyboardShortcutsEnabled (false); }, false, "0" },
        { "lufsVisible", [] { return juce::var (UserSettings::getLufsVisible()); }, false,
          [] { UserSettings::saveLufsVisible (true); }, true, "1" },
        { "uiTheme", [] { return juce::var (UserSettings::getUiTheme()); }, 2,
          [] { UserSettings::saveUiTheme (1); }, 1, "1" },
        { "uiScale", [] { return juce::var (UserSettings::getUiScale (0.75f)); }, 0.75,
          [] { UserSettings::saveUiScale (1.5f); }, 1.5, "1.5" },
        { "displayBrightness", [] { return juce::var (UserSettings::getDisplayBrightness()); }, 1.0,
          [] { UserSettings::saveDisplayBrightness (0.25f); }, 0.25, "0.25" },
        { "curveDrawOrder", [] { return juce::var (UserSettings::loadCurveDrawOrder()); }, "",
          [] { UserSettings::saveCurveDrawOrder ("3,1,2,0,4,5"); }, "3,1,2,0,4,5", "3,1,2,0,4,5" },
        { "editorWidth", [] { return juce::var (UserSettings::getEditorSize().width); }, 1100,
          [] { UserSettings::saveEditorSize (1500, 800); }, 1500, "1500" },
        { "editorHeight", [] { return juce::var (UserSettings::getEditorSize().height); }, 600,
          [] { UserSettings::saveEditorSize (1500, 800); }, 800, "800" },
        { "meteringPanelW", meteringWidth, 1234,
          [] { UserSettings::saveMeteringPanel (200, true); }, 200, "200" },
        { "meteringVisible", meteringVisible, false,
          [] { UserSettings::saveMeteringPanel (200, true); }, true, "1" },
    };

    class UserSettingsKeyTest : public testing::TestWithParam<KeyCase>
    {
    protected:
        // Each test instance gets its own empty home, so no row sees another row's file.
        TemporaryUserHome home;
    };
}

TEST_P (UserSettingsKeyTest, FreshUserGetsDefaultAndSetterLeavesValueOnDisk)
{
    const auto& c = GetParam();

    // Reading first on an empty home checks the default and then, once pending stores are flushed,
    // that reading wrote nothing.
    EXPECT_EQ (c.get(), c.defaultValue);
    home.waitForStore();
    EXPECT_FALSE (home.getSettingsFile().exists()) << "a getter must not create the file";

    c.set();

    // Read back without the store: the value reaches the disk shortly after the setter returns.
    EXPECT_EQ (home.readStoredValue (c.key), juce::String (c.storedText));
    // Reading again after the raw check shows the getter parses what the setter wrote, e.g. the
    // text 1.5 back to 1.5 for uiScale.
    EXPECT_EQ (c.get(), c.value);
}

TEST_P (UserSettingsKeyTest, SetterKeepsEveryOtherKey)
{
    // Seeds one foreign key and one indexed colour key; the setter must merge its entry into the
    // file rather than rewrite the file with only its own.
    home.writeStoredValues ({ { "someoneElsesKey", "42" }, { "midColour_0", "-1" } });

    GetParam().set();

    const auto stored = home.readStoredValues();
    EXPECT_EQ (stored.at ("someoneElsesKey"), "42");
    EXPECT_EQ (stored.at ("midColour_0"), "-1");
}

// The name lambda uses each row's key, so every instance is named after its key, such as uiScale.
INSTANTIATE_TEST_SUITE_P (EveryKey, UserSettingsKeyTest, testing::ValuesIn (keyCases),
                          [] (const auto& test) { return std::string (test.param.key); });

//==============================================================================
class UserSettingsTest : public testing::Test
{
protected:
    TemporaryUserHome home;
};

TEST_F (UserSettingsTest, FileLivesInTheProductFolderOfTheUsersConfigFolder)
{
    // The class and the fixture must agree on the path; the save below then shows the file is
    // really created there.
    EXPECT_EQ (UserSettings::getSettingsFile(), home.getSettingsFile());

    UserSettings::saveUiTheme (0);
    home.waitForStore();
    EXPECT_TRUE (home.getSettingsFile().existsAsFile());
}

TEST_F (UserSettingsTest, KeyNamesAreCaseSensitive)
{
    // Keys differing from uiTheme and bandHints only in case must be ignored, so the getters still
    // return their defaults 2 and true.
    home.writeStoredValues ({ { "UITHEME", "0" }, { "BandHints", "0" } });

    EXPECT_EQ (UserSettings::getUiTheme(), 2);
    EXPECT_TRUE (UserSettings::getBandHints());

    UserSettings::saveUiTheme (1);

    const auto stored = home.readStoredValues();
    EXPECT_EQ (stored.at ("uiTheme"), "1");
    EXPECT_EQ (stored.at ("UITHEME"), "0") << "a key differing only in case is another key";
}

TEST_F (UserSettingsTest, IndexedKeyJoinsStemAndIndex)
{
    // Stem, underscore, index, with no padding, so index 2 gives _2.
    EXPECT_EQ (UserSettings::indexedKey ("midColour", 2), "midColour_2");
    EXPECT_EQ (UserSettings::indexedKey ("refSideColour", 0), "refSideColour_0");
}

TEST_F (UserSettingsTest, UiScaleIsLimitedAndNonsenseGivesTheCallersDefault)
{
    // Finite values clamp to [0.5, 2.0], e.g. 5 to 2.0 and 0.25 to 0.5. Zero, negatives, text, nan
    // and values that overflow to infinity such as 1e999 give the caller's 0.8. 1e300 is still
    // finite, so it clamps to 2.0.
    const struct { const char* stored; float expected; } cases[] {
        { "1.25", 1.25f }, { "5", 2.0f }, { "0.25", 0.5f }, { "0", 0.8f }, { "-1", 0.8f },
        { "abc", 0.8f }, { "nan", 0.8f }, { "inf", 0.8f }, { "1e999", 0.8f }, { "1e300", 2.0f },
    };

    for (const auto& c : cases)
    {
        home.writeStoredValues ({ { "uiScale", c.stored } });
        EXPECT_FLOAT_EQ (UserSettings::getUiScale (0.8f), c.expected) << c.stored;
    }
}

TEST_F (UserSettingsTest, UiThemeOutsideTheThreeThemesReadsAsBalanced)
{
    // Only 0, 1 and 2 are themes; any other number or text falls back to 2, the fresh default.
    const struct { const char* stored; int expected; } cases[] {
        { "0", 0 }, { "1", 1 }, { "2", 2 }, { "5", 2 }, { "-1", 2 }, { "dark", 2 },
    };

    for (const auto& c : cases)
    {
        home.writeStoredValues ({ { "uiTheme", c.stored } });
        EXPECT_EQ (UserSettings::getUiTheme(), c.expected) << c.stored;
    }
}

TEST_F (UserSettingsTest, BrightnessIsLimitedToTwice)
{
    // Clamped to [0, 2]: unlike uiScale, a negative clamps to 0, and nan gives the fixed default
    // 1.0 rather than a caller's value.
    const struct { const char* stored; float expected; } cases[] {
        { "1.5", 1.5f }, { "7", 2.0f }, { "-3", 0.0f }, { "nan", 1.0f },
    };

    for (const auto& c : cases)
    {
        home.writeStoredValues ({ { "displayBrightness", c.stored } });
        EXPECT_FLOAT_EQ (UserSettings::getDisplayBrightness(), c.expected) << c.stored;
    }
}

//==============================================================================
TEST_F (UserSettingsTest, KeyRemapsReadLowerCaseLettersAsUpperCase)
{
    // Lower-case q, a and z become 81, 65 and 90. 123 and 96 sit just outside a to z and stay
    // unchanged, as does the already upper-case 65.
    home.writeStoredValues ({ { "keyRemap_0", "113" },      // q
                              { "keyRemap_1", "97" },       // a
                              { "keyRemap_2", "122" },      // z
                              { "keyRemap_3", "123" },      // {
                              { "keyRemap_4", "96" },       // `
                              { "keyRemap_5", "65" },
                              { "keyRemap_16", "32" } });

    // Sentinels of 1000 plus the index mark entries with no stored key, so the final loop can show
    // that loadKeyRemaps leaves them alone.
    std::array<int, UserSettings::numKeyRemaps> codes;
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = 1000 + (int) i;

    UserSettings::loadKeyRemaps (codes);

    EXPECT_EQ (codes[0], 81);
    EXPECT_EQ (codes[1], 65);
    EXPECT_EQ (codes[2], 90);
    EXPECT_EQ (codes[3], 123);
    EXPECT_EQ (codes[4], 96);
    EXPECT_EQ (codes[5], 65);
    EXPECT_EQ (codes[16], 32);

    for (size_t i = 6; i < 16; ++i)
        EXPECT_EQ (codes[i], 1000 + (int) i) << "absent key " << i << " must leave its entry";
}

TEST_F (UserSettingsTest, KeyRemapsStoreAllSeventeenWithLettersUpperCase)
{
    std::array<int, UserSettings::numKeyRemaps> codes;
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = 48 + (int) i;

    // 'g' must be stored upper-cased as 71, while 'G' already is 71 and 123 is not a letter, so
    // both of those are stored as given.
    codes[3] = 'g';
    codes[4] = 'G';
    codes[5] = 123;
    UserSettings::saveKeyRemaps (codes);

    const auto stored = home.readStoredValues();
    // The file starts empty, so its size shows one entry per remap and nothing else.
    ASSERT_EQ (stored.size(), codes.size());

    for (size_t i = 0; i < codes.size(); ++i)
    {
        const auto expected = i == 3 ? 71 : codes[i];
        EXPECT_EQ (stored.at ("keyRemap_" + juce::String ((int) i)), juce::String (expected)) << i;
    }

    std::array<int, UserSettings::numKeyRemaps> loaded {};
    UserSettings::loadKeyRemaps (loaded);
    EXPECT_EQ (loaded[3], 71);
    // Index 16 held 48 + 16 = 64, which is not a letter, so it loads unchanged.
    EXPECT_EQ (loaded[16], 64);
}

TEST_F (UserSettingsTest, FreshUserLeavesTheCallersOutputsAndDefaults)
{
    std::array<int, UserSettings::numKeyRemaps> codes;
    // 7 is a sentinel: with no file, every entry must keep it.
    codes.fill (7);
    UserSettings::loadKeyRemaps (codes);

    for (auto code : codes)
        EXPECT_EQ (code, 7);

    const auto size = UserSettings::getEditorSize();
    EXPECT_EQ (size.width, 1100);
    EXPECT_EQ (size.height, 600);
    // A fresh user gets back whatever fallback the caller passes in.
    EXPECT_FLOAT_EQ (UserSettings::getUiScale (1.0f), 1.0f);
}
