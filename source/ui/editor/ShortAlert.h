#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the user in a small asynchronous alert (warning icon, one "OK" button) that something
    they asked for did not happen, centred on the editor that holds associatedComponent. It
    closes itself; nothing waits for it.
*/
void showShortAlert (const juce::String& title, const juce::String& message, juce::Component* associatedComponent);
