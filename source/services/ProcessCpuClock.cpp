/*
 * Reads the process CPU-time clock and merges its seconds and nanoseconds into one double.
 */
#include "services/ProcessCpuClock.h"

#include <ctime>

std::optional<double> processCpuSeconds() noexcept
{
    timespec now {};

    if (clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return std::nullopt;

    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}
