#include "standalone/WindowPlace.h"

#include "standalone/WindowFrame.h"

namespace
{
    const juce::String xKey { "windowX" }, yKey { "windowY" };

    constexpr int lookEveryMs = 50, maxLooks = 100, maxPlaceMoves = 5;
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

    if (stored != nullptr && stored->containsKey (xKey) && stored->containsKey (yKey))
        frameWanted = windowToPlace.getPosition();
    else if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        windowToPlace.setCentrePosition (display->userArea.getCentre());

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

    // Looked at for a while once framed: a window manager may still be placing it, and a window
    // asked to move takes its new place only when the window manager has moved it.
    if (++looks > maxLooks)
        return stopTimer();

    // The frame whole on the work area of the display it is wanted on (where a window the window
    // manager maximized lies already).
    const auto outer = frame->addedTo (window->getBounds()).withPosition (*frameWanted);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer);
    const auto wanted = display != nullptr ? outer.constrainedWithin (display->userArea).getPosition() : *frameWanted;

    if (frameCorner() == wanted || movesAsked == maxPlaceMoves)
        return;

    ++movesAsked;
    WindowFrame::moveTo (*window, wanted, *frame);
}

juce::Point<int> WindowPlace::frameCorner() const
{
    if (window == nullptr)
        return {};

    const auto frame = WindowFrame::of (*window).value_or (juce::BorderSize<int>());
    return window->getPosition() - juce::Point<int> { frame.getLeft(), frame.getTop() };
}

void WindowPlace::store (juce::Point<int> frameCorner, juce::PropertySet& stored)
{
    stored.setValue (xKey, frameCorner.x);
    stored.setValue (yKey, frameCorner.y);
}
