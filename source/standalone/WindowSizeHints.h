#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowSizeHints
{
    /** Puts the window's size limits (its constrainer's, less the frame the window manager draws)
        into its size hints again, keeping what else they say. When the program moves or sizes a
        window, JUCE replaces its size hints with the place and size alone; the limits come back
        only with the window manager's next configure event, which a window manager that takes
        the request as no change never sends, and JUCE writes the place and size alone again for
        a size it already has. Writes nothing when the hints hold the limits, nor for a window
        that is not on the desktop, not resizable or has no constrainer. Message thread only.
    */
    void keepLimits (const juce::Component& window);
}
