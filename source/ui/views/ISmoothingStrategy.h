#pragma once

#include <vector>

/** The bins, both included, whose levels are averaged into one smoothed bin. */
struct BinRange
{
    int lo = 0;
    int hi = 0;
};

/** Smooths a spectrum curve in place over per-bin ranges that the strategy itself builds.

    The ranges are rebuilt only when the FFT size, the sample rate or the strategy changes;
    smooth() then runs once per analysed curve and must not allocate.
*/
struct ISmoothingStrategy
{
    virtual ~ISmoothingStrategy() = default;

    /** Fills ranges (already sized to numBins) for a spectrum of numBins bins. */
    virtual void buildBinRanges (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges) = 0;

    /** Smooths curve using the ranges; prefixSums (numBins + 1 values) and scratch (numBins
        values) are working space owned by the caller.
    */
    virtual void smooth (std::vector<float>& curve, const std::vector<BinRange>& ranges,
                         std::vector<float>& prefixSums, std::vector<float>& scratch) = 0;
};
