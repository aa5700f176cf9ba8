/*
 * Opens the confirmation asynchronously, with the alert window made on the heap. Cancel takes
 * Return, Escape and the focus, and the modal callback runs onConfirm only for the action's
 * result.
 */
#include "ui/editor/DestructiveQuestion.h"

#include "ui/editor/AlertPlacement.h"
#include "ui/kit/QuarvaneLnfHolder.h"

void askBeforeDestroying (const juce::String& title, const juce::String& message, const juce::String& action,
                          juce::Component* associatedComponent, std::function<void()> onConfirm, juce::MessageBoxIconType icon)
{
    // The results the two buttons send to the modal callback; only 1 runs onConfirm.
    constexpr int confirmed = 1, cancelled = 0;

    auto* window = new juce::AlertWindow (title, message, icon,
                                          alertCentreFor (associatedComponent));
    window->addButton (action, confirmed);
    window->addButton ("Cancel", cancelled, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    // Return on a focused button clicks it: only Cancel may hold the focus.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == action)
            button->setWantsKeyboardFocus (false);

    // The last true lets the modal manager delete the window once it is dismissed, and the
    // captured look-and-feel keeps the shared one alive until then.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([onConfirm = std::move (onConfirm),
                                                                          lookAndFeel = getSharedLookAndFeel()] (int result)
    {
        if (result == confirmed && onConfirm)
            onConfirm();
    }), true);
}
