#pragma once

#include "ui/views/WaterfallColourMaps.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The waterfall's picture: a ring of pixel rows, one row per spectrum, newest at the top.

    Adding a row moves the ring's write position up one row and colours only that row, so the
    picture scrolls without copying pixels; drawing takes the ring in two pieces. Beside every
    pixel the normalised level (0 .. 1) it shows is kept, -1 where nothing was drawn, so that a
    new colour map can recolour the picture without recomputing any spectrum.
*/
class WaterfallPicture
{
public:
    WaterfallPicture() = default;

    /** Makes a new empty picture of the size (nothing when both sides are unchanged); a side of
        0 or less releases it. Returns whether the picture was remade.
    */
    bool setSize (int width, int height, juce::Colour background);

    /** Every pixel becomes the background and every stored value -1; the next row is the top one. */
    void clear (juce::Colour background);

    /** Moves the ring up one row and draws levels (one per column, in dB) into it, normalised to
        minDb .. maxDb and multiplied by brightness. Levels that are not finite read as 0; nothing
        happens unless levels holds exactly one value per column.
    */
    void addRow (const std::vector<float>& levels, float minDb, float maxDb, float brightness,
                 const WaterfallColourMaps::Table& colours);

    /** Repaints every pixel from its stored value through the table; empty ones become the background. */
    void recolour (const WaterfallColourMaps::Table& colours, juce::Colour background);

    /** Draws the ring with its newest row at (x, y), one image pixel per unit. */
    void draw (juce::Graphics& g, int x, int y) const;

    bool isEmpty() const noexcept           { return ! image.isValid(); }
    int getWidth() const noexcept           { return storedWidth; }
    int getHeight() const noexcept          { return storedHeight; }
    int getWriteRow() const noexcept        { return writeRow; }
    const juce::Image& getImage() const noexcept { return image; }

    /** The stored value of the pixel that is drawn `age` rows below the top (age 0 is the newest row). */
    float getValue (int x, int age) const noexcept;

private:
    bool storageMatches() const noexcept;

    juce::Image image;
    std::vector<float> storedValues;
    int storedWidth = 0, storedHeight = 0;
    int writeRow = 0;

    JUCE_DECLARE_NON_COPYABLE (WaterfallPicture)
};
