#include "standalone/WindowFrame.h"

std::optional<juce::BorderSize<int>> WindowFrame::of (const juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return std::nullopt;
}

void WindowFrame::moveTo (juce::Component& window, juce::Point<int> frameCorner, const juce::BorderSize<int>& frame)
{
    const auto nudge = frameCorner == window.getPosition() ? 1 : 0;
    window.setTopLeftPosition (frameCorner + juce::Point<int> { frame.getLeft(), frame.getTop() + nudge });
}
