#include "standalone/WindowOnScreen.h"

#include <optional>

namespace
{
    /** The window's frame as its window manager reports it; none until it does. */
    std::optional<juce::BorderSize<int>> frameOf (const juce::Component& window)
    {
        if (auto* peer = window.getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                return *frame;

        return std::nullopt;
    }

    const juce::Displays::Display* displayFor (const juce::Component& window)
    {
        auto& displays = juce::Desktop::getInstance().getDisplays();

        if (window.isOnDesktop())
            return displays.getDisplayForRect (window.getScreenBounds());

        return displays.getPrimaryDisplay();
    }
}

WindowOnScreen::WindowOnScreen (std::function<void()> fitContentToUse)
    : fitContent (std::move (fitContentToUse))
{
}

WindowOnScreen::~WindowOnScreen()
{
    watch (nullptr);
}

juce::Rectangle<int> WindowOnScreen::roomFor (const juce::Component& content)
{
    const auto* window = content.getTopLevelComponent();
    const auto* display = displayFor (*window);

    if (display == nullptr)
        return {};

    const auto area = frameOf (*window).value_or (juce::BorderSize<int>()).subtractedFrom (display->userArea);
    return { juce::jmax (0, area.getWidth() - (window->getWidth() - content.getWidth())),
             juce::jmax (0, area.getHeight() - (window->getHeight() - content.getHeight())) };
}

void WindowOnScreen::watch (juce::Component* windowToWatch)
{
    if (window != nullptr)
        window->removeComponentListener (this);

    window = windowToWatch;
    placed = false;

    if (window != nullptr)
    {
        window->addComponentListener (this);
        place();
    }
}

void WindowOnScreen::placeUntilPlaced()
{
    if (! placed)
        place();
}

void WindowOnScreen::programSized()
{
    placed = false;
    place();
}

void WindowOnScreen::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (! placed)
        place();
}

void WindowOnScreen::place()
{
    if (window == nullptr || placing || ! window->isOnDesktop() || ! window->isShowing())
        return;

    const juce::ScopedValueSetter<bool> guard (placing, true);
    const auto* display = displayFor (*window);

    if (display == nullptr)
        return;

    const auto frame = frameOf (*window);
    const auto border = frame.value_or (juce::BorderSize<int>());
    const auto area = display->userArea;
    const auto outerBounds = [&] { return border.addedTo (window->getBounds()); };

    if (outerBounds().getWidth() > area.getWidth() || outerBounds().getHeight() > area.getHeight())
    {
        if (fitContent)
            fitContent();

        if (window == nullptr)
            return;
    }

    const auto outer = outerBounds();
    const auto inside = outer.constrainedWithin (area);

    if (inside.getPosition() != outer.getPosition())
    {
        // JUCE asks the window manager for the frame's place, and a window manager may take a
        // request for the place the window's content has now as no move at all (openbox does):
        // the window then first goes one pixel lower. Seen whole only once the window manager
        // has moved it.
        const auto nudge = inside.getPosition() == window->getPosition() ? 1 : 0;
        window->setTopLeftPosition (inside.getX() + border.getLeft(), inside.getY() + border.getTop() + nudge);
        return;
    }

    // Seen whole with its frame known: from now on the window manager's word wins.
    placed = frame.has_value() && area.contains (outer);
}
