#pragma once

#include <juce_core/juce_core.h>

/** The texts of the spectrum's hover readout. */
namespace HoverReadout
{
    /** "1.25 kHz" from 1 kHz up, else whole hertz, truncated ("440 Hz"). */
    juce::String frequencyText (float frequencyHz);

    /** One decimal: "-12.5 dB". */
    juce::String levelText (float db);

    /** The nearest note and its offset in cents: "A4", "A4 +23¢", "A4 -12¢"; empty below 8.18 Hz. */
    juce::String noteName (float frequencyHz);
}
