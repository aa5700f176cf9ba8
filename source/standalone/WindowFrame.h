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

    /** The window's top-left corner (its content's, inside the frame) as the X server has it
        now; none while it has no native window. JUCE learns of a place the window manager gave
        only as it reads its events, which a program that quits right after its start may not
        have done yet.
    */
    std::optional<juce::Point<int>> placeOnServer (const juce::Component& window);
}
