/*
 * Forwards the replace question to askBeforeDestroying, with "Replace" as the confirming button's
 * label and the question icon.
 */
#include "ui/editor/ReplaceQuestion.h"

#include "ui/editor/DestructiveQuestion.h"

void askBeforeReplacing (const juce::String& title, const juce::String& message,
                         juce::Component* associatedComponent, std::function<void()> onReplace)
{
    askBeforeDestroying (title, message, "Replace", associatedComponent, std::move (onReplace), juce::MessageBoxIconType::QuestionIcon);
}
