#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace WindowFrame
{
    /** The frame (title bar and borders) a window manager draws round the window, as it reports
        it; none until it has framed the window.
    */
    std::optional<juce::BorderSize<int>> of (const juce::Component& window);

    /** Asks for the window's frame, of the size given, to have its top-left corner there. JUCE
        asks the window manager for the frame's place, and a window manager may take a request
        for the place the window's content has now as no move at all (openbox does): the window
        then first goes one pixel lower.
    */
    void moveTo (juce::Component& window, juce::Point<int> frameCorner, const juce::BorderSize<int>& frame);
}
