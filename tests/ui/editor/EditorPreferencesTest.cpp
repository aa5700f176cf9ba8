#include "ui/preferences/PreferenceTestSupport.h"

#include "ui/preferences/LookTab.h"
#include "ui/preferences/SpectrumTab.h"

#include <functional>

using namespace PreferenceTest;

namespace
{
    struct EditorPreferences : PreferencesFixture
    {
        /** Opens the panel and moves "Min dB" away from what the panel found (-90). */
        PreferencePanel& openAndEdit()
        {
            auto* panel = clickSettings();
            EXPECT_NE (panel, nullptr);
            dynamic_cast<SpectrumTab&> (panel->getPage (0)).minDbSlider.setValue (-60.0, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (editor->getSpectrum().getMinDb(), -60.0f);
            return *panel;
        }

        /** The panel was cancelled: its edit is reverted, and it is gone after the next messages. */
        void expectCancelled (const juce::String& how)
        {
            EXPECT_FLOAT_EQ (editor->getSpectrum().getMinDb(), -90.0f) << how;
            EXPECT_EQ (stored ("minDb"), -90.0) << how;
            settle();
            EXPECT_EQ (editor->getPanels().getPreferencePanel(), nullptr) << how;
        }
    };
}

TEST_F (EditorPreferences, SettingsPillOpensThePanelAtTheTopRightOverABackdrop)
{
    auto& window = open();
    auto& root = window.getContentRoot();
    const auto childrenBefore = root.getNumChildComponents();

    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &root);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (root.getWidth() - PreferencePanel::defaultWidth - 8, 36,
                                                         PreferencePanel::defaultWidth, PreferencePanel::defaultHeight));

    auto* backdrop = window.getOverlays().getBackdrop();
    ASSERT_NE (backdrop, nullptr);
    EXPECT_TRUE (backdrop->isVisible());
    EXPECT_EQ (backdrop->getBounds(), root.getLocalBounds());
    EXPECT_EQ (root.getIndexOfChildComponent (backdrop), root.getNumChildComponents() - 2);
    EXPECT_EQ (root.getIndexOfChildComponent (panel), root.getNumChildComponents() - 1) << "the panel lies on the backdrop";

    // A new panel on every opening, starting on "Analyzer".
    panel->showTab (4);
    EXPECT_EQ (clickSettings(), nullptr);
    settle();
    EXPECT_EQ (window.getPanels().getPreferencePanel(), nullptr);
    EXPECT_EQ (window.getOverlays().getBackdrop(), nullptr);
    EXPECT_EQ (root.getNumChildComponents(), childrenBefore);

    panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getCurrentPage(), 0);
}

// Every way of leaving the panel other than Save reverts its pages and stores what they restored.
TEST_F (EditorPreferences, EveryWayOutButSaveCancelsThePanel)
{
    open();
    auto& panels = editor->getPanels();

    const std::vector<std::pair<const char*, std::function<void (PreferencePanel&)>>> ways {
        { "the Cancel pill", [] (PreferencePanel& p) { p.getCancelPill().triggerClick(); } },
        { "SETTINGS again", [this] (PreferencePanel&) { settingsPill().triggerClick(); } },
        { "a backdrop click", [this] (PreferencePanel&)
          { KitTest::click (*editor->getOverlays().getBackdrop(), { 5.0f, 5.0f }); } },
        { "Escape", [this] (PreferencePanel&)
          { EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "the about panel", [&panels] (PreferencePanel&) { panels.toggleAbout(); } },
        { "the calibration panel", [&panels] (PreferencePanel&) { panels.toggleCalibration(); } },
    };

    for (const auto& [how, leave] : ways)
    {
        auto& panel = openAndEdit();
        const juce::Component::SafePointer<PreferencePanel> closing (&panel);
        leave (panel);
        ASSERT_TRUE (KitTest::runUntil ([&closing] { return closing == nullptr || ! closing->isVisible(); })) << how;
        expectCancelled (how);
    }

    // The last two left their own panel open over a backdrop of its own.
    ASSERT_NE (panels.getCalibrationPanel(), nullptr);
    EXPECT_TRUE (panels.getCalibrationPanel()->isVisible());
    EXPECT_EQ (panels.getAboutPanel(), nullptr);
    ASSERT_NE (editor->getOverlays().getBackdrop(), nullptr);
    EXPECT_TRUE (editor->getOverlays().getBackdrop()->isVisible());
}

TEST_F (EditorPreferences, OpeningThePanelClosesCalibrationAndAbout)
{
    open();
    auto& panels = editor->getPanels();

    for (const auto openOther : { &EditorPanels::toggleCalibration, &EditorPanels::toggleAbout })
    {
        (panels.*openOther)();
        auto* panel = clickSettings();
        ASSERT_NE (panel, nullptr);
        settle();
        EXPECT_EQ (panels.getCalibrationPanel(), nullptr);
        EXPECT_EQ (panels.getAboutPanel(), nullptr);
        EXPECT_EQ (panels.getPreferencePanel(), panel);
        ASSERT_NE (editor->getOverlays().getBackdrop(), nullptr);
        EXPECT_TRUE (editor->getOverlays().getBackdrop()->isVisible()) << "the panel's own backdrop stays";
        panel->cancel();
        settle();
    }
}

TEST_F (EditorPreferences, SaveKeepsTheEditAndStoresIt)
{
    open();
    auto& panel = openAndEdit();
    panel.save();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FLOAT_EQ (editor->getSpectrum().getMinDb(), -60.0f);
    EXPECT_EQ (stored ("minDb"), -60.0);
    EXPECT_EQ (stored ("uiTheme"), (double) ThemePalette::themeIndex);
    settle();
    EXPECT_EQ (editor->getPanels().getPreferencePanel(), nullptr);
}

// Cancel puts back the curve-colour keys of every theme as the panel found them, whatever was
// stored meanwhile, and the file then agrees with the screen.
TEST_F (EditorPreferences, CancelPutsBackTheColourKeysOfEveryTheme)
{
    const auto custom = juce::String ((int) 0xff123456u);
    openWith ({ { "midColour_2", custom }, { "sideColour_0", custom } });
    const auto shownColour = editor->getSpectrum().getPrimaryColour();
    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);

    // Another writer replaced one key and removed another while the panel was open.
    home.writeStoredValues ({ { "midColour_2", juce::String ((int) 0xff654321u) }, { "refSideColour_1", custom } });

    panel->cancel();
    EXPECT_EQ (home.readStoredValue ("midColour_2"), custom);
    EXPECT_EQ (home.readStoredValue ("sideColour_0"), custom);
    EXPECT_FALSE (home.readStoredValue ("refSideColour_1").has_value());
    EXPECT_EQ (editor->getSpectrum().getPrimaryColour(), shownColour);
    EXPECT_EQ (editor->getSpectrum().getPrimaryColour(), juce::Colour (0xff123456u));
}

TEST_F (EditorPreferences, OpeningAndClosingManyTimesLeavesNothingBehind)
{
    auto& window = open();
    auto& root = window.getContentRoot();
    const auto childrenBefore = root.getNumChildComponents();

    for (int i = 0; i < 40; ++i)
    {
        window.getPanels().togglePreferences();
        ASSERT_NE (window.getPanels().getPreferencePanel(), nullptr);

        switch (i % 3)
        {
            case 0:  window.getPanels().togglePreferences(); break;
            case 1:  window.getPanels().getPreferencePanel()->save(); break;
            default: window.getPanels().toggleAbout(); window.getPanels().toggleAbout(); break;
        }

        if (i % 2 == 0)
            settle();   // the other half opens again while the deletion is still pending
    }

    settle();
    EXPECT_EQ (window.getPanels().getPreferencePanel(), nullptr);
    EXPECT_EQ (window.getOverlays().getBackdrop(), nullptr);
    EXPECT_EQ (root.getNumChildComponents(), childrenBefore);
}

// A theme chosen on the "Display" page, then a Reset, then Cancel: the theme and the user's curve
// colour of the opening theme come back on screen and in the file.
TEST_F (EditorPreferences, CancelAfterAThemeChangeAndAResetRestoresTheThemeAndItsColours)
{
    const juce::Colour custom (0xff123456u);
    openWith ({ { "uiTheme", "0" }, { "midColour_0", juce::String ((int) custom.getARGB()) } });
    ASSERT_EQ (ThemePalette::themeIndex, 0);
    ASSERT_EQ (editor->getSpectrum().getPrimaryColour(), custom);

    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    auto& display = dynamic_cast<LookTab&> (panel->getPage (3));
    display.themeCombo.setText ("Light", juce::sendNotificationSync);
    ASSERT_EQ (ThemePalette::themeIndex, 1);

    panel->resetAll();
    EXPECT_EQ (ThemePalette::themeIndex, 2);
    EXPECT_EQ (stored ("uiTheme"), 2.0);

    panel->cancel();
    EXPECT_EQ (ThemePalette::themeIndex, 0);
    EXPECT_EQ (stored ("uiTheme"), 0.0);
    EXPECT_EQ (editor->getSpectrum().getPrimaryColour(), custom);
    EXPECT_EQ (home.readStoredValue ("midColour_0"), juce::String ((int) custom.getARGB()));
}

// Looking at the settings and cancelling changes nothing a preset holds.
TEST_F (EditorPreferences, CancelWithoutEditsLeavesThePresetUnmodified)
{
    auto& window = open();
    ASSERT_FALSE (window.getPresetManager().isModified());

    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    panel->getCancelPill().triggerClick();
    settle();

    EXPECT_EQ (window.getPanels().getPreferencePanel(), nullptr);
    EXPECT_FALSE (window.getPresetManager().isModified());
}
