/*
 * Checks the page with two switches, analytics consent and high-resolution spectrum, each opened
 * over a given settings file. Changing either switch stores it at once. Cancel afterwards restores
 * only the consent, but Cancel after Reset restores both. An absent file yields the same values as
 * Reset.
 */
#include "ui/preferences/PreferenceTestSupport.h"

#include "ui/preferences/SystemTab.h"

using namespace PreferenceTest;

namespace
{
    struct SystemTabTest : PreferencesFixture
    {
        // The map becomes the settings file; page 4 is expected to be this page.
        SystemTab& openPage (const std::map<juce::String, juce::String>& stored)
        {
            openWith (stored);
            panel = clickSettings();
            EXPECT_NE (panel, nullptr);
            return dynamic_cast<SystemTab&> (panel->getPage (4));
        }

        PreferencePanel* panel = nullptr;
    };
}

// Both switches show the file; switching analytics off and the high-resolution spectrum store
// and act at once. Cancel keeps the spectrum's switch and puts back the consent the page found.
TEST_F (SystemTabTest, SwitchesStoreAtOnceAndCancelPutsBackOnlyTheConsent)
{
    auto& page = openPage ({ { "analyticsConsent", "1" }, { "highDpiSpectrum", "0" } });
    EXPECT_EQ (page.analyticsCombo.getText(), "On");
    EXPECT_EQ (page.highDpiCombo.getText(), "Off");
    EXPECT_FALSE (editor->getSpectrum().isHighDpi());

    // Id 1 reads as Off and stores 0; id 2 reads as On and stores 1.
    page.analyticsCombo.setSelectedId (1, juce::sendNotificationSync);
    page.highDpiCombo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (stored ("analyticsConsent"), 0.0);
    EXPECT_EQ (stored ("highDpiSpectrum"), 1.0);
    EXPECT_TRUE (editor->getSpectrum().isHighDpi()) << "the spectrum takes the new resolution at once";

    panel->cancel();
    EXPECT_EQ (stored ("analyticsConsent"), 1.0);
    EXPECT_EQ (stored ("highDpiSpectrum"), 1.0);
    EXPECT_TRUE (editor->getSpectrum().isHighDpi());
}

TEST_F (SystemTabTest, ResetTurnsAnalyticsOffAndTheHighResolutionSpectrumOn)
{
    auto& page = openPage ({ { "analyticsConsent", "1" }, { "highDpiSpectrum", "0" } });

    // Reset stores analytics off and high resolution on, and the spectrum follows at once.
    panel->resetAll();
    EXPECT_EQ (page.analyticsCombo.getText(), "Off");
    EXPECT_EQ (page.highDpiCombo.getText(), "On");
    EXPECT_EQ (stored ("analyticsConsent"), 0.0);
    EXPECT_EQ (stored ("highDpiSpectrum"), 1.0);
    EXPECT_TRUE (editor->getSpectrum().isHighDpi());

    panel->cancel();
    EXPECT_EQ (stored ("analyticsConsent"), 1.0) << "the consent found at opening is back";
    // Unlike the direct switch change in the previous test, a reset high-resolution switch is
    // restored by Cancel.
    EXPECT_EQ (stored ("highDpiSpectrum"), 0.0) << "so is the switch";
    EXPECT_EQ (page.highDpiCombo.getText(), "Off");
    EXPECT_FALSE (editor->getSpectrum().isHighDpi());
}

TEST_F (SystemTabTest, WithoutAFileAnalyticsIsOffAndTheHighResolutionSpectrumOn)
{
    auto& page = openPage ({});
    EXPECT_EQ (page.analyticsCombo.getText(), "Off");
    EXPECT_EQ (page.highDpiCombo.getText(), "On");
}
