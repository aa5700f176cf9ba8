/*
 * Converts between frequency and x position on a linear or log2 axis, and between level and y
 * position in a lane, using the struct's fields.
 */
#include "ui/views/FrequencyAxis.h"

#include <juce_core/juce_core.h>

#include <cmath>

float FrequencyAxis::positionForFrequency (float frequencyHz, float width) const noexcept
{
    if (frequencyHz <= 0.0f)
        return 0.0f;

    if (scale == linear)
    {
        const auto span = maxHz - minHz;
        return span > 0.0f ? (frequencyHz - minHz) / span * width : 0.0f;
    }

    // Worked example with the defaults: 200 Hz gives log2 (10) ≈ 3.32, and 3.32 / 9.97 is one
    // third of width; frequencies below minHz map to negative x.
    return log2Span != 0.0f ? std::log2 (frequencyHz / minHz) / log2Span * width : 0.0f;
}

float FrequencyAxis::frequencyForPosition (float x, float width) const noexcept
{
    if (width <= 0.0f)
        return minHz;

    const auto proportion = x / width;
    const auto frequency = scale == linear ? minHz + proportion * (maxHz - minHz)
                                           : minHz * std::exp2 (proportion * log2Span);

    return juce::jlimit (minHz, maxHz, frequency);
}

float FrequencyAxis::positionForLevel (float db, float laneTop, float laneHeight) const noexcept
{
    const auto range = maxDb - minDb;
    return range != 0.0f ? laneTop + (1.0f - (db - minDb) / range) * laneHeight : laneTop;
}
