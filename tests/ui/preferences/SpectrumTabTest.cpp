/*
 * Checks the analyser preferences page through a table in which each row describes one control:
 * how to change it, how to read what the page shows, and how to read the value the analyser or the
 * processor actually uses. The fixture writes each row's opening value to the settings file, sets
 * the transient length parameter, and then opens the panel. Each test drives every row the same
 * way. It then compares the shown, live and stored values against one column of the table
 * (opening, changed or reset) across Save, Cancel and Reset. The last test checks that range
 * sliders read back a range the analyser has corrected.
 */
#include "ui/preferences/PreferenceTestSupport.h"

#include "processor/ParameterIds.h"
#include "services/UserSettings.h"
#include "ui/preferences/SpectrumTab.h"

#include <functional>

using namespace PreferenceTest;

namespace
{
    /** One control of the "Analyzer" page: how a user changes it, what it shows, what the
        analyser (or the processor) then uses, and its settings key (empty for the parameter).
    */
    struct Control
    {
        // Used only to label failure messages.
        const char* name;
        // An empty key marks the one row backed by a processor parameter rather than the settings
        // file; openPage and expectStored skip it by testing the first character.
        const char* key;
        // Expected values in three columns: what the page must find at opening, what changeEvery
        // sets, and what a factory reset must produce; toggles use 1 and 0, and for "Freq Scale" 1
        // means the combo reads "Linear".
        double opening, changed, reset;
        std::function<void (SpectrumTab&, double)> change;
        std::function<double (const SpectrumTab&)> shown;
        std::function<double (QuarvaneAudioProcessorEditor&, QuarvaneAudioProcessor&)> live;
    };

    // Turns a toggle state into 1.0 or 0.0 so toggles and sliders share the same EXPECT_NEAR
    // checks.
    double bit (bool b) { return b ? 1.0 : 0.0; }

    // sendNotificationSync runs the page's listeners before the call returns, so live values can
    // be checked on the very next line.
    void setToggle (juce::Button& toggle, double on) { toggle.setToggleState (on != 0.0, juce::sendNotificationSync); }

    // The table is built once on the first call and shared by every test; its lambdas capture
    // nothing, so reusing them across fixtures is harmless.
    const std::vector<Control>& controls()
    {
        // For "Freq Scale", a nonzero value selects id 2 and a shown text of "Linear" reads as 1,
        // so the rows agree only while id 2 is the "Linear" item.
        static const std::vector<Control> table {
            { "Interpolation", "interpolation", 1, 0, 0,
              [] (SpectrumTab& t, double v) { setToggle (t.interpolationToggle, v); },
              [] (const SpectrumTab& t) { return bit (t.interpolationToggle.getToggleState()); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return bit (e.getSpectrum().getInterpolation()); } },
            { "Simplify Curve", "curveSimplify", 1, 0, 0,
              [] (SpectrumTab& t, double v) { setToggle (t.simplifyToggle, v); },
              [] (const SpectrumTab& t) { return bit (t.simplifyToggle.getToggleState()); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return bit (e.getSpectrum().getCurveSimplify()); } },
            { "Freq Scale", "frequencyScale", 1, 0, 0,
              [] (SpectrumTab& t, double v) { t.scaleCombo.setSelectedId (v != 0.0 ? 2 : 1, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return bit (t.scaleCombo.getText() == "Linear"); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return bit (e.getSpectrum().isLinearFrequencyScale()); } },
            { "Trans Len", "", 3.0, 5.5, 2.0,
              [] (SpectrumTab& t, double v) { t.transientSlider.setValue (v, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return t.transientSlider.getValue(); },
              [] (QuarvaneAudioProcessorEditor&, QuarvaneAudioProcessor& p)
              { return (double) p.parameters.getRawParameterValue (ParameterIds::transientLength)->load(); } },
            { "Min Hz", "minFreq", 30, 40, 20,
              [] (SpectrumTab& t, double v) { t.minHzSlider.setValue (v, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return t.minHzSlider.getValue(); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return (double) e.getSpectrum().getMinFrequency(); } },
            { "Max Hz", "maxFreq", 18000, 16000, 20000,
              [] (SpectrumTab& t, double v) { t.maxHzSlider.setValue (v, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return t.maxHzSlider.getValue(); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return (double) e.getSpectrum().getMaxFrequency(); } },
            { "Min dB", "minDb", -80, -100, -90,
              [] (SpectrumTab& t, double v) { t.minDbSlider.setValue (v, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return t.minDbSlider.getValue(); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return (double) e.getSpectrum().getMinDb(); } },
            { "Max dB", "maxDb", 0, 6, 3,
              [] (SpectrumTab& t, double v) { t.maxDbSlider.setValue (v, juce::sendNotificationSync); },
              [] (const SpectrumTab& t) { return t.maxDbSlider.getValue(); },
              [] (QuarvaneAudioProcessorEditor& e, QuarvaneAudioProcessor&) { return (double) e.getSpectrum().getMaxDb(); } },
        };
        return table;
    }

    // openPage must run first in each test, because it sets panel, which changeEvery, expectLive
    // and the tests use.
    struct SpectrumTabTest : PreferencesFixture
    {
        /** Opens the editor over a file holding every control's opening value, and the panel. */
        SpectrumTab& openPage()
        {
            // Maps each settings key to its opening value as text, e.g. "maxFreq" to "18000"; the
            // parameter row adds nothing here.
            std::map<juce::String, juce::String> stored;

            for (const auto& c : controls())
                if (*c.key != 0)
                    stored[c.key] = juce::String (c.opening);

            // The transient length is not in the file, so it is set on the parameter before the
            // editor opens; convertTo0to1 turns 3.0 ms into the normalised value that
            // setValueNotifyingHost expects.
            auto* length = processor.parameters.getParameter (ParameterIds::transientLength);
            length->setValueNotifyingHost (length->convertTo0to1 (3.0f));

            openWith (stored);
            panel = clickSettings();
            EXPECT_NE (panel, nullptr);
            // Page 0 is the analyser page; the reference cast fails with std::bad_cast if that
            // page has another type.
            return dynamic_cast<SpectrumTab&> (panel->getPage (0));
        }

        // Applies every row's changed value in table order, e.g. Min Hz 40 before Max Hz 16000,
        // and Min dB -100 before Max dB 6.
        void changeEvery (SpectrumTab& page)
        {
            for (const auto& c : controls())
                c.change (page, c.changed);
        }

        /** Every control's live value, and its stored value where it has a key. */
        void expectLive (double Control::*value, const char* when)
        {
            // value picks the column, e.g. &Control::changed gives 16000 for the "Max Hz" row; the
            // 1.0e-4 tolerance absorbs float-to-double conversion.
            for (const auto& c : controls())
                EXPECT_NEAR (c.live (*editor, processor), c.*value, 1.0e-4) << c.name << ", " << when;
        }

        void expectStored (double Control::*value, const char* when)
        {
            for (const auto& c : controls())
            {
                if (*c.key != 0)
                {
                    // stored reads the key back from the settings file as a number.
                    EXPECT_NEAR (stored (c.key), c.*value, 1.0e-4) << c.name << ", " << when;
                }
            }
        }

        PreferencePanel* panel = nullptr;
    };
}

TEST_F (SpectrumTabTest, ControlsShowWhatTheAnalyserAndTheParameterUseWhenThePanelOpens)
{
    auto& page = openPage();

    for (const auto& c : controls())
        EXPECT_NEAR (c.shown (page), c.opening, 1.0e-4) << c.name;

    // The three texts pin the display formats: one decimal with "ms", whole hertz with "Hz", and
    // dB with no unit.
    expectLive (&Control::opening, "at opening");
    EXPECT_EQ (page.transientSlider.getTextFromValue (page.transientSlider.getValue()), "3.0 ms");
    EXPECT_EQ (page.minHzSlider.getTextFromValue (page.minHzSlider.getValue()), "30 Hz");
    EXPECT_EQ (page.minDbSlider.getTextFromValue (page.minDbSlider.getValue()), "-80");
}

TEST_F (SpectrumTabTest, ChangesActAtOnceAndOnlySaveStoresThem)
{
    auto& page = openPage();
    changeEvery (page);

    expectLive (&Control::changed, "after the change");
    // The changes already act but are not written yet; the file still holds the opening column
    // until Save.
    expectStored (&Control::opening, "before Save");

    panel->save();
    EXPECT_FALSE (panel->isVisible());
    expectStored (&Control::changed, "after Save");
    expectLive (&Control::changed, "after Save");
    // Lets pending messages run, after which the editor no longer holds a preference panel.
    settle();
    EXPECT_EQ (editor->getPanels().getPreferencePanel(), nullptr);
}

TEST_F (SpectrumTabTest, CancelPutsBackWhatThePanelFoundAndStoresItAgain)
{
    auto& page = openPage();
    changeEvery (page);
    // Something else (a shortcut) stores the changed group meanwhile, as the editor stores it.
    editor->getSpectrum().getSharedSettings().store();

    // Cancel must both restore the live values and overwrite the changed values just stored with
    // the opening ones.
    panel->cancel();
    EXPECT_FALSE (panel->isVisible());

    expectLive (&Control::opening, "after Cancel");
    expectStored (&Control::opening, "after Cancel");
    // The page's own controls go back to the opening column too: interpolation on, scale "Linear",
    // transient 3.0.
    EXPECT_TRUE (page.interpolationToggle.getToggleState());
    EXPECT_EQ (page.scaleCombo.getText(), "Linear");
    EXPECT_NEAR (page.transientSlider.getValue(), 3.0, 1.0e-4);
}

TEST_F (SpectrumTabTest, ResetAppliesAndStoresFactoryValuesAndACancelAfterItTakesThemBack)
{
    auto& page = openPage();

    panel->getResetPill().triggerClick();
    // Reset completes asynchronously; the wait ends once the Reset pill shows its toggled state.
    ASSERT_TRUE (KitTest::runUntil ([this] { return panel->getResetPill().getToggleState(); }));

    EXPECT_TRUE (panel->isVisible()) << "Reset leaves the panel open";
    expectLive (&Control::reset, "after Reset");
    expectStored (&Control::reset, "after Reset");

    for (const auto& c : controls())
        EXPECT_NEAR (c.shown (page), c.reset, 1.0e-4) << c.name << ", after Reset";

    // Cancel after Reset brings back the values found at opening, so a Reset is not final until
    // Save.
    panel->cancel();
    expectLive (&Control::opening, "after Reset and Cancel");
    expectStored (&Control::opening, "after Reset and Cancel");
}

TEST_F (SpectrumTabTest, RangeSlidersShowTheRangeTheAnalyserSettledOn)
{
    auto& page = openPage();
    auto& spectrum = editor->getSpectrum();

    // Max is set first to -24, then Min to -20, above it; the analyser keeps Max one dB above Min,
    // giving -19.
    page.maxDbSlider.setValue (-24.0, juce::sendNotificationSync);
    page.minDbSlider.setValue (-20.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (spectrum.getMinDb(), -20.0f);
    EXPECT_FLOAT_EQ (spectrum.getMaxDb(), -19.0f) << "the analyser keeps the maximum above the minimum";
    EXPECT_DOUBLE_EQ (page.maxDbSlider.getValue(), -19.0) << "and the slider shows it";

    // A small FFT puts the lowest frequency shown at one bin: the slider reads it back.
    spectrum.setFftOrder (9);
    // At FFT order 9, a 12 Hz request is raised to the lowest frequency that order can show; the
    // 0.5 tolerance allows for slider rounding.
    page.minHzSlider.setValue (12.0, juce::sendNotificationSync);
    EXPECT_GT (spectrum.getMinFrequency(), 12.0f);
    EXPECT_NEAR (page.minHzSlider.getValue(), spectrum.getMinFrequency(), 0.5);
}
