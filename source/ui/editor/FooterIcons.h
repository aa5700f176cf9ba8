#pragma once

#include <juce_core/juce_core.h>

/** The footer's icons: short SVG texts drawn in black, which the pills recolour. */
namespace FooterIcons
{
    extern const juce::String spectrum, scope, waterfall;        // the three views
    extern const juce::String midSide, leftRight, transient, mono; // the four channel modes
    extern const juce::String speaker, mutedSpeaker, freeze, lock, download, folder, crosshair, dot;

    /** The icon of a view (0 Spectrum, 1 Oscilloscope, 2 Waterfall). */
    const juce::String& forView (int viewMode);

    /** The icon of a channel mode (0 M/S, 1 L/R, 2 transient, 3 mono). */
    const juce::String& forChannelMode (int channelMode);
}
