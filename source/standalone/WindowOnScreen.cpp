#include "standalone/WindowOnScreen.h"

#include "standalone/Monitors.h"
#include "standalone/WindowFrame.h"
#include "standalone/WindowSizeHints.h"

namespace
{
    /** The monitor the window lies on (the primary one while it has no window of its own); empty
        when there is none.
    */
    juce::Rectangle<int> monitorFor (const juce::Component& window)
    {
        const auto monitors = Monitors::all();

        if (monitors.empty())
            return {};

        return window.isOnDesktop() ? Monitors::holding (monitors, window.getScreenBounds()) : monitors.front();
    }

    juce::Point<int> sizeOf (const juce::Component& component)
    {
        return { component.getWidth(), component.getHeight() };
    }

    /** Moves asked for one size the program gave: onto the area, and once more where a window
        manager took the first as no move at all (see place()).
    */
    constexpr int maxMovesAsked = 3;
}

WindowOnScreen::WindowOnScreen (juce::Component& contentToFit, std::function<void()> fitContentToUse)
    : content (contentToFit), fitContent (std::move (fitContentToUse))
{
}

WindowOnScreen::~WindowOnScreen()
{
    watch (nullptr);
}

juce::Rectangle<int> WindowOnScreen::roomFor (const juce::Component& content)
{
    const auto* window = content.getTopLevelComponent();
    const auto monitor = monitorFor (*window);

    if (monitor.isEmpty())
        return {};

    const auto area = WindowFrame::of (*window).value_or (juce::BorderSize<int>()).subtractedFrom (monitor);
    return { juce::jmax (0, area.getWidth() - (window->getWidth() - content.getWidth())),
             juce::jmax (0, area.getHeight() - (window->getHeight() - content.getHeight())) };
}

void WindowOnScreen::watch (juce::ResizableWindow* windowToWatch)
{
    if (window != nullptr)
        window->removeComponentListener (this);

    window = windowToWatch;

    if (window != nullptr)
    {
        window->addComponentListener (this);
        programSized();
    }
}

void WindowOnScreen::setContentLimits (juce::Point<int> smallestSize, juce::Point<int> largestSize)
{
    smallest = smallestSize;
    largest = largestSize;
    passLimitsOn();
}

void WindowOnScreen::placeUntilPlaced()
{
    // Judged only once the window has held still since the last look. Right after the program
    // asks for a size or place, JUCE reports the geometry the window had before for as long as
    // the window manager takes to answer; a fit or move made from that would undo the request
    // (the old place sent along with a new size), and an old size would pass for one the window
    // manager gave.
    const auto still = ! movedSinceLook;
    movedSinceLook = false;

    if (! placed && still)
        place();

    if (window != nullptr && ! largest.isOrigin())
        WindowSizeHints::keepLimits (*window);
}

void WindowOnScreen::programSized()
{
    if (window == nullptr)
        return;

    sizeGiven = sizeOf (*window);
    fitted = false;
    placed = false;
    movesAsked = 0;
    movedSinceLook = true;
    passLimitsOn();
}

void WindowOnScreen::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Every size before the first show is the program's.
    if (window != nullptr && ! window->isShowing())
        sizeGiven = sizeOf (*window);

    movedSinceLook = true;
    passLimitsOn();
}

void WindowOnScreen::passLimitsOn()
{
    auto* constrainer = window != nullptr ? window->getConstrainer() : nullptr;

    if (constrainer == nullptr || largest.isOrigin())
        return;

    // What the window holds beside the content lies above and left of it (the wrapper's
    // muted-input bar), whatever size the content has. JUCE writes the window's constrainer into
    // its size hints at each configure event, less the frame it knows: the frame is counted in,
    // so the hints are the window's own.
    const auto frame = WindowFrame::of (*window).value_or (juce::BorderSize<int>());
    const auto beside = window->getLocalPoint (&content, juce::Point<int>())
                      + juce::Point<int> { frame.getLeftAndRight(), frame.getTopAndBottom() };
    const auto least = smallest + beside;
    const auto most = largest + beside;

    if (constrainer->getMinimumWidth() != least.x || constrainer->getMinimumHeight() != least.y
        || constrainer->getMaximumWidth() != most.x || constrainer->getMaximumHeight() != most.y)
        constrainer->setSizeLimits (least.x, least.y, most.x, most.y);

    // Also after a move or size the program asked for, which leaves JUCE's hints without them.
    WindowSizeHints::keepLimits (*window);
}

void WindowOnScreen::place()
{
    if (window == nullptr || placing || ! window->isOnDesktop() || ! window->isShowing())
        return;

    // A size the window manager gave is its word: the window stays as it is.
    if (sizeOf (*window) != sizeGiven)
    {
        placed = true;
        return;
    }

    const juce::ScopedValueSetter<bool> guard (placing, true);
    const auto area = monitorFor (*window);

    if (area.isEmpty())
        return;

    const auto frame = WindowFrame::of (*window);
    const auto border = frame.value_or (juce::BorderSize<int>());
    const auto outerBounds = [&] { return border.addedTo (window->getBounds()); };

    // Fitted once, when the frame is known: the program's size, frame and all, on the area.
    if (frame.has_value() && ! fitted)
    {
        if ((outerBounds().getWidth() > area.getWidth() || outerBounds().getHeight() > area.getHeight()) && fitContent)
            fitContent();

        if (window == nullptr)
            return;

        fitted = true;
        sizeGiven = sizeOf (*window);
    }

    const auto outer = outerBounds();
    const auto inside = outer.constrainedWithin (area);

    if (inside.getPosition() != outer.getPosition() && movesAsked < maxMovesAsked)
    {
        ++movesAsked;
        WindowFrame::moveTo (*window, inside.getPosition(), border);
        return;
    }

    // Placed once the frame is known: from now on the window manager's word wins.
    placed = frame.has_value();
}
