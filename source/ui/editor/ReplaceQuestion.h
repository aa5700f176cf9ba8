#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks in an asynchronous alert (question icon, "Replace" and "Cancel") whether an existing
    file may be replaced, as askBeforeDestroying asks: Cancel is the default, Return and Escape
    choose it. onReplace runs only when the user chose "Replace".
*/
void askBeforeReplacing (const juce::String& title, const juce::String& message,
                         juce::Component* associatedComponent, std::function<void()> onReplace);
