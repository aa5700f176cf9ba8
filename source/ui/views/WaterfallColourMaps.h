#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The waterfall's four colour maps, from silence (0) to full level (1).

    0 "JET" (black through blue, cyan, green, yellow and red to white), 1 "FIRE" (black through
    purple and orange to pale yellow), 2 "VIRID" (violet through teal and green to yellow) and
    3 "MONO" (black to white). Each map is a list of stops between which the colour is
    interpolated linearly; a table of 256 colours holds it for drawing.
*/
namespace WaterfallColourMaps
{
    constexpr int numSchemes = 4;
    constexpr int tableSize = 256;

    using Table = std::array<juce::Colour, tableSize>;

    /** The opaque colour of a scheme at v (kept within 0 .. 1); schemes outside 0 .. 3 read as 0. */
    juce::Colour colourAt (int scheme, float v) noexcept;

    /** Entry i holds colourAt (scheme, i / 255). */
    Table buildTable (int scheme) noexcept;

    /** The table entry of a normalised level: trunc (value x 255 + 0.5), kept within 0 .. 255. */
    int indexFor (float value) noexcept;
}
