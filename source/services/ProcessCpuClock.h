#pragma once

#include <optional>

/** The CPU time the whole process has used since it started (every thread, kernel and user
    time together), in seconds; empty when the system cannot tell.

    Read from the process CPU-time clock, the same figure as the sum of the kernel and user
    times that other systems report per process.
*/
std::optional<double> processCpuSeconds() noexcept;
