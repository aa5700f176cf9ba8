#pragma once

#include <array>

/** The choices of the hint bar's five analyser pills and the values each item stands for,
    with the rules that map a stored value back to an item. The pills, the keyboard steps and
    the display-state restore share them.
*/
namespace AnalyserSettingChoices
{
    constexpr int lowestFftOrder = 8; // item 0 is 256 points

    constexpr std::array<int, 4> overlapFactors { 2, 4, 8, 16 };
    constexpr std::array<float, 4> curveDecays { 0.0f, 0.85f, 0.95f, 0.99f };
    constexpr std::array<float, 5> slopes { 0.0f, 1.5f, 3.0f, 4.5f, 6.0f };

    /** The FFT pill's item for an order (8 .. 14 give 0 .. 6). */
    int fftIndexFor (int fftOrder) noexcept;

    /** 2 gives 0, 8 gives 2, 16 gives 3, any other factor 1 (4x). */
    int overlapIndexFor (int overlapFactor) noexcept;

    /** The first decay within 0.001 of the value; 2 (0.95) when none is. */
    int decayIndexFor (float decay) noexcept;

    /** The first slope within 0.01 of the value; 0 when none is. */
    int slopeIndexFor (float slope) noexcept;
}
