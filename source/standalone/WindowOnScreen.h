#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps a window, its frame (the title bar a window manager draws) included, on the work area
    of the display it is on, when the program sizes it: at its first show and whenever the
    program gives it a size of its own (a UI scale change, a restore).

    roomFor tells how large a window's content may become. A watched window is placed after it
    appears, and again after each size the program gives it, until it has been seen whole on the
    work area with its frame known: a window manager reports the frame only once it has framed
    the window, may place a window of its own accord meanwhile, and JUCE places a window by its
    content alone. A window larger than the work area first asks its content to shrink
    (fitContent), then lies at the area's top left. Once placed, the window manager's word wins:
    a window it maximizes, makes full screen or resizes, or that the user moves, stays as it is
    (its content is laid out at that size), so no resize ever feeds back into another.
    Message thread only.
*/
class WindowOnScreen : private juce::ComponentListener
{
public:
    explicit WindowOnScreen (std::function<void()> fitContent);
    ~WindowOnScreen() override;

    /** The size the content may take on the work area of its window's display (the primary
        display's while it has no window of its own): the work area less the window's frame and
        whatever the window holds beside the content. Empty when there is no display.
    */
    static juce::Rectangle<int> roomFor (const juce::Component& content);

    /** Watches the top-level window (null: none), and places it at once. */
    void watch (juce::Component* window);

    /** The program has given the watched window a size of its own: it is placed again. */
    void programSized();

    /** Places the watched window again unless it has been placed (call it from a timer). */
    void placeUntilPlaced();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void place();

    std::function<void()> fitContent;
    juce::Component::SafePointer<juce::Component> window;
    bool placed = false;
    bool placing = false;
};
