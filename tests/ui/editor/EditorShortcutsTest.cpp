/*
 * Drives the plug-in editor's key handling through keyPressed, modifierKeysChanged and
 * keyStateChanged, and checks each result against the footer and hint bar pills, the views, the
 * processor's parameters and atomics, and what the fixture's home reads back from the settings
 * file. actions() pairs each action index with an optional set-up and a function that turns
 * everything the key may touch into one string. keyChangesState opens a fresh editor, forces the
 * spectrum view, runs the set-up and compares that string before and after a single press. The
 * other tests cover remapped keys, digits with and without Shift, menus that wrap, the order in
 * which Escape closes things, bare Ctrl, and what still works with shortcuts switched off.
 */
#include "EditorTestSupport.h"

#include "processor/ParameterIds.h"
#include "services/CanonicalKeyCode.h"
#include "services/UserSettings.h"

#include <map>

using namespace EditorTest;

namespace
{
    using Editor = QuarvaneAudioProcessorEditor;

    /** One action: what it needs set up, and the state (controls, views, processor, settings
        file) that its key must change.
    */
    struct Action
    {
        // Position shared by UIController::actionNames, the default key codes, the editor's
        // keyCodes and remappedKeys, so one number selects the same action in each of them.
        int index;
        // Left empty for most actions; keyChangesState checks it before calling.
        std::function<void (Editor&)> setUp;
        // Any difference between two calls counts as the key having acted, so each entry joins
        // every value its key can change, and a change in just one of them is enough.
        std::function<juce::String (Editor&)> state;
    };

    // Writes one digit per flag so that several states compare as a single string, e.g. { true,
    // false, true } gives "101".
    juce::String shortcutFlags (std::initializer_list<bool> values)
    {
        juce::String text;

        for (const auto v : values)
            text << (v ? "1" : "0");

        return text;
    }

    // Lowers only ASCII capitals, e.g. 'G' (71) becomes 'g' (103); digits and key constants such
    // as tabKey come back unchanged.
    int lowerCase (int keyCode)
    {
        return keyCode >= 'A' && keyCode <= 'Z' ? keyCode + ('a' - 'A') : keyCode;
    }

    // Sets the editor's mode and the footer's selector together so that the two agree; the footer
    // takes the enum as an int.
    void showView (Editor& e, ViewMode mode)
    {
        e.setViewMode (mode);
        e.getFooterBar().setViewMode (static_cast<int> (mode));
    }

    /** The key codes the remapping test stores: none of them is a default key. */
    const std::array<int, UIController::numActions> remappedKeys { 'a', 'B', 'e', 'I', 'j', 'K', 'l', 'M', 'n',
                                                                   'Q', 'u', 'Y', '3', '4', '5', '6', '7' };

    struct EditorShortcutsTest : EditorFixture
    {
        ~EditorShortcutsTest() override
        {
            // currentModifiers is a static shared by every test, so a Ctrl left down by tapCtrl
            // would otherwise leak into the next test.
            juce::ModifierKeys::currentModifiers = {};
        }

        bool outputOn (const juce::String& id)
        {
            // Reads the normalised value, where 0.5 or more counts as on, so a switch parameter at
            // 1.0 reads as on and one at 0.0 as off.
            return processor.parameters.getParameter (id)->getValue() >= 0.5f;
        }

        juce::String stored (const char* key)
        {
            // Gives "absent" when the file has no such key, so a missing value never compares
            // equal to a stored one.
            return home.readStoredValue (key).value_or ("absent");
        }

        bool press (int keyCode, juce::ModifierKeys modifiers = {})
        {
            // Sends the key straight to the editor with no text character; the return value is
            // whether the editor used the key.
            return editor->keyPressed (juce::KeyPress (keyCode, modifiers, 0));
        }

        /** Ctrl down and up as X11 reports it (a modifier change), or as a key-state change. */
        void tapCtrl (bool asKeyState = false, const std::function<void()>& whileHeld = {})
        {
            // Two passes, Ctrl down and then every modifier released; the global is set before
            // each notification so that the editor reads the same state from it.
            for (const auto modifiers : { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), juce::ModifierKeys() })
            {
                juce::ModifierKeys::currentModifiers = modifiers;

                if (asKeyState)
                    editor->keyStateChanged (modifiers.isCtrlDown());
                else
                    editor->modifierKeysChanged (modifiers);

                // Runs only on the down pass, so whatever whileHeld does happens between Ctrl
                // going down and coming up.
                if (modifiers.isCtrlDown() && whileHeld)
                    whileHeld();
            }
        }

        void connectSidechain (bool connected)
        {
            // The flag is stored first, then timerCallback is called directly so the editor sees
            // it at once instead of on its next timer tick.
            processor.sidechainActive.store (connected);
            editor->timerCallback();
        }

        std::vector<Action> actions()
        {
            auto& p = processor;

            // Indices 0 to 16, each matching the key at the same position in remappedKeys; the
            // order here does not have to follow the index.
            return {
                { 0, {}, [this] (Editor& e) { return shortcutFlags ({ e.getFooterBar().primaryPill.getToggleState(), outputOn (ParameterIds::outputPrimaryEnable) }); } },
                { 1, {}, [this] (Editor& e) { return shortcutFlags ({ e.getFooterBar().secondaryPill.getToggleState(), outputOn (ParameterIds::outputSecondaryEnable) }); } },
                { 2, {}, [&p] (Editor& e) { return shortcutFlags ({ p.sidechainAsMain.load(), e.getFooterBar().referencePill.getToggleState() }); } },
                { 3, {}, [] (Editor& e) { return shortcutFlags ({ e.getFooterBar().ghostPill.getToggleState() }); } },
                { 4, {}, [] (Editor& e)
                  {
                      const IVisualizerControls& scope = e.getOscilloscopeView();
                      // Freeze is expected to reach all three views and the pill, and a change in
                      // any one of them shows in the string.
                      return shortcutFlags ({ e.getSpectrum().isFrozen(), scope.isFrozen(), e.getWaterfallView().isFrozen(),
                                      e.getFooterBar().freezePill.getToggleState() });
                  } },
                { 5, {}, [] (Editor& e)
                  {
                      auto& footer = e.getFooterBar();
                      // Includes the save pill's enabled state, since holding is what enables
                      // saving.
                      return shortcutFlags ({ footer.holdPill.getToggleState(), e.getSpectrum().isPeakHold(), footer.savePill.isEnabled() });
                  } },
                { 6, {}, [] (Editor& e) { return juce::String (e.getFooterBar().channelPill.getSelectedIndex()); } },
                { 7, {}, [this] (Editor& e) { return juce::String (e.getSpectrum().getSlope()) + stored ("slopeDb"); } },
                { 8, {}, [this] (Editor& e) { return juce::String (e.getSpectrum().getCurveDecay()) + stored ("curveDecay"); } },
                { 9, {}, [this] (Editor& e) { return juce::String (e.getSpectrum().getOverlapFactor()) + stored ("overlapFactor"); } },
                { 10, {}, [this] (Editor& e) { return juce::String (e.getSpectrum().getFftOrder()) + stored ("fftOrder"); } },
                { 11, {}, [] (Editor& e) { return shortcutFlags ({ e.isFullscreen(), e.getHeaderBar().isVisible() }); } },
                { 12, [] (Editor& e) { e.getFooterBar().targetPill.setEnabled (true); },
                  [] (Editor& e) { return shortcutFlags ({ e.getFooterBar().targetPill.getToggleState(), e.getSpectrum().isTargetCurveVisible() }); } },
                { 13, {}, [] (Editor& e) { return shortcutFlags ({ e.getPanels().isPerformanceVisible() }); } },
                { 14, {}, [] (Editor& e) { return juce::String (static_cast<int> (e.getViewMode())) + juce::String (e.getFooterBar().getViewMode()); } },
                { 15, [] (Editor& e) { showView (e, ViewMode::Oscilloscope); },
                  [] (Editor& e)
                  {
                      const IOscilloscopeControls& scope = e.getOscilloscopeView();
                      return shortcutFlags ({ e.getFooterBar().spectralPill.getToggleState(), scope.isSpectralColoring() });
                  } },
                { 16, {}, [this] (Editor& e) { return shortcutFlags ({ e.getSpectrum().isSplitSpectrum() }) + stored ("splitSpectrum"); } },
            };
        }

        /** Opens a fresh editor, sets the action up, and tells whether the key changed its state. */
        bool keyChangesState (const Action& action, int keyCode, bool expectUsed)
        {
            // Each call builds a new editor, but the processor and the settings file carry over
            // from earlier calls.
            auto& e = open();
            showView (e, ViewMode::Spectrum); // the last editor may have left another view in the host state

            if (action.setUp)
                action.setUp (e);

            // The snapshot is taken after the set-up, so changes made by the set-up itself do not
            // count as the key's work.
            const auto before = action.state (e);
            // A wrong "used" result is recorded here without stopping the test; the return value
            // reports only whether the state changed.
            EXPECT_EQ (press (keyCode), expectUsed);
            return action.state (e) != before;
        }
    };
}

// Every action must act from its default key and from that key in lower case.
TEST_F (EditorShortcutsTest, EveryActionActsFromItsDefaultKey)
{
    UIController::KeyCodes defaults;
    UIController::getDefaultKeyCodes (defaults);

    for (const auto& action : actions())
    {
        SCOPED_TRACE (UIController::actionNames[(size_t) action.index]);
        EXPECT_TRUE (keyChangesState (action, defaults[(size_t) action.index], true));
        // Each call compares against its own snapshot, so this press counts even if it reverses
        // what the first press did; for a non-letter the same key is simply pressed again.
        EXPECT_TRUE (keyChangesState (action, lowerCase (defaults[(size_t) action.index]), true)) << "as X11 reports letters";
    }
}

TEST_F (EditorShortcutsTest, KeysStoredInTheSettingsFileReplaceTheDefaults)
{
    std::map<juce::String, juce::String> stored;

    // Stores keyRemap_0 to keyRemap_16 as decimal text, e.g. 'a' is written as "97".
    for (size_t i = 0; i < remappedKeys.size(); ++i)
        stored["keyRemap_" + juce::String ((int) i)] = juce::String (remappedKeys[i]); // lower-case letters as they may be stored

    // Written before any editor opens, so each editor built in keyChangesState reads them as it
    // opens.
    home.writeStoredValues (stored);

    UIController::KeyCodes defaults;
    UIController::getDefaultKeyCodes (defaults);

    for (const auto& action : actions())
    {
        const auto i = (size_t) action.index;
        SCOPED_TRACE (UIController::actionNames[i]);
        // Tab stays with the editor even when no action uses it, so that the focus never leaves.
        EXPECT_FALSE (keyChangesState (action, defaults[i], defaults[i] == juce::KeyPress::tabKey)) << "the default key is free now";
        // The editor keeps the canonical form of the stored code rather than the code as it was
        // written.
        EXPECT_EQ (editor->getUIController().keyCodes[i], canonicalKeyCode (remappedKeys[i]));
        // Both the code as stored and its canonical form must trigger the action.
        EXPECT_TRUE (keyChangesState (action, remappedKeys[i], true));
        EXPECT_TRUE (keyChangesState (action, canonicalKeyCode (remappedKeys[i]), true));
    }
}

TEST_F (EditorShortcutsTest, DigitsShowAndHideTheCurvesAndShiftDigitsMuteTheOutputs)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    // No mouse has touched the pills: the keys still act on the curves, never on the outputs.
    EXPECT_TRUE (press ('1'));
    // Each digit is used and hides its curve: the pill goes off and the processor reports the
    // curve hidden, while both outputs stay on.
    EXPECT_TRUE (press ('2'));
    EXPECT_FALSE (footer.primaryPill.getToggleState());
    EXPECT_FALSE (footer.secondaryPill.getToggleState());
    EXPECT_FALSE (processor.isPrimaryVisible());
    EXPECT_FALSE (processor.isSecondaryVisible());
    EXPECT_TRUE (outputOn (ParameterIds::outputPrimaryEnable));
    EXPECT_TRUE (outputOn (ParameterIds::outputSecondaryEnable));

    // Shift+1 as other platforms report it, Shift+2 as X11 does ('@' with the 2 key held).
    e.getUIController().isKeyCurrentlyDown = [] (int code) { return code == '2'; };
    // The stub reports only '2' as held, so the editor can read '@' with Shift as Shift+2.
    EXPECT_TRUE (press ('1', shift));
    EXPECT_TRUE (press ('@', shift));
    EXPECT_FALSE (outputOn (ParameterIds::outputPrimaryEnable));
    EXPECT_FALSE (outputOn (ParameterIds::outputSecondaryEnable));
    // The pill's output indicator must follow the mute, while its toggle, which stands for the
    // curve, stays as it was.
    EXPECT_FALSE (footer.primaryPill.zoneOn) << "the speaker icon follows";
    EXPECT_FALSE (footer.primaryPill.getToggleState()) << "the curve stays hidden";
    EXPECT_FALSE (footer.secondaryPill.getToggleState());

    // A plain 1 shows the curve again and leaves the muted output muted.
    EXPECT_TRUE (press ('1'));
    EXPECT_TRUE (footer.primaryPill.getToggleState());
    EXPECT_TRUE (processor.isPrimaryVisible());
    EXPECT_FALSE (outputOn (ParameterIds::outputPrimaryEnable));
}

TEST_F (EditorShortcutsTest, AnalyserCyclesWrapAndStoreEachStep)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    auto& hints = e.getHintBar();

    // Tab steps through M/S, L/R and TRN only; from L+R, chosen on the pill, it goes to L/R.
    std::vector<int> modes;

    // Three presses starting from the default give 1, 2, 0, so the default mode is index 0 and Tab
    // wraps within indices 0 to 2.
    for (int i = 0; i < 3; ++i)
    {
        press (juce::KeyPress::tabKey);
        modes.push_back (footer.channelPill.getSelectedIndex());
    }

    EXPECT_EQ (modes, (std::vector<int> { 1, 2, 0 }));
    // Setting the index and then calling onChange stands for a choice made on the pill; index 3
    // lies outside the Tab cycle, and the next Tab must go to 1.
    footer.channelPill.setSelectedIndex (3);
    footer.channelPill.onChange (3);
    press (juce::KeyPress::tabKey);
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), 1);

    struct Case { int key; DropdownPill* pill; int lastIndex; const char* storedKey; const char* storedAfterWrap; juce::String shown; };

    const Case cases[] {
        { 'S', &hints.slopePill, 4, "slopeDb", "0.0", "0" },
        { 'D', &hints.decayPill, 3, "curveDecay", "0.0", "Off" },
        { 'O', &hints.overlapPill, 3, "overlapFactor", "2", "2x" },
        { 'F', &hints.fftPill, 6, "fftOrder", "8", "256" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedKey);
        // Starting on the last item means a single press has to wrap round to index 0.
        c.pill->setSelectedIndex (c.lastIndex);
        c.pill->onChange (c.lastIndex); // the last item, chosen on the pill
        EXPECT_TRUE (press (c.key));
        EXPECT_EQ (c.pill->getSelectedIndex(), 0);
        EXPECT_EQ (c.pill->getSelectedText(), c.shown);
        // Compared as numbers so that "0.0" and "0" match.
        EXPECT_EQ (stored (c.storedKey).getDoubleValue(), juce::String (c.storedAfterWrap).getDoubleValue());
    }

    // After the loop both pills sit at index 0: FFT order 8 gives 2^8 = 256 points, matching the
    // "256" shown, and overlap 2 shows as "2x".
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 8);
    EXPECT_EQ (e.getSpectrum().getOverlapFactor(), 2);
}

TEST_F (EditorShortcutsTest, HoldEnablesSaveAndThePerformanceReadoutIsNeverStored)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    auto& readout = e.getPanels().getPerformanceDisplay();

    EXPECT_FALSE (footer.savePill.isEnabled());
    // 'H' and 'h' both toggle hold, and save is enabled only while hold is on.
    press ('H');
    EXPECT_TRUE (footer.savePill.isEnabled());
    press ('h');
    EXPECT_FALSE (footer.savePill.isEnabled());
    // After the two presses peak hold is off again.
    EXPECT_FALSE (e.getSpectrum().isPeakHold());

    press ('P');
    EXPECT_TRUE (readout.isVisible());
    // The readout must sit at (2, 2) with a size of 210 × 178.
    EXPECT_EQ (readout.getBounds(), juce::Rectangle<int> (2, 2, 210, 178)) << "top left of the content";
    press ('P');
    EXPECT_FALSE (readout.isVisible());
    // A third press leaves the readout visible when the next editor opens, which is what the check
    // below needs.
    press ('P');

    open();
    EXPECT_FALSE (editor->getPanels().isPerformanceVisible()) << "a new editor starts with it hidden";
}

TEST_F (EditorShortcutsTest, TargetSpectralAndSplitActOnlyWhereTheyApply)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    const IOscilloscopeControls& scope = e.getOscilloscopeView();

    // T is reported as used, yet with no curve loaded the target stays off.
    EXPECT_TRUE (press ('T')) << "used even with no curve loaded";
    EXPECT_FALSE (footer.targetPill.getToggleState());
    EXPECT_TRUE (press ('C'));
    EXPECT_FALSE (scope.isSpectralColoring()) << "spectral colouring is the oscilloscope's";

    // In the oscilloscope view X splits the scope, stores "1" under splitView, and leaves the
    // spectrum unsplit.
    showView (e, ViewMode::Oscilloscope);
    press ('X');
    EXPECT_TRUE (scope.isSplitView());
    EXPECT_EQ (stored ("splitView"), "1");
    EXPECT_FALSE (e.getSpectrum().isSplitSpectrum());

    // In the waterfall view X is expected to change neither split, so the scope stays split from
    // the step before.
    showView (e, ViewMode::Waterfall);
    press ('X');
    EXPECT_TRUE (scope.isSplitView());
    EXPECT_FALSE (e.getSpectrum().isSplitSpectrum());
}

TEST_F (EditorShortcutsTest, SwitchedOffShortcutsLeaveEscapeTheGameAndACaptureWorking)
{
    auto& e = open();
    auto& panels = e.getPanels();
    // The sidechain is connected first so that a bare Ctrl would have something to act on if
    // shortcuts were still on.
    connectSidechain (true);
    UserSettings::saveKeyboardShortcutsEnabled (false);
    const auto ghostShown = e.getFooterBar().ghostPill.getToggleState();

    EXPECT_FALSE (press ('G'));
    EXPECT_EQ (e.getFooterBar().ghostPill.getToggleState(), ghostShown);
    tapCtrl();
    EXPECT_FALSE (processor.sidechainAsMain.load()) << "Ctrl is a shortcut too";

    // Escape still closes an open panel while shortcuts are off.
    panels.toggleCalibration();
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panels.getCalibrationPanel()->isVisible());

    int captured = 0;
    // The hook returns true, so the key counts as used, and records the code it saw.
    e.getUIController().keyCaptureHook = [&captured] (const juce::KeyPress& key) { captured = key.getKeyCode(); return true; };
    EXPECT_TRUE (press ('k'));
    EXPECT_EQ (captured, 'k');

    panels.toggleGameOverlay();
    // With the game overlay open, G is used but must not change the ghost pill, even after
    // shortcuts are switched back on.
    EXPECT_TRUE (press ('G')) << "the game eats every key";

    UserSettings::saveKeyboardShortcutsEnabled (true);
    EXPECT_TRUE (press ('G'));
    EXPECT_EQ (e.getFooterBar().ghostPill.getToggleState(), ghostShown) << "still the game's";
}

TEST_F (EditorShortcutsTest, EscapeClosesTheGameThenThePanelUnlessACaptureIsPending)
{
    struct Case
    {
        const char* panel;
        bool shortcutsOn;
        std::function<void (EditorPanels&)> openPanel;
        std::function<bool (EditorPanels&)> panelOpen;
    };

    const Case cases[] {
        { "preferences", true, [] (EditorPanels& p) { p.togglePreferences(); },
          [] (EditorPanels& p) { return p.getPreferencePanel() != nullptr && p.getPreferencePanel()->isVisible(); } },
        { "preferences", false, [] (EditorPanels& p) { p.togglePreferences(); },
          [] (EditorPanels& p) { return p.getPreferencePanel() != nullptr && p.getPreferencePanel()->isVisible(); } },
        { "calibration", true, [] (EditorPanels& p) { p.toggleCalibration(); },
          [] (EditorPanels& p) { return p.getCalibrationPanel() != nullptr && p.getCalibrationPanel()->isVisible(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.panel) + (c.shortcutsOn ? "" : ", shortcuts off"));
        UserSettings::saveKeyboardShortcutsEnabled (c.shortcutsOn);
        auto& e = open();
        auto& panels = e.getPanels();
        // The panel is opened first so that the game sits on top of it; Escape then has to close
        // the game before the panel.
        c.openPanel (panels);
        panels.toggleGameOverlay();

        int captured = 0;
        e.getUIController().keyCaptureHook = [&captured] (const juce::KeyPress& key) { captured = key.getKeyCode(); return true; };
        // The pending capture receives Escape before the game does, so the game stays open.
        EXPECT_TRUE (press (juce::KeyPress::escapeKey));
        EXPECT_EQ (captured, juce::KeyPress::escapeKey) << "the capture comes first";
        EXPECT_NE (panels.getGameOverlay(), nullptr);

        // Shift+Escape is used while the game is open; the loop then runs until the game overlay
        // pointer becomes null.
        EXPECT_TRUE (press (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier));
        EXPECT_TRUE (press (juce::KeyPress::escapeKey));
        EXPECT_TRUE (KitTest::runUntil ([&] { return panels.getGameOverlay() == nullptr; }));
        EXPECT_TRUE (c.panelOpen (panels)) << "the game went first";

        // With only the panel left, Shift+Escape is not used, and a plain Escape closes the panel.
        EXPECT_FALSE (press (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier)) << "only a plain Escape";
        EXPECT_TRUE (press (juce::KeyPress::escapeKey));
        EXPECT_FALSE (c.panelOpen (panels));
        EXPECT_FALSE (press (juce::KeyPress::escapeKey)) << "nothing left: the host gets it";
    }
}

TEST_F (EditorShortcutsTest, BareCtrlTogglesTheReferenceOverlayOnlyWithASidechain)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    // Without a sidechain a Ctrl tap changes neither the processor flag nor the pill.
    connectSidechain (false);

    tapCtrl();
    EXPECT_FALSE (processor.sidechainAsMain.load());
    EXPECT_FALSE (footer.referencePill.getToggleState());

    connectSidechain (true);

    // Both ways of reporting Ctrl must switch the reference on and then back off.
    for (const auto asKeyState : { false, true })
    {
        SCOPED_TRACE (asKeyState ? "key-state changes" : "modifier changes");
        tapCtrl (asKeyState);
        EXPECT_TRUE (processor.sidechainAsMain.load());
        EXPECT_TRUE (footer.referencePill.getToggleState());
        tapCtrl (asKeyState);
        EXPECT_FALSE (processor.sidechainAsMain.load());
        EXPECT_FALSE (footer.referencePill.getToggleState());
    }

    // Ctrl+G goes to the host and is no bare Ctrl.
    const auto ghostShown = footer.ghostPill.getToggleState();
    // While Ctrl is held, a key-state change and a Ctrl+g press go in; Ctrl+g must be left unused,
    // and the release afterwards must not count as a bare Ctrl.
    tapCtrl (false, [this]
    {
        editor->keyStateChanged (true);
        EXPECT_FALSE (press ('g', juce::ModifierKeys::ctrlModifier));
    });
    EXPECT_FALSE (processor.sidechainAsMain.load());
    EXPECT_EQ (footer.ghostPill.getToggleState(), ghostShown);
}

TEST_F (EditorShortcutsTest, CtrlClickInTheSpectrumLeavesTheReferenceOverlay)
{
    auto& e = open();
    connectSidechain (true);
    // Placing the editor on the desktop gives it a peer, which the mouse events are sent through.
    KitTest::OnDesktop window (e);
    auto* peer = e.getTopLevelComponent()->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // The centre of the spectrum, converted into the editor's own coordinates.
    const auto inSpectrum = e.getLocalArea (&e.getSpectrum(), e.getSpectrum().getLocalBounds()).getCentre().toFloat();
    const auto now = juce::Time::currentTimeMillis();

    tapCtrl (false, [&]
    {
        // Mouse down with Ctrl and the left button, then mouse up with only Ctrl one millisecond
        // later, both while Ctrl is held.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inSpectrum,
                                ctrl.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inSpectrum, ctrl, 0.0f, 0.0f, now + 1);
    });
    EXPECT_FALSE (processor.sidechainAsMain.load());

    tapCtrl();
    EXPECT_TRUE (processor.sidechainAsMain.load()) << "a later bare Ctrl still works";
}

TEST_F (EditorShortcutsTest, ALostSidechainSwitchesTheReferenceOverlayOff)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    connectSidechain (true);

    press ('R');
    EXPECT_TRUE (processor.sidechainAsMain.load());
    EXPECT_TRUE (footer.referencePill.getToggleState());

    // Losing the sidechain switches the reference off, disables its pill and clears the processor
    // flag.
    connectSidechain (false);
    EXPECT_FALSE (footer.referencePill.getToggleState());
    EXPECT_FALSE (footer.referencePill.isEnabled());
    EXPECT_FALSE (processor.sidechainAsMain.load());
}
