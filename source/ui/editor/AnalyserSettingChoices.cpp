/*
 * Maps stored analyser values back to pill items: the FFT order by its offset from the lowest
 * order, the overlap by a fixed switch, and the decay and slope by the first array entry close
 * enough to the value.
 */
#include "ui/editor/AnalyserSettingChoices.h"

#include <cmath>

namespace AnalyserSettingChoices
{
    namespace
    {
        // A linear scan, so the lowest matching index wins; a NaN value matches nothing and gives
        // the fallback.
        template <size_t size>
        int firstWithin (const std::array<float, size>& values, float value, float tolerance, int fallback) noexcept
        {
            for (size_t i = 0; i < size; ++i)
                if (std::abs (values[i] - value) < tolerance)
                    return static_cast<int> (i);

            return fallback;
        }
    }

    int fftIndexFor (int fftOrder) noexcept
    {
        return fftOrder - lowestFftOrder;
    }

    int overlapIndexFor (int overlapFactor) noexcept
    {
        switch (overlapFactor)
        {
            case 2:  return 0;
            case 8:  return 2;
            case 16: return 3;
            default: return 1;
        }
    }

    int decayIndexFor (float decay) noexcept
    {
        return firstWithin (curveDecays, decay, 0.001f, 2);
    }

    int slopeIndexFor (float slope) noexcept
    {
        return firstWithin (slopes, slope, 0.01f, 0);
    }
}
