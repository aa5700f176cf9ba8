#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps a window, its frame (the title bar a window manager draws) included, on the work area
    of the display it is on.

    roomFor tells how large a window's content may become. A watched window is moved onto the
    work area whenever it is resized, and after it appears until it has been seen whole on the
    work area with its frame known: a window manager reports the frame only once it has framed
    the window, and JUCE places a window by its content alone, so a stored position could leave
    the title bar or the bottom off the screen. Once placed, a window moved by the user stays
    where it is put. A window larger than the work area first asks its content to shrink
    (fitContent), then lies at the area's top left. Message thread only.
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
