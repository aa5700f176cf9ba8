#pragma once

#include <atomic>

/** How long the audio thread takes per block: exponential averages of the block time in
    milliseconds and of that time as a percentage of the block's duration.

    Written by the audio thread; read, and set back to zero, by the performance display.
*/
struct ProcessingStats
{
    std::atomic<double> averageMs { 0.0 };
    std::atomic<double> cpuPercent { 0.0 };

    void update (double elapsedMs, double sampleRate, int numSamples) noexcept;
    void clear() noexcept;
};
