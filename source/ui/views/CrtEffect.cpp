/*
 * Recolours an ARGB image in place into a green, vignetted, scan-lined and flickering frame. apply
 * clamps the strength, advances the frame counter and works out one flicker gain for the frame,
 * then has prepareTables refresh the lookup tables before tintRows rewrites each pixel's blue,
 * green and red bytes. The full-strength path is chosen at compile time so the blend arithmetic is
 * skipped when strength reaches 1.
 */
#include "ui/views/CrtEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float vignetteDepth = 0.55f;
    constexpr float oddRowGain = 0.9f;

    inline juce::uint8 toByte (float value) noexcept
    {
        return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, value));
    }
}

void CrtEffect::prepareTables (int width, float halfWidth, float norm)
{
    if (! tableReady)
    {
        for (size_t i = 0; i < contrastTable.size(); ++i)
        {
            // Stretches each input level by 1.45 around mid-grey, then clamps: level 255 gives
            // 1.225, kept at 1, stored as 331.5, so toByte clamps the brightest results.
            const float level = (static_cast<float> (i) / 255.0f - 0.5f) * 1.45f + 0.5f;
            contrastTable[i] = juce::jlimit (0.0f, 1.0f, level) * 1.3f * 255.0f;
        }

        tableReady = true;
    }

    if (static_cast<int> (vignetteColumns.size()) != width)
        vignetteColumns.resize (static_cast<size_t> (width));

    // Rebuilt on every call even when the width is unchanged, because norm also depends on the
    // height.
    for (int x = 0; x < width; ++x)
    {
        const float dx = static_cast<float> (x) - halfWidth;
        vignetteColumns[static_cast<size_t> (x)] = dx * dx * vignetteDepth * norm;
    }
}

template <bool fullStrength>
void CrtEffect::tintRows (const juce::Image::BitmapData& pixels, float flicker, float halfHeight, float norm, float a,
                          float rowsPerLine) const
{
    for (int y = 0; y < pixels.height; ++y)
    {
        const float dy = static_cast<float> (y) - halfHeight;
        // With the column term, a corner reaches dx² + dy² = 1 / norm, so its vignette drops to 1
        // - 0.55 = 0.45.
        const float vignette = 1.0f - dy * dy * vignetteDepth * norm;
        const bool oddLine = (static_cast<int> (static_cast<float> (y) / rowsPerLine) & 1) != 0;
        const float gain = oddLine ? flicker * oddRowGain : flicker;
        auto* pixel = pixels.getLinePointer (y);

        for (int x = 0; x < pixels.width; ++x, pixel += pixels.pixelStride)
        {
            // ARGB images are stored B, G, R, A in memory on little-endian machines.
            const float blue = pixel[0], green = pixel[1], red = pixel[2];
            const int luma = std::min (255, static_cast<int> (0.299f * red + 0.587f * green + 0.114f * blue));
            const float t = (vignette - vignetteColumns[static_cast<size_t> (x)]) * gain * contrastTable[static_cast<size_t> (luma)];

            if constexpr (fullStrength)
            {
                // At full strength the original colour is discarded; only its luma survives as a
                // green-weighted tint.
                pixel[0] = toByte (0.45f * t);
                pixel[1] = toByte (t);
                pixel[2] = toByte (0.3f * t);
            }
            else
            {
                pixel[0] = toByte (blue + (0.45f * t - blue) * a);
                pixel[1] = toByte (green + (t - green) * a);
                pixel[2] = toByte (red + (0.3f * t - red) * a);
            }
        }
    }
}

void CrtEffect::apply (juce::Image& image, float strength, float pixelScale)
{
    const float a = juce::jlimit (0.0f, 1.0f, strength);
    const int width = image.getWidth();
    const int height = image.getHeight();

    if (a <= 0.0f || width <= 0 || height <= 0 || ! image.isARGB())
        return;

    // The sine term repeats about every 11.4 frames and, at strength 1, darkens by up to 13%, on
    // top of up to 8% random.
    const int k = ++frameCounter;
    const float r = noise.nextFloat();
    const float flicker = (1.0f - a * 0.08f * r)
                        * (1.0f - a * 0.13f * (std::sin (static_cast<float> (k) * 0.55f) * 0.5f + 0.5f));

    const float halfHeight = static_cast<float> (height) * 0.5f;
    const float halfWidth = static_cast<float> (width) * 0.5f;
    const float norm = 1.0f / (halfHeight * halfHeight + halfWidth * halfWidth);

    prepareTables (width, halfWidth, norm);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    const float rowsPerLine = std::max (1.0f, pixelScale);

    if (a >= 1.0f)
        tintRows<true> (pixels, flicker, halfHeight, norm, a, rowsPerLine);
    else
        tintRows<false> (pixels, flicker, halfHeight, norm, a, rowsPerLine);
}
