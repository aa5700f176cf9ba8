/*
 * Precomputes, for each bin, the inclusive bin range of its band, then replaces each bin with the
 * mean of the curve over that range, using prefix sums.
 */
#include "ui/views/OctaveSmoothingStrategy.h"

#include <algorithm>

OctaveSmoothingStrategy::OctaveSmoothingStrategy (float bandFactor) noexcept
    : factor (bandFactor)
{
}

void OctaveSmoothingStrategy::buildBinRanges (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges)
{
    // No bins, or too few range slots, leaves ranges as they were.
    if (numBins < 1 || static_cast<int> (ranges.size()) < numBins)
        return;

    ranges[0] = { 0, 0 };

    // Single precision throughout: the band edges are where a float rounding lands them.
    const auto binWidth = static_cast<float> (sampleRate / fftSize);

    for (int i = 1; i < numBins; ++i)
    {
        const float centre = static_cast<float> (i) * binWidth;
        // lo and hi are truncated: with factor 2^(1/6), bin 100 spans about 89 to 112, and bin 1
        // clamps to {1, 1}.
        const int lo = static_cast<int> (centre / factor / binWidth);
        const int hi = static_cast<int> (factor * centre / binWidth);
        ranges[static_cast<size_t> (i)] = { std::max (1, lo), std::min (hi, numBins - 1) };
    }
}

void OctaveSmoothingStrategy::smooth (std::vector<float>& curve, const std::vector<BinRange>& ranges,
                                      std::vector<float>& prefixSums, std::vector<float>& scratch)
{
    const auto numBins = curve.size();

    if (numBins == 0 || ranges.size() != numBins || scratch.size() != numBins || prefixSums.size() < numBins + 1)
        return;

    prefixSums[0] = 0.0f;

    // prefixSums[k] sums curve[0..k−1], so a range's mean takes one subtraction.
    for (size_t k = 0; k < numBins; ++k)
        prefixSums[k + 1] = prefixSums[k] + curve[k];

    scratch[0] = curve[0];

    for (size_t i = 1; i < numBins; ++i)
    {
        const auto [lo, hi] = ranges[i];
        scratch[i] = (prefixSums[static_cast<size_t> (hi + 1)] - prefixSums[static_cast<size_t> (lo)])
                     / static_cast<float> (hi - lo + 1);
    }

    // The caller's curve now holds the smoothed values and scratch the unsmoothed ones.
    curve.swap (scratch);
}
