#pragma once

#include <juce_graphics/juce_graphics.h>

/** Blends one colour over a row of adjacent pixels, each pixel ending exactly as JUCE's own
    `blend` of that colour would leave it.

    The area under a spectrum curve is mostly long runs of whole pixels in one colour a row. On
    x86_64 a run goes sixteen pixels at a time through SSE2, whose 16-bit lanes take JUCE's
    per-channel arithmetic (min (255, colour + dest x (256 - alpha) / 256), the division a shift)
    unchanged; the run's last pixels, and every pixel elsewhere, take the scalar blend.
*/
namespace ColourRun
{
    /** Blends the premultiplied colour over count pixels from the first on; 3-byte RGB or 4-byte ARGB. */
    template <typename Pixel>
    void blend (Pixel* first, int count, juce::PixelARGB colour) noexcept;
}
