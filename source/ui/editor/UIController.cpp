/*
 * Turns keyboard input into editor actions. handleKeyPress gives a key first to a pending capture
 * hook, then looks it up in keyCodes and runs the matching callback. handleKeyStateChange follows
 * Ctrl so that a bare press and release toggles the reference overlay. The Ctrl state lives in
 * ctrlHeld, ctrlCombined and mouseUsesAtCtrlPress. handleKeyPress also marks ctrlCombined, so a
 * shortcut struck under Ctrl stops that press from counting as bare. pollSidechainState reports
 * the sidechain flag through a callback.
 */
#include "ui/editor/UIController.h"

#include "services/CanonicalKeyCode.h"
#include "ui/editor/CallIfSet.h"

namespace
{

    /** Shift, Alt or a mouse button: anything that makes Ctrl part of a combination. */
    bool anythingBesidesCtrl (const juce::ModifierKeys& modifiers) noexcept
    {
        return modifiers.isShiftDown() || modifiers.isAltDown() || modifiers.isAnyMouseButtonDown();
    }

    /** Mouse presses and wheel moves so far (both counters only grow, so the sum changes
        whenever either does). Ctrl with the wheel zooms the spectrum: no bare Ctrl either.
    */
    int mouseUsesSoFar()
    {
        // Comparing this sum at Ctrl's press and at its release shows whether any click or wheel
        // move happened in between.
        const auto& desktop = juce::Desktop::getInstance();
        return desktop.getMouseButtonClickCounter() + desktop.getMouseWheelMoveCounter();
    }
}

// The order must match the case numbers in runAction.
const std::array<const char*, UIController::numActions> UIController::actionNames {
    "Primary", "Secondary", "Reference", "Ghost", "Freeze", "Hold", "Cycle Mode", "Cycle Slope",
    "Cycle Decay", "Cycle Overlap", "Cycle FFT", "Fullscreen", "Target", "Performance", "View Mode",
    "Spectral Color", "Split View"
};

UIController::UIController()
{
    getDefaultKeyCodes (keyCodes);
}

void UIController::getDefaultKeyCodes (KeyCodes& codes) noexcept
{
    codes = ShortcutAction::defaultKeyCodes();
}

//==============================================================================
bool UIController::handleKeyPress (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    // Marked before the capture hook and before the return for host modifiers, so any key struck
    // while Ctrl is held cancels the bare-Ctrl toggle.
    if (ctrlHeld || modifiers.isCtrlDown())
        ctrlCombined = true;

    if (keyCaptureHook)
    {
        // One key only: a hook that wants another installs itself again.
        const auto hook = std::exchange (keyCaptureHook, nullptr);
        return hook (key);
    }

    // Shift is let through because it picks the other callback for Primary and Secondary.
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;

    const auto index = findAction (key);

    if (index < 0)
        return false;

    runAction (index, modifiers.isShiftDown());
    return true;
}

int UIController::findAction (const juce::KeyPress& key) const
{
    // Both sides pass through canonicalKeyCode so they compare in one form. When two actions share
    // a key, the lower index wins.
    const auto code = canonicalKeyCode (key.getKeyCode());

    for (int i = 0; i < numActions; ++i)
        if (canonicalKeyCode (keyCodes[(size_t) i]) == code)
            return i;

    // Shift turns a digit or punctuation key's character into another one ('3' into '#' on
    // many layouts): every action is then found by its key being held, as the key itself counts.
    if (key.getModifiers().isShiftDown() && isKeyCurrentlyDown)
        for (int i = 0; i < numActions; ++i)
            if (isKeyCurrentlyDown (keyCodes[(size_t) i]))
                return i;

    // Reached when no action uses the key and, under Shift, no action's key is physically held.
    return -1;
}

void UIController::runAction (int index, bool shiftDown)
{
    switch (index)
    {
        // With Shift held, Primary and Secondary toggle their output instead of clicking the pill.
        case 0:  callIfSet (shiftDown ? callbacks.togglePrimaryOutput : callbacks.clickPrimaryPill); break;
        case 1:  callIfSet (shiftDown ? callbacks.toggleSecondaryOutput : callbacks.clickSecondaryPill); break;

        case 2:
            // Needs both callbacks. It sets the overlay to the opposite of sidechainAsMain as read
            // at this moment.
            if (callbacks.getPillState && callbacks.setReferenceOverlay)
                callbacks.setReferenceOverlay (! callbacks.getPillState().sidechainAsMain);
            break;

        case 3:  callIfSet (callbacks.toggleGhost); break;

        case 4:
            // Freeze reads the current state from spectrumControls, so it does nothing until a
            // non-null one has been set.
            if (callbacks.setFrozen && spectrumControls != nullptr)
                callbacks.setFrozen (! spectrumControls->isFrozen());
            break;

        case 5:  callIfSet (callbacks.togglePeakHold); break;
        case 6:  callIfSet (callbacks.cycleChannelMode); break;
        case 7:  callIfSet (callbacks.cycleSlope); break;
        case 8:  callIfSet (callbacks.cycleDecay); break;
        case 9:  callIfSet (callbacks.cycleOverlap); break;
        case 10: callIfSet (callbacks.cycleFftSize); break;
        case 11: callIfSet (callbacks.toggleFullscreen); break;
        case 12: callIfSet (callbacks.toggleTargetCurve); break;
        case 13: callIfSet (callbacks.togglePerformance); break;
        case 14: callIfSet (callbacks.cycleViewMode); break;
        case 15: callIfSet (callbacks.toggleSpectralColoring); break;
        case 16: callIfSet (callbacks.toggleSplitView); break;
        // findAction returns only 0 .. 16, so this case is not reached from handleKeyPress.
        default: break;
    }
}

//==============================================================================
bool UIController::handleKeyStateChange (bool isKeyDown)
{
    // Without these two callbacks, Ctrl is not tracked at all and no key-down is claimed.
    if (! callbacks.isSidechainActive || ! callbacks.setReferenceOverlay)
        return false;

    // Reads the live modifier state, because this call only says whether a key went down.
    const auto modifiers = juce::ModifierKeys::currentModifiers;
    const auto ctrl = modifiers.isCtrlDown();

    // Ctrl has just gone down. The press starts as combined only if Shift, Alt or a mouse button
    // is already held, and the mouse count is noted.
    if (ctrl && ! ctrlHeld)
    {
        ctrlCombined = anythingBesidesCtrl (modifiers);
        mouseUsesAtCtrlPress = mouseUsesSoFar();
    }
    else if (ctrl)
    {
        // A key going down is never Ctrl itself here: modifier keys arrive as modifier changes.
        ctrlCombined = ctrlCombined || isKeyDown || anythingBesidesCtrl (modifiers);
    }
    else if (ctrlHeld && ctrlUsedAlone (modifiers) && callbacks.isSidechainActive())
    {
        // Ctrl was released alone while a sidechain is present, so the overlay flips. A missing
        // getPillState counts as off, so the toggle then turns the overlay on.
        const auto overlayOn = callbacks.getPillState && callbacks.getPillState().sidechainAsMain;
        callbacks.setReferenceOverlay (! overlayOn);
    }

    // Updated after the branches, which compare against the previous value.
    ctrlHeld = ctrl;
    // Claims a key going down while Ctrl is held.
    return isKeyDown && ctrl;
}

bool UIController::ctrlUsedAlone (const juce::ModifierKeys& modifiers) const
{
    // Bare means no key or modifier during the hold, none held at release, and no click or wheel
    // move since the press.
    return ! ctrlCombined && ! anythingBesidesCtrl (modifiers) && mouseUsesSoFar() == mouseUsesAtCtrlPress;
}

//==============================================================================
void UIController::pollSidechainState()
{
    // Without the query callback nothing is polled and sidechainPolled stays false.
    if (! callbacks.isSidechainActive)
        return;

    const auto active = callbacks.isSidechainActive();

    // The first poll always reports, even when the flag equals lastSidechainActive's starting
    // false.
    if (sidechainPolled && active == lastSidechainActive)
        return;

    sidechainPolled = true;
    lastSidechainActive = active;

    if (callbacks.onSidechainActiveChanged)
        callbacks.onSidechainActiveChanged (active);
}
