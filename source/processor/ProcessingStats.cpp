/*
 * Keeps running averages, each moving 1 % of the way toward every new block's figure.
 */
#include "processor/ProcessingStats.h"

namespace
{
    constexpr double keep = 0.99;
    constexpr double take = 0.01;
}

void ProcessingStats::update (double elapsedMs, double sampleRate, int numSamples) noexcept
{
    // exchange consumes a pending clear, so exactly one block restarts both averages from 0.
    const bool restart = clearRequested.exchange (false);
    const double previousMs = restart ? 0.0 : averageMs.load();
    const double previousLoad = restart ? 0.0 : cpuPercent.load();

    averageMs.store (keep * previousMs + take * elapsedMs);

    const double blockMs = numSamples * 1000.0 / sampleRate;
    // At 48 kHz with 480 samples a block lasts 10 ms, so taking 2 ms gives a load of 20 %.
    const double load = elapsedMs / blockMs * 100.0;
    cpuPercent.store (keep * previousLoad + take * load);
}

void ProcessingStats::clear() noexcept
{
    // Zeroed here for readers at once; the flag stops the next update from blending from the old
    // averages.
    averageMs.store (0.0);
    cpuPercent.store (0.0);
    clearRequested.store (true);
}
