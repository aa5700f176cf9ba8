#include "standalone/WindowPlace.h"

#include "standalone/Monitors.h"
#include "standalone/WindowFrame.h"

namespace
{
    const juce::String xKey { "windowX" }, yKey { "windowY" };

    constexpr int lookEveryMs = 50, maxLooks = 100, maxPlaceMoves = 5;

    /** Farther than any desktop reaches: a stored place beyond is taken as there. */
    constexpr int farthest = 1 << 20;

    std::optional<juce::Point<int>> storedCorner (const juce::PropertySet* stored)
    {
        if (stored == nullptr || ! stored->containsKey (xKey) || ! stored->containsKey (yKey))
            return std::nullopt;

        return juce::Point<int> { juce::jlimit (-farthest, farthest, stored->getIntValue (xKey)),
                                  juce::jlimit (-farthest, farthest, stored->getIntValue (yKey)) };
    }

    /** Where a window's outer bounds (its frame's) go to lie whole on the monitor they lie on most. */
    juce::Point<int> onItsMonitor (juce::Rectangle<int> outer)
    {
        const auto monitor = Monitors::holding (Monitors::all(), outer);
        return monitor.isEmpty() ? outer.getPosition() : outer.constrainedWithin (monitor).getPosition();
    }
}

WindowPlace::WindowPlace (juce::DocumentWindow& windowToPlace, const juce::PropertySet* stored)
    : window (&windowToPlace)
{
    const auto* content = windowToPlace.getContentComponent();
    const auto contentSize = content != nullptr ? content->getBounds() : juce::Rectangle<int>();
    const auto wasOnDesktop = windowToPlace.isOnDesktop();

    windowToPlace.removeFromDesktop();
    windowToPlace.setUsingNativeTitleBar (true);
    windowToPlace.setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);

    if (! contentSize.isEmpty())
        windowToPlace.setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());

    // Placed here rather than where JUCE's wrapper put it: the wrapper keeps a window on the
    // monitors JUCE lists, which may lack the one the window was closed on.
    frameWanted = storedCorner (stored);

    if (frameWanted.has_value())
        windowToPlace.setTopLeftPosition (onItsMonitor (windowToPlace.getBounds().withPosition (*frameWanted)));
    else if (const auto monitors = Monitors::all(); ! monitors.empty())
        windowToPlace.setCentrePosition (monitors.front().getCentre());

    if (wasOnDesktop)
        windowToPlace.addToDesktop();

    if (frameWanted.has_value())
        startTimer (lookEveryMs);
}

WindowPlace::~WindowPlace()
{
    stopTimer();
}

void WindowPlace::timerCallback()
{
    if (window == nullptr)
        return stopTimer();

    const auto frame = WindowFrame::of (*window);

    if (! frame.has_value() || ! window->isShowing())
        return;

    // Looked at for a while once framed, while moves are left: a window manager may still be
    // placing it, and a window asked to move takes its new place only when the window manager
    // has moved it.
    if (++looks > maxLooks || movesAsked == maxPlaceMoves)
        return stopTimer();

    // Moved again only once the window has held still since the last look: right after a move
    // is asked, the window manager may still report places from before it, and a move asked for
    // each of those would spend the moves on places the window has already left.
    const auto corner = cornerOf (window->getPosition());
    const auto still = corner == lastCorner;
    lastCorner = corner;

    if (! still)
        return;

    const auto wanted = cornerWanted();

    if (corner == wanted)
        return;

    ++movesAsked;
    WindowFrame::moveTo (*window, wanted, *frame);
}

juce::Point<int> WindowPlace::frameCorner() const
{
    if (window == nullptr)
        return {};

    // While it is being placed, the window may lie where the place asked is not reached yet.
    if (isTimerRunning())
        return cornerWanted();

    return cornerOf (WindowFrame::placeOnServer (*window).value_or (window->getPosition()));
}

juce::Point<int> WindowPlace::cornerWanted() const
{
    // The frame whole on the monitor it is wanted on (where a window the window manager
    // maximized lies already).
    const auto frame = WindowFrame::of (*window).value_or (juce::BorderSize<int>());
    return onItsMonitor (frame.addedTo (window->getBounds()).withPosition (frameWanted.value_or (juce::Point<int>())));
}

juce::Point<int> WindowPlace::cornerOf (juce::Point<int> windowPlace) const
{
    const auto frame = WindowFrame::of (*window).value_or (juce::BorderSize<int>());
    return windowPlace - juce::Point<int> { frame.getLeft(), frame.getTop() };
}

void WindowPlace::store (juce::Point<int> frameCorner, juce::PropertySet& stored)
{
    stored.setValue (xKey, frameCorner.x);
    stored.setValue (yKey, frameCorner.y);
}
