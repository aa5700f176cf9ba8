#pragma once

#include <cmath>

namespace BlackmanHarris
{
    /** The four-term Blackman-Harris window at a phase from 0 to 2 pi across the window (the
        periodic form takes 2 pi n / N, the symmetric one 2 pi n / (N - 1)).
    */
    inline double at (double phase) noexcept
    {
        return 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase) - 0.01168 * std::cos (3.0 * phase);
    }
}
