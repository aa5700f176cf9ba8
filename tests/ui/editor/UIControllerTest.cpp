/*
 * Exercises the editor's keyboard controller: shortcut lookup through its table of key codes, the
 * one-shot capture hook, Ctrl-tap detection for the reference overlay, and sidechain polling. The
 * fixture wires each callback either to record its name in calls or to read and flip simple flags.
 * Each test can then press keys through handleKeyPress and compare the used flag with the recorded
 * calls. Modifier changes are simulated by writing the global current modifiers and calling
 * handleKeyStateChange; the destructor clears them so later tests start with none held.
 * isKeyCurrentlyDown is replaced so the tests do not read the real keyboard.
 */
#include "ui/editor/UIController.h"

#include "FakeSpectrumControls.h"
#include "ui/kit/KitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A controller whose callbacks record their names; the overlay and sidechain are plain flags. */
    struct UIControllerTest : KitTest::KitFixture
    {
        UIController controller;
        FakeSpectrumControls spectrum;
        std::vector<juce::String> calls;
        bool sidechainActive = true;
        // Stands for the overlay state: getPillState reports it as sidechainAsMain and
        // setReferenceOverlay writes it, so R and Ctrl taps see their own earlier toggles.
        bool overlayOn = false;
        // Each value onSidechainActiveChanged receives, in order.
        std::vector<bool> sidechainReports;

        UIControllerTest()
        {
            // Makes a handler that appends the given name; the names are string literals, so the
            // captured pointer stays valid.
            const auto record = [this] (const char* name) { return [this, name] { calls.push_back (name); }; };

            UIController::Callbacks c;
            c.isSidechainActive = [this] { return sidechainActive; };
            c.onSidechainActiveChanged = [this] (bool active) { sidechainReports.push_back (active); };
            // The reference action reads sidechainAsMain to decide whether to turn the overlay on
            // or off.
            c.getPillState = [this] { UIController::PillState s; s.sidechainAsMain = overlayOn; return s; };
            c.setFrozen = [this] (bool frozen) { calls.push_back (frozen ? "freeze" : "unfreeze"); };
            c.clickPrimaryPill = record ("primaryPill");
            c.clickSecondaryPill = record ("secondaryPill");
            c.togglePrimaryOutput = record ("primaryOutput");
            c.toggleSecondaryOutput = record ("secondaryOutput");
            c.setReferenceOverlay = [this] (bool on) { overlayOn = on; calls.push_back (on ? "referenceOn" : "referenceOff"); };
            c.toggleGhost = record ("ghost");
            c.togglePeakHold = record ("hold");
            c.toggleFullscreen = record ("fullscreen");
            c.cycleChannelMode = record ("mode");
            c.cycleSlope = record ("slope");
            c.cycleDecay = record ("decay");
            c.cycleOverlap = record ("overlap");
            c.cycleFftSize = record ("fft");
            c.toggleTargetCurve = record ("target");
            c.togglePerformance = record ("performance");
            c.cycleViewMode = record ("view");
            c.toggleSpectralColoring = record ("spectral");
            c.toggleSplitView = record ("split");

            controller.setCallbacks (c);
            controller.setSpectrumControls (&spectrum);
            // Reports no key held by default; the shifted-digit test swaps in its own.
            controller.isKeyCurrentlyDown = [] (int) { return false; };
        }

        ~UIControllerTest() override
        {
            juce::ModifierKeys::currentModifiers = {};
        }

        /** The callbacks that one key press runs, and whether the key was used. */
        std::pair<bool, std::vector<juce::String>> press (const juce::KeyPress& key)
        {
            calls.clear();
            const auto used = controller.handleKeyPress (key);
            return { used, calls };
        }

        /** Sets the held modifiers, as the window system does, and reports the change. */
        void holdModifiers (juce::ModifierKeys modifiers, bool keyWentDown = false)
        {
            // currentModifiers is process-wide and is read when handleKeyStateChange runs; true
            // for keyWentDown stands for another key going down, as the Ctrl tests use it.
            juce::ModifierKeys::currentModifiers = modifiers;
            controller.handleKeyStateChange (keyWentDown);
        }

        void tapCtrl()
        {
            // A bare Ctrl press and release with nothing in between.
            holdModifiers (juce::ModifierKeys::ctrlModifier);
            holdModifiers ({});
        }
    };

    using Calls = std::vector<juce::String>;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
}

TEST_F (UIControllerTest, EveryActionRunsFromItsDefaultKeyInEitherCase)
{
    struct Case { int key; juce::ModifierKeys modifiers; const char* expected; };

    // Both cases of a letter, and Tab with or without Shift, reach the same action; Shift changes
    // only the digit keys, turning pill clicks into output toggles.
    const Case cases[] {
        { '1', {}, "primaryPill" }, { '1', shift, "primaryOutput" }, { '2', {}, "secondaryPill" }, { '2', shift, "secondaryOutput" },
        { 'r', {}, "referenceOn" }, { 'g', {}, "ghost" }, { 'z', {}, "freeze" }, { 'h', {}, "hold" },
        { juce::KeyPress::tabKey, {}, "mode" }, { juce::KeyPress::tabKey, shift, "mode" }, { 's', {}, "slope" },
        { 'd', {}, "decay" }, { 'o', {}, "overlap" }, { 'f', {}, "fft" }, { 'w', {}, "fullscreen" }, { 't', {}, "target" },
        { 'p', {}, "performance" }, { 'v', {}, "view" }, { 'c', {}, "spectral" }, { 'x', {}, "split" },
        { 'G', shift, "ghost" }, { 'X', {}, "split" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) c.key) + (c.modifiers.isShiftDown() ? " with Shift" : ""));
        // Each default key is used and runs exactly its one callback; R gives referenceOn and Z
        // gives freeze because the overlay starts off and the spectrum unfrozen.
        EXPECT_EQ (press (juce::KeyPress (c.key, c.modifiers, 0)), std::make_pair (true, Calls { c.expected }));
    }

    // The reference and freeze actions read the state they flip.
    overlayOn = true;
    EXPECT_EQ (press (juce::KeyPress ('r')).second, Calls { "referenceOff" });
    spectrum.setFrozen (true);
    EXPECT_EQ (press (juce::KeyPress ('z')).second, Calls { "unfreeze" });
}

TEST_F (UIControllerTest, RemappedKeysSharedKeysAndUnknownKeys)
{
    controller.keyCodes[3] = 'q';  // stored lower case: reads as Q
    controller.keyCodes[5] = 'Q';  // shares Q with Ghost: the lower index wins
    controller.keyCodes[13] = juce::KeyPress::F5Key;

    // Index 3 is Ghost and index 13 Performance here, and Q matches in either case.
    EXPECT_EQ (press (juce::KeyPress ('q')), std::make_pair (true, Calls { "ghost" }));
    EXPECT_EQ (press (juce::KeyPress ('Q', shift, 0)), std::make_pair (true, Calls { "ghost" }));
    EXPECT_EQ (press (juce::KeyPress (juce::KeyPress::F5Key)), std::make_pair (true, Calls { "performance" }));
    // Moving an action to a new key frees its old one, so G and P run nothing and are passed on.
    EXPECT_EQ (press (juce::KeyPress ('g')), std::make_pair (false, Calls {})) << "G belongs to no action now";
    EXPECT_EQ (press (juce::KeyPress ('p')), std::make_pair (false, Calls {}));
    EXPECT_EQ (press (juce::KeyPress ('k')), std::make_pair (false, Calls {}));

    // An action without its handler still uses its key; Freeze needs the spectrum too.
    controller.callbacks.toggleGhost = {};
    EXPECT_EQ (press (juce::KeyPress ('q')), std::make_pair (true, Calls {}));
    controller.setSpectrumControls (nullptr);
    EXPECT_EQ (press (juce::KeyPress ('z')), std::make_pair (true, Calls {}));

    UIController::KeyCodes defaults;
    UIController::getDefaultKeyCodes (defaults);
    // The default table equals the one a new controller starts with; index 6 holds Tab, the
    // channel-mode key.
    EXPECT_EQ (defaults, UIController().keyCodes);
    EXPECT_EQ (defaults[6], juce::KeyPress::tabKey);
    EXPECT_STREQ (UIController::actionNames[15], "Spectral Color");
}

TEST_F (UIControllerTest, KeysWithCtrlAltOrCommandGoOnToTheHost)
{
    // Ctrl, Alt, Command and Ctrl+Shift each leave even a bound key unused, so the host receives
    // it.
    for (const int modifiers : std::initializer_list<int> { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier,
                                                           juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier })
    {
        SCOPED_TRACE (modifiers);
        EXPECT_EQ (press (juce::KeyPress ('g', juce::ModifierKeys (modifiers), 0)), std::make_pair (false, Calls {}));
        EXPECT_EQ (press (juce::KeyPress ('1', juce::ModifierKeys (modifiers), 0)), std::make_pair (false, Calls {}));
    }
}

TEST_F (UIControllerTest, ShiftedDigitIsFoundByItsHeldKey)
{
    // X11 hands Shift+1 over as '!' with Shift held.
    int askedFor = 0;
    // Reports only the 2 key as held, standing for Shift+2 arriving as '@'.
    controller.isKeyCurrentlyDown = [&askedFor] (int code) { askedFor = code; return code == '2'; };

    EXPECT_EQ (press (juce::KeyPress ('@', shift, 0)), std::make_pair (true, Calls { "secondaryOutput" }));
    EXPECT_EQ (press (juce::KeyPress ('@')), std::make_pair (false, Calls {})) << "only with Shift";

    controller.isKeyCurrentlyDown = [] (int) { return false; };
    // With no digit held, a shifted symbol maps to nothing.
    EXPECT_EQ (press (juce::KeyPress ('!', shift, 0)), std::make_pair (false, Calls {}));
}

TEST_F (UIControllerTest, CaptureHookTakesExactlyOneKeyWhateverItIs)
{
    std::vector<int> captured;
    // Records the key code and claims the key.
    const auto capture = [&] (const juce::KeyPress& key) { captured.push_back (key.getKeyCode()); return true; };

    // Escape and Ctrl+K are included to show that the hook receives keys the shortcut table would
    // not use.
    for (const auto& key : { juce::KeyPress ('g'), juce::KeyPress (juce::KeyPress::escapeKey),
                             juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0) })
    {
        controller.keyCaptureHook = capture;
        EXPECT_EQ (press (key), std::make_pair (true, Calls {}));
        EXPECT_FALSE (controller.keyCaptureHook) << "emptied before it ran";
    }

    EXPECT_EQ (captured, (std::vector<int> { 'g', juce::KeyPress::escapeKey, 'k' }));
    EXPECT_EQ (press (juce::KeyPress ('g')).second, Calls { "ghost" }) << "the next key is a shortcut again";

    // The hook's answer is the controller's; a hook may install a successor.
    controller.keyCaptureHook = [this] (const juce::KeyPress&)
    {
        controller.keyCaptureHook = [] (const juce::KeyPress&) { return true; };
        return false;
    };
    // A hook that returns false makes the key unused and runs no shortcut; the successor it
    // installed stays because the hook was cleared before it ran.
    EXPECT_EQ (press (juce::KeyPress ('g')), std::make_pair (false, Calls {}));
    EXPECT_TRUE (controller.keyCaptureHook);
}

TEST_F (UIControllerTest, BareCtrlTogglesTheOverlayOnReleaseWhileASidechainIsPresent)
{
    holdModifiers (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (calls.empty()) << "nothing on the press";
    holdModifiers (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (calls.empty()) << "holding does not repeat";
    // Release with nothing else used turns the overlay on, because overlayOn starts false.
    holdModifiers ({});
    EXPECT_EQ (calls, Calls { "referenceOn" });

    // A second tap turns it back off.
    tapCtrl();
    EXPECT_EQ (calls, (Calls { "referenceOn", "referenceOff" }));

    // With no sidechain a tap is ignored; once the sidechain is back, a tap turns the overlay on.
    sidechainActive = false;
    tapCtrl();
    EXPECT_FALSE (overlayOn) << "no sidechain: nothing";

    sidechainActive = true;
    tapCtrl();
    EXPECT_TRUE (overlayOn);
}

TEST_F (UIControllerTest, CtrlUsedWithAnythingElseLeavesTheOverlay)
{
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // Each way of using Ctrl with something else: another key going down, a handled Ctrl+C, Shift
    // joining, or a mouse button held.
    const std::vector<std::pair<const char*, std::function<void()>>> combinations {
        { "a key goes down", [&] { holdModifiers (ctrl, true); } },
        { "a key is pressed", [&] { controller.handleKeyPress (juce::KeyPress ('c', ctrl, 0)); } },
        { "Shift joins", [&] { holdModifiers (ctrl.withFlags (juce::ModifierKeys::shiftModifier)); } },
        { "a mouse button is held", [&] { holdModifiers (ctrl.withFlags (juce::ModifierKeys::leftButtonModifier)); } },
    };

    for (const auto& [name, useSomethingElse] : combinations)
    {
        SCOPED_TRACE (name);
        holdModifiers (ctrl);
        useSomethingElse();
        holdModifiers ({});
        EXPECT_FALSE (overlayOn);

        // A clean tap afterwards turns the overlay on, and the second tap turns it off again so
        // the next combination starts from off.
        tapCtrl();
        EXPECT_TRUE (overlayOn) << "the next bare Ctrl counts again";
        tapCtrl();
    }

    // Without its callbacks the controller does not follow Ctrl at all.
    controller.callbacks.setReferenceOverlay = {};
    holdModifiers (ctrl);
    // ctrlHeld, the flag a Ctrl press would set, stays false here.
    EXPECT_FALSE (controller.ctrlHeld);
}

TEST_F (UIControllerTest, CtrlClickAndCtrlWheelLeaveTheOverlay)
{
    // Puts a component on the desktop so its peer can deliver real mouse events while Ctrl is
    // held.
    juce::Component target;
    target.setBounds (0, 0, 100, 100);
    KitTest::OnDesktop window (target);
    auto* peer = target.getTopLevelComponent()->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const juce::Point<float> centre (50.0f, 50.0f);
    const auto now = juce::Time::currentTimeMillis();

    const std::vector<std::pair<const char*, std::function<void()>>> uses {
        { "click", [&]
          {
              // Left button down with Ctrl, then released one millisecond later.
              peer->handleMouseEvent (mouse, centre, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, now);
              peer->handleMouseEvent (mouse, centre, ctrl, 0.0f, 0.0f, now + 1);
          } },
        { "wheel", [&]
          {
              juce::MouseWheelDetails wheel {};
              wheel.deltaY = 0.1f;
              // A small vertical wheel step with Ctrl held.
              peer->handleMouseWheel (mouse, centre, now + 2, wheel);
          } },
    };

    for (const auto& [name, useTheMouse] : uses)
    {
        SCOPED_TRACE (name);
        holdModifiers (ctrl);
        useTheMouse();
        holdModifiers ({});
        EXPECT_FALSE (overlayOn);
    }

    // After both uses, a bare tap still turns the overlay on.
    tapCtrl();
    EXPECT_TRUE (overlayOn);
}

TEST_F (UIControllerTest, SidechainIsReportedAtTheFirstPollAndOnEachChange)
{
    sidechainActive = false;
    controller.pollSidechainState();
    controller.pollSidechainState();
    sidechainActive = true;
    controller.pollSidechainState();
    controller.pollSidechainState();
    sidechainActive = false;
    controller.pollSidechainState();

    // The first poll reports even an inactive sidechain; after that only changes are reported, so
    // five polls give three reports.
    EXPECT_EQ (sidechainReports, (std::vector<bool> { false, true, false }));

    UIController bare;
    bare.pollSidechainState();
    EXPECT_FALSE (bare.sidechainPolled) << "nothing to poll without the callback";
}
