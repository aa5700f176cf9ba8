#pragma once

#include "services/UserSettings.h"
#include "ui/kit/ShortcutAction.h"
#include "ui/views/ISpectrumControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The editor's keyboard shortcuts: seventeen actions, each on one remappable key, dispatched
    to callbacks that the editor fills; a one-shot capture hook through which the "Keys" page
    learns a new key; the Ctrl key and the sidechain flag that drive the reference overlay.

    Action indices: 0 Primary, 1 Secondary, 2 Reference, 3 Ghost, 4 Freeze, 5 Hold, 6 Cycle Mode,
    7 Cycle Slope, 8 Cycle Decay, 9 Cycle Overlap, 10 Cycle FFT, 11 Fullscreen, 12 Target,
    13 Performance, 14 View Mode, 15 Spectral Color, 16 Split View; the same indices name the
    settings keys "keyRemap_0" .. "keyRemap_16". Letters are compared case-insensitively and
    kept as their upper-case code. Message thread only.
*/
struct UIController
{
    static constexpr int numActions = UserSettings::numKeyRemaps;
    static_assert (numActions == ShortcutAction::count);
    using KeyCodes = std::array<int, numActions>;

    /** The action names, in index order, as the "Keys" page shows them. */
    static const std::array<const char*, numActions> actionNames;

    /** What the reference action and the Ctrl key read of the controls. */
    struct PillState
    {
        bool frozen = false;
        bool primaryVisible = false;
        bool secondaryVisible = false;
        bool sidechainAsMain = false;
        bool stereoVisible = false;
    };

    /** The action handlers; an empty one is skipped (its key still counts as used). */
    struct Callbacks
    {
        std::function<bool()> isSidechainActive;
        std::function<void (bool active)> onSidechainActiveChanged;
        std::function<PillState()> getPillState;
        std::function<void (bool frozen)> setFrozen;
        std::function<void()> clickPrimaryPill;
        std::function<void()> clickSecondaryPill;
        std::function<void()> togglePrimaryOutput;
        std::function<void()> toggleSecondaryOutput;
        std::function<void (bool on)> setReferenceOverlay;
        std::function<void()> toggleGhost;
        std::function<void()> togglePeakHold;
        std::function<void()> toggleFullscreen;
        std::function<void()> cycleChannelMode;
        std::function<void()> cycleSlope;
        std::function<void()> cycleDecay;
        std::function<void()> cycleOverlap;
        std::function<void()> cycleFftSize;
        std::function<void()> toggleTargetCurve;
        std::function<void()> togglePerformance;
        std::function<void()> cycleViewMode;
        std::function<void()> toggleSpectralColoring;
        std::function<void()> toggleSplitView;
    };

    UIController();

    /** A pending capture takes the key (whatever it is); otherwise the first action on the key
        runs. Keys held with Ctrl, Alt or Command belong to the host and are not used. Returns
        whether the key was used.
    */
    bool handleKeyPress (const juce::KeyPress& key);

    /** Follows Ctrl through key-state and modifier changes: a bare Ctrl, released with no other
        key, mouse button or wheel used while it was down, toggles the reference overlay while a
        sidechain is present. Returns whether a key went down with Ctrl held.
    */
    bool handleKeyStateChange (bool isKeyDown);

    /** Called by the editor's timer: reports the sidechain flag at the first poll and whenever
        it changes.
    */
    void pollSidechainState();

    /** The factory keys of the seventeen actions. */
    static void getDefaultKeyCodes (KeyCodes& codes) noexcept;

    void setSpectrumControls (ISpectrumControls* controls) noexcept { spectrumControls = controls; }
    void setCallbacks (const Callbacks& newCallbacks) { callbacks = newCallbacks; }

    KeyCodes keyCodes {};
    std::function<bool (const juce::KeyPress&)> keyCaptureHook;
    ISpectrumControls* spectrumControls = nullptr;
    bool lastSidechainActive = false;
    bool sidechainPolled = false;
    bool ctrlHeld = false;
    Callbacks callbacks;

    /** Whether a key is physically held. X11 hands Shift+3 over as '#', so with Shift held every
        action also looks for its own key being down. JUCE's query unless replaced.
    */
    std::function<bool (int keyCode)> isKeyCurrentlyDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };

private:
    int findAction (const juce::KeyPress& key) const;
    void runAction (int index, bool shiftDown);
    bool ctrlUsedAlone (const juce::ModifierKeys& modifiers) const;

    bool ctrlCombined = false;  // another key or modifier was used while Ctrl was down
    int mouseUsesAtCtrlPress = 0;
};
