#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Vertical colour ramps (a colour at the top fading to transparent at the bottom) kept as images
    of the plot's pixel size, so that a ramp fill is an image copy clipped to the curve instead of
    a gradient computed pixel by pixel on every frame.

    Holds the ramps of the last two colours asked for: the primary and secondary curve fill in turn
    without rebuilding each other's ramp.
*/
class FillRampCache
{
public:
    /** The ramp of topColour over width x height pixels (each at least 1). */
    const juce::Image& get (juce::Colour topColour, int width, int height);

private:
    struct Entry
    {
        juce::Colour colour;
        juce::Image image;
    };

    std::array<Entry, 2> entries;
    size_t nextToReplace = 0;
};
