#pragma once

#include <juce_graphics/juce_graphics.h>

/** How the loudness panel writes and colours its readings. A reading of -99.5 or lower means
    that the meter has no value yet: it reads "--" in the muted colour.
*/
namespace LoudnessReadout
{
    /** Whether the reading holds a value (above -99.5). */
    bool hasValue (float reading) noexcept;

    /** "--" without a value, else the number with one decimal place; a value that rounds to
        zero reads "0.0", never "-0.0".
    */
    juce::String format (float reading);

    /** Short-term, integrated and the loudness maxima: red from -1, orange from -8, green from
        -23 LUFS, muted below.
    */
    juce::Colour loudnessColour (float reading);

    /** The sample-peak maximum: red from 0, orange from -1 dBFS, green below. */
    juce::Colour peakColour (float reading);

    /** The dynamics ratios: green from 8, orange from 4 LU, red below. */
    juce::Colour dynamicsColour (float reading);

    /** The loudness range: the text colour. */
    juce::Colour rangeColour (float reading);

    inline constexpr juce::uint32 red = 0xffcc4444;
    inline constexpr juce::uint32 orange = 0xffd9881f;
    inline constexpr juce::uint32 green = 0xff2ea862;
}
