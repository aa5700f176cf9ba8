#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** The "CRT" look that a view can be painted with: green phosphor tint, raised contrast,
    vignette, darker odd scan lines and a little flicker.

    Message thread only. The contrast table is built once; the column vignette is resized only
    when the image width changes.
*/
class CrtEffect
{
public:
    /** Applies the effect to an ARGB image in place; a strength of 1 is the full effect,
        anything between 0 and 1 blends towards it. Alpha is left alone. An image made at a pixel
        scale above 1 gives its scan lines that many rows, so they keep their size on screen.
    */
    void apply (juce::Image& image, float strength, float pixelScale = 1.0f);

    /** Starts the flicker cycle afresh. */
    void restart() noexcept { frameCounter = 0; }

    int getFrameCount() const noexcept { return frameCounter; }

private:
    void prepareTables (int width, float halfWidth, float norm);

    template <bool fullStrength>
    void tintRows (const juce::Image::BitmapData& pixels, float flicker, float halfHeight, float norm, float a,
                   float rowsPerLine) const;

    std::vector<float> vignetteColumns;
    std::array<float, 256> contrastTable {};
    bool tableReady = false;
    juce::Random noise;
    int frameCounter = 0;
};
