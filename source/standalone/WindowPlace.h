#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The standalone window's first show and its place between runs.

    The place stored is the top-left corner of the window's frame (the title bar a window manager
    draws), under the keys JUCE's wrapper reads ("windowX", "windowY"), so the window comes back
    where it was closed, on the monitor it was on while that monitor is there.

    Made before the window first shows: it takes the native title bar, offers minimise, maximise
    and close, keeps its content's size, and lies at its stored place, on the monitor that place
    lies on most (see Monitors), or, with none, centred on the primary monitor. JUCE maps
    a window whose native title bar or buttons change while it is on the desktop, and replaces it:
    the change is made off the desktop, so the native window that shows first is the one kept.
    Window managers differ in where a new window's frame goes for the place asked, and a loaded
    machine changes the order of what the program and the window manager do: for a while after
    the frame is known, the window is moved (a few times at most, each once it has held still) to
    put the frame at the stored place, whole on that monitor.
    Message thread only.
*/
class WindowPlace : private juce::Timer
{
public:
    WindowPlace (juce::DocumentWindow& window, const juce::PropertySet* stored);
    ~WindowPlace() override;

    /** The top-left corner of the window's frame, the place to store: while the window is being
        put at its stored place, that place; then where it lies, as the X server has it (the
        window's own corner while it has no frame).
    */
    juce::Point<int> frameCorner() const;

    /** Stores a place as JUCE's wrapper reads it. */
    static void store (juce::Point<int> frameCorner, juce::PropertySet& stored);

private:
    void timerCallback() override;

    /** The frame's corner for the window at that place. */
    juce::Point<int> cornerOf (juce::Point<int> windowPlace) const;

    /** Where the frame's corner is being put: the stored place, the frame whole on its monitor. */
    juce::Point<int> cornerWanted() const;

    juce::Component::SafePointer<juce::DocumentWindow> window;
    std::optional<juce::Point<int>> frameWanted, lastCorner;
    int looks = 0, movesAsked = 0;
};
