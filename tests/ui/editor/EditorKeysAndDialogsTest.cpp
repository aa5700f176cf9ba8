/*
 * Drives a shown editor through clicks, hovers and typed keys. It covers a key capture on the Keys
 * page, the Save and Delete preset dialogs, hint text for bound and unbound keys, waterfall
 * brightness, the order in which callbacks are cleared on close, and shifted remapped shortcuts.
 * Tests write stored values through home before show(), so the editor reads them when it opens.
 * Loops that need a fresh editor call show() again for each case.
 */
#include "EditorEventsSupport.h"

#include "processor/ParameterIds.h"
#include "services/UserSettings.h"
#include "ui/editor/DialogTestSupport.h"
#include "ui/preferences/LookTab.h"

using namespace EditorTest;

namespace
{
    using Editor = QuarvaneAudioProcessorEditor;

    // Adds helpers that read stored settings, read the hint line a hover produces, and start a key
    // capture on the Ghost row.
    struct EditorKeysAndDialogsTest : EditorOnScreen
    {
        juce::String stored (const juce::String& key)
        {
            // A missing key reads as "absent", so comparing a value before and after an action
            // still works when nothing was ever stored.
            return home.readStoredValue (key).value_or ("absent");
        }

        /** The hint line shown with the pointer over a point of a component. */
        juce::String hintAt (juce::Component& c, juce::Point<float> local)
        {
            hover (editor->getContentRoot(), { 1.0f, 1.0f });   // away first, so that the hint is pushed anew
            hover (c, local);
            const auto& hint = editor->getHintManager().getCurrentHint();
            // Joins the hint's two parts with " / ", e.g. keys "CLICK | KEY H" and text "Infinite
            // peak hold" give the strings the tests expect.
            return hint.keys + " / " + hint.text;
        }

        juce::String hintOver (juce::Component& c)
        {
            // Hovers the centre of the local bounds, e.g. (50, 10) on a 100 × 20 pill.
            return hintAt (c, c.getLocalBounds().toFloat().getCentre());
        }

        /** Opens the Keys page and clicks the Ghost row's key button: a capture is pending. */
        KeysTab& captureGhostKey()
        {
            // The same index picks the page to open and the page to fetch; the reference
            // dynamic_cast throws std::bad_cast if that page is not a KeysTab.
            auto& keys = dynamic_cast<KeysTab&> (openSettingsPage (5).getPage (5));
            click (keys.rows[3].key);
            // A capture index of 3 together with a set keyCaptureHook is what the tests treat as a
            // pending capture.
            EXPECT_EQ (keys.getCaptureIndex(), 3);
            EXPECT_TRUE (editor->getUIController().keyCaptureHook);
            return keys;
        }
    };
}

TEST_F (EditorKeysAndDialogsTest, LeavingTheKeysPageEndsACapture)
{
    struct Case
    {
        const char* how;
        // Receives the fixture and the open panel, so each case can click its own control.
        std::function<void (EditorKeysAndDialogsTest&, PreferencePanel&)> leave;
    };

    const Case cases[] {
        { "another page", [] (EditorKeysAndDialogsTest& t, PreferencePanel& p) { t.click (p.getTabPill (0)); } },
        { "Cancel", [] (EditorKeysAndDialogsTest& t, PreferencePanel& p) { t.click (p.getCancelPill()); } },
        { "Save", [] (EditorKeysAndDialogsTest& t, PreferencePanel& p) { t.click (p.getSavePill()); } },
        { "a click beside the panel", [] (EditorKeysAndDialogsTest& t, PreferencePanel&)
          {
              auto& root = t.editor->getContentRoot();
              // The point is x 20, halfway down the root; a 600-high root gives (20, 300), which
              // is a point outside the panel.
              t.click (root, juce::Point<float> (20.0f, static_cast<float> (root.getHeight()) / 2.0f));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        auto& e = show();
        // Recorded before the capture, so the toggle check below compares against the real
        // starting state and not a fixed one.
        const auto ghostShown = e.getFooterBar().ghostPill.getToggleState();
        captureGhostKey();

        // captureGhostKey opened the panel, so the preference panel pointer is set here.
        c.leave (*this, *e.getPanels().getPreferencePanel());
        EXPECT_FALSE (e.getUIController().keyCaptureHook);

        EXPECT_TRUE (type ('g', {}, 'g')) << "a shortcut again";
        EXPECT_NE (e.getFooterBar().ghostPill.getToggleState(), ghostShown);
        // Ghost keeps 'G', so leaving the page bound nothing new.
        EXPECT_EQ (e.getUIController().keyCodes[3], 'G');
        // Lets pending messages run before the next case shows the editor again.
        settle();
    }

    // The editor going with a capture pending leaves the stored key as it was.
    show();
    // Read before the capture, so the check after closing compares against whatever was stored,
    // including "absent".
    const auto storedGhostKey = stored ("keyRemap_3");
    captureGhostKey();
    closeEditor();
    EXPECT_EQ (stored ("keyRemap_3"), storedGhostKey);
}

TEST_F (EditorKeysAndDialogsTest, TheSavePresetDialogClosesWithTheEditor)
{
    auto& e = show();
    click (*e.getHeaderBar().findChildWithID ("quarvane.presetPill"));
    ASSERT_TRUE (DialogTest::chooseMenuItem (2));   // Init, Save Preset...

    // The SafePointer turns null when the alert is deleted, which is what the wait below watches
    // for.
    const juce::Component::SafePointer<juce::AlertWindow> dialog (DialogTest::waitForAlert());
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (dialog->getName(), "Save Preset");
    // The name is typed but never confirmed, so no file with that name should appear after the
    // close.
    dialog->getTextEditor ("name")->setText ("Left open");

    closeEditor();
    EXPECT_TRUE (KitTest::runUntil ([&] { return dialog == nullptr; })) << "the dialog goes with the editor";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (PresetManager::getPresetFolder().getChildFile ("Left open.xml").exists());
}

TEST_F (EditorKeysAndDialogsTest, TheDeleteQuestionCancelsOnReturnEscapeAndAnyOtherKey)
{
    auto& e = show();
    ASSERT_TRUE (e.getPresetManager().savePreset ("Alpha"));
    const auto file = PresetManager::getPresetFolder().getChildFile ("Alpha.xml");
    ASSERT_TRUE (file.existsAsFile());

    // Uses EXPECT and not ASSERT, because gtest's ASSERT macros need a void return and this lambda
    // returns a SafePointer. The caller checks the result for null instead.
    const auto askToDelete = [&]
    {
        e.getHeaderBar().refreshPresetName();
        click (*e.getHeaderBar().findChildWithID ("quarvane.presetPill"));
        EXPECT_TRUE (DialogTest::chooseMenuItem (4));   // Init, Alpha, Save Preset..., Delete
        auto* alert = DialogTest::waitForAlert();
        EXPECT_TRUE (alert != nullptr && alert->getName() == "Delete Preset");

        // Centred on the editor, as the Save Preset dialog is, not on the header that asks.
        if (alert != nullptr)
        {
            // Allows one pixel between the two centres for rounding.
            EXPECT_LE (alert->getScreenBounds().getCentre().getDistanceFrom (e.getScreenBounds().getCentre()), 1);
        }

        return juce::Component::SafePointer<juce::AlertWindow> (alert);
    };

    for (const auto key : { juce::KeyPress ('d', {}, 'd'), juce::KeyPress (juce::KeyPress::returnKey),
                            juce::KeyPress (juce::KeyPress::escapeKey) })
    {
        SCOPED_TRACE (key.getTextDescription());
        auto alert = askToDelete();
        ASSERT_NE (alert, nullptr);
        ASSERT_NE (alert->getPeer(), nullptr);
        // Keys go to the alert's peer, so the alert handles them as keys typed into its own
        // window.
        alert->getPeer()->handleKeyPress (key);

        // D leaves the question open, so Escape follows to close it before the next key is tried.
        if (key.getKeyCode() == 'd')
        {
            EXPECT_TRUE (DialogTest::alertIsOpen()) << "D chooses nothing";
            alert->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        }

        // A deleted alert and one that is no longer modal both count as closed.
        EXPECT_TRUE (KitTest::runUntil ([&] { return alert == nullptr || ! alert->isCurrentlyModal(); }));
        settle();
        // Return, Escape and D all leave the preset file in place.
        EXPECT_TRUE (file.existsAsFile());
    }

    auto alert = askToDelete();
    ASSERT_NE (alert, nullptr);
    ASSERT_TRUE (DialogTest::pressButton (*alert, "Delete"));
    settle();
    EXPECT_FALSE (file.exists()) << "the Delete button still deletes";
}

TEST_F (EditorKeysAndDialogsTest, HintsNameTheKeysBoundNowAndNoneWhileShortcutsAreOff)
{
    // Binds action 0 to '7', action 4 to 'q' and action 16 to ';'. The stored 'q' is shown as "KEY
    // Q" in the freeze hint below.
    home.writeStoredValues ({ { "keyRemap_0", juce::String ((int) '7') }, { "keyRemap_4", juce::String ((int) 'q') },
                              { "keyRemap_16", juce::String ((int) ';') } });
    auto& e = show();
    auto& footer = e.getFooterBar();
    auto& mid = footer.primaryPill;
    // The zone point is the middle of the pill's zone; the label point lies 4 px inside the pill's
    // right edge at the same height.
    const auto midZone = juce::Point<float> (mid.getZoneWidth() / 2.0f, static_cast<float> (mid.getHeight()) / 2.0f);
    const auto midLabel = juce::Point<float> (static_cast<float> (mid.getWidth()) - 4.0f, midZone.y);
    auto& spectrum = e.getSpectrum();
    // A point at y 11 over the centre of the plot; the later close test Ctrl-clicks the same
    // point.
    const auto bandStrip = juce::Point<float> (spectrum.getPlotBounds().getCentreX(), 11.0f);

    EXPECT_EQ (hintOver (footer.freezePill), "CLICK | KEY Q / Freeze / resume display");
    EXPECT_EQ (hintOver (footer.holdPill), "CLICK | KEY H / Infinite peak hold");
    EXPECT_EQ (hintAt (mid, midLabel), "CLICK | KEY 7 / Show / hide display");
    EXPECT_EQ (hintAt (mid, midZone), "CLICK | KEY Shift+7 / Mute / unmute audio");
    EXPECT_EQ (hintAt (spectrum, bandStrip), "CLICK | DRAG / L: pass  R: reject  |  Ctrl: keep");

    e.setViewMode (ViewMode::Oscilloscope);
    EXPECT_EQ (hintOver (e.getOscilloscopeView()), "KEY | SCROLL / ;: Split  |  Wheel: Zoom");

    UserSettings::saveKeyboardShortcutsEnabled (false);
    // With shortcuts off, the hints drop the KEY parts and key names but keep CLICK and SCROLL.
    EXPECT_EQ (hintOver (e.getOscilloscopeView()), "SCROLL / Wheel: Zoom");
    e.setViewMode (ViewMode::Spectrum);
    EXPECT_EQ (hintOver (footer.freezePill), "CLICK / Freeze / resume display");
    EXPECT_EQ (hintAt (mid, midLabel), "CLICK / Show / hide display");
    EXPECT_EQ (hintAt (mid, midZone), "CLICK / Mute / unmute audio");
}

TEST_F (EditorKeysAndDialogsTest, ANewBrightnessReachesTheWaterfallAtOnce)
{
    auto& e = show();
    auto& display = dynamic_cast<LookTab&> (openSettingsPage (3).getPage (3));
    auto& slider = display.brightnessSlider;
    ASSERT_FLOAT_EQ (e.getWaterfallView().getBrightness(), 1.0f);

    // Clicks where 1.5 lies on the slider. The next check asks only for a value above 1.2, and
    // then that the waterfall holds exactly what the slider ended on.
    const auto x = static_cast<float> (slider.getPositionOfValue (1.5));
    click (slider, juce::Point<float> (x, static_cast<float> (slider.getHeight()) / 2.0f));
    ASSERT_GT (slider.getValue(), 1.2);
    EXPECT_FLOAT_EQ (e.getWaterfallView().getBrightness(), static_cast<float> (slider.getValue()));
}

TEST_F (EditorKeysAndDialogsTest, TheEditorEmptiesItsCallbacksBeforeItsMembersGo)
{
    struct Probe : juce::ComponentListener
    {
        std::function<void()> onHeaderDeleted;
        // Runs while the header is being deleted. Per the comment below, the preset manager and
        // the spectrum are still alive at that moment.
        void componentBeingDeleted (juce::Component&) override { onHeaderDeleted(); }
    };

    auto& e = show();
    auto& spectrum = e.getSpectrum();
    auto& presets = e.getPresetManager();

    // A band audition latched by Ctrl-click runs when the editor closes.
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto inStrip = inWindow (spectrum, { spectrum.getPlotBounds().getCentreX(), 11.0f });
    // Mouse down and then up with Ctrl held latches the audition, so onAuditionFilter is in use
    // when the editor closes.
    mouse (inStrip, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouse (inStrip, ctrl);

    juce::StringArray stillSet;
    Probe probe;
    probe.onHeaderDeleted = [&]
    {
        // The header goes before the preset manager and the spectrum.
        if (spectrum.onAuditionFilter) stillSet.add ("onAuditionFilter");
        if (presets.getDisplayState) stillSet.add ("getDisplayState");
        if (presets.onParametersReplaced) stillSet.add ("onParametersReplaced");
        if (presets.applyDisplayState) stillSet.add ("applyDisplayState");
    };
    // The probe is local and stays alive through closeEditor, so it is there for the header's
    // deletion.
    e.getHeaderBar().addComponentListener (&probe);

    closeEditor();
    // An empty list means none of the four callbacks was still set when the header went.
    EXPECT_EQ (stillSet, juce::StringArray());
}

TEST_F (EditorKeysAndDialogsTest, ShiftedDigitsAndPunctuationReachEveryRemappedAction)
{
    struct Case
    {
        int action;
        int key;
        int shifted; // what X11 reports with Shift held
        std::function<juce::String (Editor&)> state;
    };

    const Case cases[] {
        { 7, '3', '#', [] (Editor& e) { return juce::String (e.getSpectrum().getSlope()); } },
        { 4, '9', '(', [] (Editor& e) { return juce::String (e.getSpectrum().isFrozen() ? "on" : "off"); } },
        { 16, ',', '<', [] (Editor& e) { return juce::String (e.getSpectrum().isSplitSpectrum() ? "split" : "whole"); } },
        { 0, '1', '!', [this] (Editor&) { return juce::String (processor.parameters.getParameter (ParameterIds::outputPrimaryEnable)->getValue()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        home.writeStoredValues ({ { "keyRemap_" + juce::String (c.action), juce::String (c.key) } });
        auto& e = show();
        // Reports only the unshifted bound key as held. For example, action 7 bound to '3' should
        // change the slope when '#' arrives with Shift.
        e.getUIController().isKeyCurrentlyDown = [&c] (int code) { return code == c.key; };

        const auto before = c.state (e);
        EXPECT_TRUE (type (c.shifted, juce::ModifierKeys::shiftModifier, static_cast<juce::juce_wchar> (c.shifted)));
        // Each state function turns its state into a string, so any change between before and
        // after shows as a difference.
        EXPECT_NE (c.state (e), before);
    }
}
