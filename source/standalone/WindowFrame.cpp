#include "standalone/WindowFrame.h"

std::optional<juce::BorderSize<int>> WindowFrame::of (const juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return std::nullopt;
}
