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

    /** Audio thread: folds one block's time into both averages. */
    void update (double elapsedMs, double sampleRate, int numSamples) noexcept;

    /** Message thread: sets both to zero; the audio thread starts afresh at its next block, so
        a block in flight cannot bring the old averages back.
    */
    void clear() noexcept;

private:
    std::atomic<bool> clearRequested { false };
};
