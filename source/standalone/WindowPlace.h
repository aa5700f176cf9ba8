#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The standalone window's first show and its place between runs.

    The place stored is the top-left corner of the window's frame (the title bar a window manager
    draws), under the keys JUCE's wrapper reads ("windowX", "windowY"): a window asked for at a
    position has its frame put there by the window manager, so the window comes back where it was
    closed, on the monitor it was on while that monitor is there.
*/
namespace WindowPlace
{
    /** Before the window first shows: it takes the native title bar, offers minimise, maximise
        and close, keeps its content's size, and lies at its stored place (JUCE's wrapper has put
        it there) or, with none, centred in the primary display's user area. JUCE maps a window
        whose native title bar or buttons change while it is on the desktop, and replaces it:
        the change is made off the desktop, so the native window that shows first is the one kept.
    */
    void prepare (juce::DocumentWindow& window, const juce::PropertySet* stored);

    /** The top-left corner of the window's frame (the window's own while it has no frame). */
    juce::Point<int> of (const juce::Component& window);

    /** Stores the place as JUCE's wrapper reads it. */
    void store (juce::Point<int> place, juce::PropertySet& stored);
}
