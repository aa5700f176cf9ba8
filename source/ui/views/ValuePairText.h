#pragma once

#include <juce_graphics/juce_graphics.h>

/** A number and its unit side by side, centred together as a pair in an area (the readouts of
    the loudness panel). Widths are the texts' widths rounded up.
*/
namespace ValuePairText
{
    struct Part
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
    };

    struct Placement
    {
        juce::Rectangle<int> value, unit;
    };

    /** Where the two texts go: both over the area's full height, the unit `gap` right of the value. */
    Placement place (juce::Rectangle<int> area, const Part& value, const Part& unit, int gap);

    /** Draws both texts left-aligned and vertically centred in their places. */
    void draw (juce::Graphics&, juce::Rectangle<int> area, const Part& value, const Part& unit, int gap);
}
