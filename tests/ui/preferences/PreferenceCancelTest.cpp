#include "PreferenceTestSupport.h"

#include "ui/kit/PillButton.h"
#include "ui/kit/ThemePalette.h"
#include "ui/preferences/LookTab.h"
#include "ui/preferences/SpectrumTab.h"
#include "ui/preferences/SystemTab.h"

using namespace PreferenceTest;

namespace
{
    struct PreferenceCancel : PreferencesFixture
    {
        void prepareAt48k()
        {
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
        }

        void cancelPanel()
        {
            auto* panel = clickSettings();
            ASSERT_NE (panel, nullptr);
            panel->getCancelPill().triggerClick();
            settle();
        }
    };

    /** Switches the "System" page's analytics consent as a choice in its menu would. */
    void switchConsent (PreferencePanel& panel, bool on)
    {
        dynamic_cast<SystemTab&> (panel.getPage (4)).analyticsCombo.setSelectedId (on ? 2 : 1, juce::sendNotificationSync);
    }
}

// Cancel applies again only what differs from what the panel found: the same theme applied
// again would clear the waterfall's picture, frozen or not.
TEST_F (PreferenceCancel, CancelWithNothingChangedKeepsAFrozenWaterfallsPicture)
{
    prepareAt48k();
    auto& e = open();
    auto& waterfall = e.getWaterfallView();
    waterfall.stopTimer();
    e.setViewMode (ViewMode::Waterfall);

    EditorTest::TonePlayer tone (processor, 2);
    waterfall.timerCallback();

    for (int tick = 0; tick < 12; ++tick)
    {
        tone.play (2);
        waterfall.timerCallback();
    }

    waterfall.setFrozen (true);

    // Probes where the tone's rows lie: the brightest column of every row that holds a spectrum.
    const auto& picture = waterfall.getPicture();
    const auto plot = waterfall.getPlotArea();
    std::vector<juce::Point<int>> probes;

    for (int age = 0; age < picture.getHeight(); ++age)
    {
        if (picture.getValue (0, age) < 0.0f)
            continue;

        int brightest = 0;

        for (int x = 1; x < picture.getWidth(); ++x)
            if (picture.getValue (x, age) > picture.getValue (brightest, age))
                brightest = x;

        probes.push_back ({ plot.getX() + brightest, plot.getY() + age });
    }

    ASSERT_FALSE (probes.empty()) << "the tone drew rows";
    const auto before = KitTest::render (waterfall);

    for (const auto probe : probes)
        ASSERT_GT (KitTest::channelDistance (before.getPixelAt (probe.x, probe.y), waterfall.getBackgroundColour()), 24)
            << "the tone shows at " << probe.toString();

    const auto themeBefore = ThemePalette::themeIndex;
    cancelPanel();
    EXPECT_EQ (ThemePalette::themeIndex, themeBefore);

    const auto after = KitTest::render (waterfall);

    for (const auto probe : probes)
        EXPECT_EQ (after.getPixelAt (probe.x, probe.y), before.getPixelAt (probe.x, probe.y)) << probe.toString();
}

// The minimum frequency in effect is raised to one FFT bin (46.875 Hz at FFT 1024 and 48 kHz);
// Cancel puts back and stores the user's own 20 Hz, which is in effect again at FFT 8192.
TEST_F (PreferenceCancel, CancelAtASmallFftKeepsTheUsersOwnFrequencyRange)
{
    prepareAt48k();
    openWith ({ { "minFreq", "20" }, { "maxFreq", "18000" } });
    auto& spectrum = editor->getSpectrum();
    spectrum.timerCallback();   // takes the processor's sample rate
    ASSERT_EQ (spectrum.getSampleRate(), 48000.0);

    spectrum.setFftOrder (10);
    ASSERT_FLOAT_EQ (spectrum.getMinFrequency(), 46.875f);

    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    auto& analyzer = dynamic_cast<SpectrumTab&> (panel->getPage (0));
    EXPECT_EQ (analyzer.minHzSlider.getValue(), 47.0) << "the slider shows the minimum in effect";
    panel->getCancelPill().triggerClick();
    settle();

    EXPECT_EQ (stored ("minFreq"), 20.0);
    EXPECT_EQ (stored ("maxFreq"), 18000.0);
    EXPECT_FLOAT_EQ (spectrum.getMinFrequency(), 46.875f);

    spectrum.setFftOrder (13);
    EXPECT_FLOAT_EQ (spectrum.getMinFrequency(), 20.0f);
    EXPECT_FLOAT_EQ (spectrum.getMaxFrequency(), 18000.0f);

    // A second Cancel at 8192 keeps it so.
    cancelPanel();
    EXPECT_FLOAT_EQ (spectrum.getMinFrequency(), 20.0f);
    EXPECT_EQ (stored ("minFreq"), 20.0);
}

// Consent is given by Save: switched on in a panel that is cancelled it was never stored (so
// nothing was sent meanwhile), switched off it comes back. After Reset then Cancel, every value
// found at opening is back and stored, and the preset name's mark agrees with the values. A UI
// scale changed on the Display page goes back with Cancel or Escape, and the window with it.
TEST_F (PreferenceCancel, CancelPutsBackConsentAndWhatResetChanged)
{
    using Values = std::map<juce::String, juce::String>;
    enum class Close { save, cancel, escape };

    struct Case
    {
        const char* what;
        Values opening;
        void (*act) (PreferencePanel&);
        Close close;
        Values whileOpen, expected;
    };

    const auto chooseScale150 = [] (PreferencePanel& p)
    {
        dynamic_cast<LookTab&> (p.getPage (3)).scaleCombo.setSelectedId (LookTab::itemForScale (1.5f), juce::sendNotificationSync);
    };

    const Case cases[] = {
        { "consent switched on, Cancel", { { "analyticsConsent", "0" } },
          [] (PreferencePanel& p) { switchConsent (p, true); }, Close::cancel, { { "analyticsConsent", "0" } }, { { "analyticsConsent", "0" } } },
        { "consent switched on, Save", { { "analyticsConsent", "0" } },
          [] (PreferencePanel& p) { switchConsent (p, true); }, Close::save, { { "analyticsConsent", "0" } }, { { "analyticsConsent", "1" } } },
        { "consent switched off, Cancel", { { "analyticsConsent", "1" } },
          [] (PreferencePanel& p) { switchConsent (p, false); }, Close::cancel, { { "analyticsConsent", "0" } }, { { "analyticsConsent", "1" } } },
        { "Reset, Cancel",
          { { "analyticsConsent", "1" }, { "uiScale", "1.5" }, { "displayBrightness", "1.14" }, { "keyRemap_0", "75" },
            { "keyboardShortcutsEnabled", "0" }, { "pianoKeyboard", "1" }, { "bandHints", "0" }, { "highDpiSpectrum", "0" } },
          [] (PreferencePanel& p) { p.resetAll(); }, Close::cancel,
          { { "analyticsConsent", "0" }, { "uiScale", "1" }, { "displayBrightness", "1" }, { "keyboardShortcutsEnabled", "1" },
            { "pianoKeyboard", "0" }, { "bandHints", "1" }, { "highDpiSpectrum", "1" } },
          { { "analyticsConsent", "1" }, { "uiScale", "1.5" }, { "displayBrightness", "1.14" }, { "keyRemap_0", "75" },
            { "keyboardShortcutsEnabled", "0" }, { "pianoKeyboard", "1" }, { "bandHints", "0" }, { "highDpiSpectrum", "0" } } },
        { "UI scale 150 %, Cancel", { { "uiScale", "1" } }, chooseScale150, Close::cancel, { { "uiScale", "1.5" } }, { { "uiScale", "1" } } },
        { "UI scale 150 %, Escape", { { "uiScale", "1" } }, chooseScale150, Close::escape, { { "uiScale", "1.5" } }, { { "uiScale", "1" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.reset();
        auto& e = openWith (c.opening);
        const auto openingSize = e.getLocalBounds();
        auto* panel = clickSettings();
        ASSERT_NE (panel, nullptr);

        c.act (*panel);

        for (const auto& [key, value] : c.whileOpen)
            EXPECT_NEAR (stored (key), value.getDoubleValue(), 1.0e-6) << key << " while the panel is open";

        if (c.close == Close::escape)
            EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            (c.close == Close::save ? panel->getSavePill() : panel->getCancelPill()).triggerClick();

        settle();
        const auto* closed = editor->getPanels().getPreferencePanel();
        EXPECT_TRUE (closed == nullptr || ! closed->isVisible()) << "the panel is closed";

        for (const auto& [key, value] : c.expected)
            EXPECT_NEAR (stored (key), value.getDoubleValue(), 1.0e-6) << key << " after closing";

        if (c.expected.count ("uiScale") > 0)
        {
            EXPECT_FLOAT_EQ (e.getUiScale(), c.expected.at ("uiScale").getFloatValue());
            EXPECT_EQ (e.getLocalBounds(), openingSize) << "the window's size";
        }

        if (c.expected.count ("displayBrightness") > 0)
        {
            EXPECT_FLOAT_EQ (e.getSpectrum().getBrightness(), 1.14f);
            EXPECT_EQ (e.getUIController().keyCodes[0], 'K');
            EXPECT_FALSE (e.getSpectrum().getBandHints());
            EXPECT_FALSE (e.getSpectrum().isHighDpi());
        }

        auto& header = e.getHeaderBar();
        header.refreshPresetName();
        EXPECT_EQ (dynamic_cast<PillButton&> (*header.findChildWithID ("quarvane.presetPill")).getButtonText(), "Init");
    }
}
