#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks in an asynchronous alert (question icon, "Replace" and "Cancel") whether an existing
    file may be replaced, centred on the editor that holds associatedComponent; onReplace runs
    only when the user chose "Replace". The shared look-and-feel is kept alive while the
    question is open.
*/
void askBeforeReplacing (const juce::String& title, const juce::String& message,
                         juce::Component* associatedComponent, std::function<void()> onReplace);
