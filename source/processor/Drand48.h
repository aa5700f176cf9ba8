#pragma once

#include <cstdint>

/** The 48-bit linear congruential generator behind juce::Random (the drand48 recurrence),
    kept as a plain value so that the test-signal noise is reproducible to the bit.
*/
struct Drand48
{
    uint64_t state;

    /** The next 32 bits: bits 16 to 47 of the new state. */
    uint32_t nextBits() noexcept
    {
        state = (state * 0x5deece66dULL + 11) & 0xffffffffffffULL;
        return static_cast<uint32_t> (state >> 16);
    }

    /** Uniform in [0, 1), never above 1 - 2^-23, computed in float as juce::Random does. */
    float nextFloat() noexcept
    {
        const float value = static_cast<float> (nextBits()) / 4294967296.0f;
        return value < maxFloat ? value : maxFloat;
    }

    /** Uniform in [-1, 1). */
    float nextWhite() noexcept { return 2.0f * nextFloat() - 1.0f; }

    static constexpr float maxFloat = 1.0f - 1.0f / 8388608.0f;
};
