#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The standalone window's dealings with its window manager: the content's size limits go into
    the window's size hints, and the window, its frame (the title bar a window manager draws)
    included, lies on its monitor (see Monitors) when the program sizes it.

    roomFor tells how large a window's content may become. The program fits the window to the
    monitor only for a size it gave itself (its first show, a UI scale change, a restore): once
    the window manager's frame is known, a window larger than the area asks its content to shrink
    (fitContent), once, and is moved onto the area, once. A size the window manager gives
    (maximized, full screen, resized by it or at the first show) is never fitted and the window
    never moved for it: its content is laid out at that size, so no size ever feeds back into
    another, and placing never waits for a size the window manager will not give.
    Message thread only.
*/
class WindowOnScreen : private juce::ComponentListener
{
public:
    WindowOnScreen (juce::Component& content, std::function<void()> fitContent);
    ~WindowOnScreen() override;

    /** The size the content may take on its window's monitor (the primary monitor while it has
        no window of its own): the monitor less the window's frame and whatever the window holds
        beside the content. Empty when there is no monitor.
    */
    static juce::Rectangle<int> roomFor (const juce::Component& content);

    /** Watches the top-level window (null: none), to place it as the program sized it. */
    void watch (juce::ResizableWindow* window);

    /** The smallest and largest sizes the content can be laid out at: the watched window's size
        hints carry them, with what the window adds beside the content.
    */
    void setContentLimits (juce::Point<int> smallest, juce::Point<int> largest);

    /** The program has given the watched window a size of its own: it is fitted and placed again. */
    void programSized();

    /** Fits and places the watched window unless it has been placed, once it has held still
        since the last call, and puts the content's limits back into its size hints where JUCE
        left them out (call it from a timer, a few times a second).
    */
    void placeUntilPlaced();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void place();
    void passLimitsOn();

    juce::Component& content;
    std::function<void()> fitContent;
    juce::Component::SafePointer<juce::ResizableWindow> window;
    juce::Point<int> smallest, largest;
    juce::Point<int> sizeGiven;
    int movesAsked = 0;
    bool fitted = false;
    bool placed = false;
    bool placing = false;
    bool movedSinceLook = true;
};
