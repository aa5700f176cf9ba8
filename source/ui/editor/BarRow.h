#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The layout of a bar's items: one left-to-right row that never wraps, each item centred
    vertically, the row starting at the left edge.
*/
juce::FlexBox makeBarRow();
