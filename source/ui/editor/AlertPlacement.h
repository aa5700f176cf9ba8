#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component an alert or question of the program is centred on: the editor that holds the
    component the alert belongs to (a bar, a panel), so that every alert opens over the middle of
    the editor as the Save Preset dialog does; the component itself outside an editor.
*/
juce::Component* alertCentreFor (juce::Component* component);
