/*
 * Chooses the loudness panel's texts and colours from a reading, with -99.5 and below meaning no
 * value. Each colour test runs from the highest threshold down, so the first match wins.
 */
#include "ui/views/LoudnessReadout.h"

#include "ui/kit/ThemePalette.h"
#include "ui/views/NumberText.h"

namespace LoudnessReadout
{
    namespace
    {
        juce::Colour muted() { return juce::Colour (ThemePalette::textMuted); }
    }

    bool hasValue (float reading) noexcept
    {
        return reading > -99.5f;
    }

    juce::String format (float reading)
    {
        if (! hasValue (reading))
            return "--";

        return toFixedDecimals (reading, 1);
    }

    juce::Colour loudnessColour (float reading)
    {
        // Worked example: -5 LUFS fails the -1 test and passes the -8 one, so it is orange. Both
        // -30 and a reading with no value end up muted.
        if (! hasValue (reading))  return muted();
        if (reading >= -1.0f)      return juce::Colour (red);
        if (reading >= -8.0f)      return juce::Colour (orange);
        if (reading >= -23.0f)     return juce::Colour (green);
        return muted();
    }

    juce::Colour peakColour (float reading)
    {
        if (! hasValue (reading))  return muted();
        if (reading >= 0.0f)       return juce::Colour (red);
        if (reading >= -1.0f)      return juce::Colour (orange);
        return juce::Colour (green);
    }

    juce::Colour dynamicsColour (float reading)
    {
        if (! hasValue (reading))  return muted();
        // The scale is reversed here: a larger ratio is greener, so 5 LU reads orange and 3 LU
        // reads red.
        if (reading >= 8.0f)       return juce::Colour (green);
        if (reading >= 4.0f)       return juce::Colour (orange);
        return juce::Colour (red);
    }

    juce::Colour rangeColour (float reading)
    {
        return hasValue (reading) ? juce::Colour (ThemePalette::text) : muted();
    }
}
