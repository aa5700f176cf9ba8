#pragma once

#include <juce_core/juce_core.h>

/** The short labels of the channel modes, by mode: "M/S" (0), "L/R" (1), "TRN" (2), "L+R" (3). */
inline juce::StringArray channelModeLabels()
{
    return { "M/S", "L/R", "TRN", "L+R" };
}
