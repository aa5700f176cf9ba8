#pragma once

#include "ui/views/WaterfallColourMaps.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The waterfall's picture: a ring of rows, one row per spectrum, newest at the top.

    The picture has one row and one column per logical plot pixel, and keeps beside every one the
    normalised level (0 .. 1) it shows, -1 where nothing was drawn, so that a new colour map can
    recolour it without recomputing any spectrum. Its pixels live in an image at the display's
    scale (each logical pixel a block of device pixels), so that painting is a plain copy at any
    scale. Adding a row moves the ring's write position up one row and colours only that row;
    drawing takes the ring in two pieces, so the picture scrolls without copying pixels.
*/
class WaterfallPicture
{
public:
    WaterfallPicture() = default;

    /** Makes a new empty picture of the logical size (nothing when both sides are unchanged); a
        side of 0 or less releases it. Returns whether the picture was remade.
    */
    bool setSize (int width, int height, juce::Colour background);

    /** Remakes the image at a new device scale from the stored values (nothing when the scale is
        within 1 % of the current one or not above 0).
    */
    void setDeviceScale (float scale, const WaterfallColourMaps::Table& colours, juce::Colour background);

    /** Every pixel becomes the background and every stored value -1; the next row is the top one. */
    void clear (juce::Colour background);

    /** Moves the ring up one row and draws levels (one per column, in dB) into it, normalised to
        minDb .. maxDb and multiplied by brightness. Levels that are not finite read as 0; nothing
        happens unless levels holds exactly one value per column. A row equal to every row the
        picture holds (silence that has filled it) would change nothing: the ring stays as it is.
        Returns whether the picture changed.
    */
    bool addRow (const std::vector<float>& levels, float minDb, float maxDb, float brightness,
                 const WaterfallColourMaps::Table& colours);

    /** Repaints every pixel from its stored value through the table; empty ones become the background. */
    void recolour (const WaterfallColourMaps::Table& colours, juce::Colour background);

    /** Draws the ring with its newest row at the logical position (x, y), one logical pixel per
        unit; on a context of the picture's device scale every device pixel is copied as it is.
    */
    void draw (juce::Graphics& g, int x, int y) const;

    bool isEmpty() const noexcept               { return ! image.isValid(); }
    int getWidth() const noexcept               { return storedWidth; }
    int getHeight() const noexcept              { return storedHeight; }
    int getWriteRow() const noexcept            { return writeRow; }
    float getDeviceScale() const noexcept       { return deviceScale; }

    /** The pixels at the device scale; at scale 1 one pixel per logical pixel, ring order. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The stored value of the pixel that is drawn `age` rows below the top (age 0 is the newest row). */
    float getValue (int x, int age) const noexcept;

private:
    bool storageMatches() const noexcept;
    void makeImage();
    void paintRow (int row, const WaterfallColourMaps::Table& colours, juce::Colour background);

    juce::Image image;
    std::vector<float> storedValues;
    int storedWidth = 0, storedHeight = 0;
    int writeRow = 0;

    float deviceScale = 1.0f;
    std::vector<int> columnOfDeviceColumn;  // logical column shown by each device column
    std::vector<int> firstDeviceRow;        // device row where each logical row starts, and the end
    std::vector<juce::Colour> rowColours;   // one logical row's colours
    std::vector<float> newRow;              // the stored values of the row being added
    int rowsLikeNewest = 0;                 // the newest rows that hold the newest row's values

    JUCE_DECLARE_NON_COPYABLE (WaterfallPicture)
};
