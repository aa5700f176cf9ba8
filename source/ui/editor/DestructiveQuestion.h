#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks in an asynchronous alert (a warning icon unless another is given) before something that
    cannot be undone: the action's button, then "Cancel". Cancel is the default: Return and
    Escape choose it, the keyboard focus starts on it, and the action has no key of its own.
    onConfirm runs only when the user chose the action. It is centred on the editor that holds associatedComponent. The
    shared look-and-feel is kept alive while the question is open.
*/
void askBeforeDestroying (const juce::String& title, const juce::String& message, const juce::String& action,
                          juce::Component* associatedComponent, std::function<void()> onConfirm,
                          juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon);
