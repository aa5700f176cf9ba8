#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace WindowFrame
{
    /** The frame (title bar and borders) a window manager draws round the window, as it reports
        it; none until it has framed the window.
    */
    std::optional<juce::BorderSize<int>> of (const juce::Component& window);
}
