/*
 * Checks the waterfall's four colour maps, scheme 0 to 3. buildTable gives one scheme's table,
 * read here at entries 0 to 255; colourAt maps a level to a colour; indexFor turns a level into a
 * table entry.
 */
#include "ui/views/WaterfallColourMaps.h"

#include <gtest/gtest.h>

namespace
{
    // One expected table entry: the scheme index, the entry, and its 8-bit red, green and blue.
    struct Expected
    {
        int scheme, entry;
        juce::uint8 red, green, blue;
    };
}

TEST (WaterfallColourMaps, EndAndMiddleEntriesOfEachMap)
{
    // Entry 128 stands for 128 / 255: 0.76 of the way from 0.35 to 0.55 in JET, 0.51 from 0.4 to
    // 0.6 in FIRE, 0.008 past the 0.5 stop in VIRID.
    const Expected cases[] {
        { 0, 0, 0, 0, 0 },       { 0, 128, 0, 198, 78 },    { 0, 255, 255, 255, 255 },
        { 1, 0, 0, 0, 4 },       { 1, 128, 131, 32, 104 },  { 1, 255, 252, 255, 164 },
        { 2, 0, 68, 1, 84 },     { 2, 128, 33, 145, 140 },  { 2, 255, 253, 231, 37 },
        { 3, 0, 0, 0, 0 },       { 3, 128, 128, 128, 128 }, { 3, 255, 255, 255, 255 },
    };

    for (const auto& c : cases)
    {
        const auto colour = WaterfallColourMaps::buildTable (c.scheme)[(size_t) c.entry];
        EXPECT_EQ (colour, juce::Colour (c.red, c.green, c.blue)) << "scheme " << c.scheme << ", entry " << c.entry
                                                                  << ": " << colour.toDisplayString (true);
    }
}

TEST (WaterfallColourMaps, StopsGiveTheirOwnColoursAndValuesOutsideTheRangeTheEnds)
{
    struct Case { int scheme; float v; juce::Colour expected; };

    // Levels outside 0..1 take the end colours: -0.5 gives JET's first colour and 7.0 gives
    // VIRID's last. Scheme 9 gives scheme 0's colour at 0.15.
    const Case cases[] {
        { 0, 0.15f, juce::Colour (0, 0, 160) },     { 0, 0.75f, juce::Colour (235, 220, 0) },
        { 1, 0.88f, juce::Colour (245, 130, 32) },  { 2, 0.25f, juce::Colour (59, 82, 139) },
        { 0, -0.5f, juce::Colour (0, 0, 0) },       { 2, 7.0f, juce::Colour (253, 231, 37) },
        { 9, 0.15f, juce::Colour (0, 0, 160) },     // an unknown scheme reads as JET
    };

    for (const auto& c : cases)
        EXPECT_EQ (WaterfallColourMaps::colourAt (c.scheme, c.v), c.expected) << "scheme " << c.scheme << " at " << c.v;
}

TEST (WaterfallColourMaps, LevelsRoundToTheNearestEntryWithinTheTable)
{
    EXPECT_EQ (WaterfallColourMaps::indexFor (0.0f), 0);
    // 0.49 / 255 and 0.51 / 255 lie on either side of half an entry, so the level is scaled by 255
    // and rounded rather than cut off.
    EXPECT_EQ (WaterfallColourMaps::indexFor (0.49f / 255.0f), 0);
    EXPECT_EQ (WaterfallColourMaps::indexFor (0.51f / 255.0f), 1);
    EXPECT_EQ (WaterfallColourMaps::indexFor (1.0f), 255);
    // Levels above 1 or below 0 are held to the last or the first entry.
    EXPECT_EQ (WaterfallColourMaps::indexFor (1.5f), 255);
    EXPECT_EQ (WaterfallColourMaps::indexFor (-0.5f), 0);
}
