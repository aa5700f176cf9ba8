/*
 * Blends one colour over a run of RGB or ARGB pixels. SSE2 handles whole blocks of sixteen pixels
 * and the per-pixel blend does the rest; without SSE2 the per-pixel loop does everything.
 */
#include "ui/views/ColourRun.h"

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

#include <array>

namespace
{
    static_assert (sizeof (juce::PixelRGB) == 3 && sizeof (juce::PixelARGB) == 4, "packed pixels expected");

   #if defined (__SSE2__)
    /** Sixteen pixels at a time: 48 bytes of RGB or 64 of ARGB, as 3 or 4 registers. Every byte
        of the destination, alpha included, is scaled by the same 256 - alpha; only the colour
        added repeats with the pixel size, so each register has its own copy of it.
    */
    template <typename Pixel>
    int blendSixteens (Pixel* first, int count, juce::PixelARGB colour) noexcept
    {
        constexpr int pixels = 16, registers = static_cast<int> (sizeof (Pixel));

        if (count < pixels)
            return 0;

        Pixel pixel;
        pixel.set (colour);
        std::array<Pixel, pixels> repeated;
        repeated.fill (pixel);
        const auto* const pattern = reinterpret_cast<const juce::uint8*> (repeated.data());

        __m128i added[registers];

        // Sixteen repeated pixels fill exactly sizeof(Pixel) registers of 16 bytes, so added[i]
        // lines up with register i of every block.
        for (int i = 0; i < registers; ++i)
            added[i] = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pattern + 16 * i));

        // Each destination byte becomes byte·(256 − alpha) >> 8 plus the colour's byte, saturating
        // at 255; with alpha 128, a byte of 200 drops to 100 before the add.
        const auto kept = _mm_set1_epi16 (static_cast<short> (256 - colour.getAlpha()));
        const auto zero = _mm_setzero_si128();
        auto* bytes = reinterpret_cast<juce::uint8*> (first);
        const auto whole = count / pixels;

        for (int block = 0; block < whole; ++block)
        {
            for (int i = 0; i < registers; ++i, bytes += 16)
            {
                auto* const lanes = reinterpret_cast<__m128i*> (bytes);
                const auto dest = _mm_loadu_si128 (lanes);
                // Bytes are widened to 16 bits so the product with the factor keeps its high byte,
                // which the shift by 8 brings back down.
                const auto low = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (dest, zero), kept), 8);
                const auto high = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (dest, zero), kept), 8);
                _mm_storeu_si128 (lanes, _mm_adds_epu8 (_mm_packus_epi16 (low, high), added[i]));
            }
        }

        return whole * pixels;
    }
   #else
    template <typename Pixel>
    int blendSixteens (Pixel*, int, juce::PixelARGB) noexcept
    {
        return 0;
    }
   #endif
}

template <typename Pixel>
void ColourRun::blend (Pixel* first, int count, juce::PixelARGB colour) noexcept
{
    // The SIMD part returns how many pixels it handled, so this loop starts after the last full
    // block: of 40 pixels, SSE2 blends 32 and this loop the last 8.
    for (auto i = blendSixteens (first, count, colour); i < count; ++i)
        first[i].blend (colour);
}

// Explicit instantiations for the two pixel types, since the template's body is defined only in
// this file.
template void ColourRun::blend (juce::PixelRGB*, int, juce::PixelARGB) noexcept;
template void ColourRun::blend (juce::PixelARGB*, int, juce::PixelARGB) noexcept;
