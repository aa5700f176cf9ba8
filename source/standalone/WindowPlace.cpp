#include "standalone/WindowPlace.h"

namespace
{
    const juce::Identifier xKey { "windowX" }, yKey { "windowY" };
}

void WindowPlace::prepare (juce::DocumentWindow& window, const juce::PropertySet* stored)
{
    const auto* content = window.getContentComponent();
    const auto contentSize = content != nullptr ? content->getBounds() : juce::Rectangle<int>();
    const auto wasOnDesktop = window.isOnDesktop();

    window.removeFromDesktop();
    window.setUsingNativeTitleBar (true);
    window.setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);

    if (! contentSize.isEmpty())
        window.setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());

    const auto hasPlace = stored != nullptr && stored->containsKey (xKey.toString()) && stored->containsKey (yKey.toString());

    if (! hasPlace)
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            window.setCentrePosition (display->userArea.getCentre());

    if (wasOnDesktop)
        window.addToDesktop();
}

juce::Point<int> WindowPlace::of (const juce::Component& window)
{
    if (const auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return window.getPosition() - juce::Point<int> { frame->getLeft(), frame->getTop() };

    return window.getPosition();
}

void WindowPlace::store (juce::Point<int> place, juce::PropertySet& stored)
{
    stored.setValue (xKey.toString(), place.x);
    stored.setValue (yKey.toString(), place.y);
}
