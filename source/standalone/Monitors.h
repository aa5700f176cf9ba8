#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The monitors a window of the standalone program can lie on, as areas of the desktop in the
    coordinates JUCE gives windows, the primary monitor first.

    JUCE lists the monitors RandR reports outputs for. Some drivers and nested servers report one
    output while the desktop spans more monitors (Xinerama's heads): a window on another monitor
    would then count as off screen and be moved back onto the first. Where a head lies on none of
    JUCE's displays, the heads are the monitors.
    Message thread only.
*/
namespace Monitors
{
    /** The monitors now; empty when there is no display. */
    std::vector<juce::Rectangle<int>> all();

    /** The monitors, from JUCE's displays and the X server's heads (none where the server has no
        Xinerama): the displays, unless some head's centre lies on none of them.
    */
    std::vector<juce::Rectangle<int>> chosen (const std::vector<juce::Rectangle<int>>& displays,
                                              const std::vector<juce::Rectangle<int>>& heads);

    /** The monitor an area lies on most, or the one nearest to it where it lies on none; empty
        when there is no monitor.
    */
    juce::Rectangle<int> holding (const std::vector<juce::Rectangle<int>>& monitors, juce::Rectangle<int> area);
}
