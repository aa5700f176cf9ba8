/*
 * Turns a normalised level into a colour by linear interpolation between the fixed stops of one of
 * four maps, and caches 256 such colours in a table for drawing. buildTable samples colourAt at i
 * / 255, and indexFor maps a level back to the nearest entry, so a table lookup matches colourAt
 * at those steps.
 */
#include "ui/views/WaterfallColourMaps.h"

#include <cmath>

namespace
{
    struct Stop
    {
        float position;
        juce::uint8 red, green, blue;
    };

    constexpr Stop jet[] { { 0.0f, 0, 0, 0 }, { 0.15f, 0, 0, 160 }, { 0.35f, 0, 190, 200 }, { 0.55f, 0, 200, 40 },
                           { 0.75f, 235, 220, 0 }, { 0.9f, 235, 40, 0 }, { 1.0f, 255, 255, 255 } };

    constexpr Stop fire[] { { 0.0f, 0, 0, 4 }, { 0.2f, 40, 11, 84 }, { 0.4f, 101, 21, 110 }, { 0.6f, 159, 42, 99 },
                            { 0.75f, 212, 72, 66 }, { 0.88f, 245, 130, 32 }, { 0.96f, 250, 187, 74 },
                            { 1.0f, 252, 255, 164 } };

    constexpr Stop virid[] { { 0.0f, 68, 1, 84 }, { 0.25f, 59, 82, 139 }, { 0.5f, 33, 145, 140 },
                             { 0.75f, 94, 201, 98 }, { 1.0f, 253, 231, 37 } };

    constexpr Stop mono[] { { 0.0f, 0, 0, 0 }, { 1.0f, 255, 255, 255 } };

    template <size_t numStops>
    juce::Colour interpolate (const Stop (&stops)[numStops], float v) noexcept
    {
        v = juce::jlimit (0.0f, 1.0f, v);

        for (size_t k = 1; k < numStops; ++k)
        {
            const auto& lower = stops[k - 1];
            const auto& upper = stops[k];

            // Skips segments that end below v; the first segment whose upper stop reaches v
            // interpolates it, so a v exactly on a stop gets fraction 1 and that stop's colour
            // from the segment below.
            if (v > upper.position)
                continue;

            const float span = upper.position - lower.position;
            // A segment of zero width takes its lower stop's colour instead of dividing by zero.
            const float fraction = span > 0.0f ? (v - lower.position) / span : 0.0f;
            const auto channel = [fraction] (juce::uint8 from, juce::uint8 to)
            {
                const auto value = std::lroundf ((float) from + ((float) to - (float) from) * fraction);
                return (juce::uint8) juce::jlimit (0L, 255L, value);
            };

            return juce::Colour (channel (lower.red, upper.red), channel (lower.green, upper.green),
                                 channel (lower.blue, upper.blue));
        }

        const auto& last = stops[numStops - 1];
        return juce::Colour (last.red, last.green, last.blue);
    }
}

namespace WaterfallColourMaps
{

juce::Colour colourAt (int scheme, float v) noexcept
{
    switch (scheme)
    {
        case 1:  return interpolate (fire, v);
        case 2:  return interpolate (virid, v);
        case 3:  return interpolate (mono, v);
        default: return interpolate (jet, v);
    }
}

Table buildTable (int scheme) noexcept
{
    Table table;

    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = colourAt (scheme, (float) i / 255.0f);

    return table;
}

int indexFor (float value) noexcept
{
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128; a level below 0 or above 1 clamps to entry 0
    // or 255.
    return juce::jlimit (0, tableSize - 1, (int) (value * 255.0f + 0.5f));
}

} // namespace WaterfallColourMaps
