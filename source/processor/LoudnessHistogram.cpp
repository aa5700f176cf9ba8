#include "processor/LoudnessHistogram.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double histogramFloorLufs = -70.0, histogramTopLufs = 30.0, histogramStep = 0.001;
    constexpr int histogramBins = static_cast<int> ((histogramTopLufs - histogramFloorLufs) / histogramStep + 0.5);
}

LoudnessHistogram::LoudnessHistogram()
    : counts (histogramBins), sums (histogramBins), lowestUsed (histogramBins), highestUsed (-1)
{
}

int LoudnessHistogram::binOf (double meanSquare) noexcept
{
    const double bin = std::floor ((10.0 * std::log10 (meanSquare) - 0.691 - histogramFloorLufs) / histogramStep);
    return static_cast<int> (std::clamp (bin, 0.0, static_cast<double> (histogramBins - 1)));
}

void LoudnessHistogram::add (double meanSquare) noexcept
{
    ++numValues;

    if (! (meanSquare >= absoluteGate))
        return;

    const int bin = binOf (meanSquare);
    ++counts[static_cast<size_t> (bin)];
    sums[static_cast<size_t> (bin)] += meanSquare;
    lowestUsed = std::min (lowestUsed, bin);
    highestUsed = std::max (highestUsed, bin);
    ++numGated;
    gatedSum += meanSquare;
}

void LoudnessHistogram::clear() noexcept
{
    if (highestUsed >= lowestUsed)
    {
        std::fill (counts.begin() + lowestUsed, counts.begin() + highestUsed + 1, 0u);
        std::fill (sums.begin() + lowestUsed, sums.begin() + highestUsed + 1, 0.0);
    }

    lowestUsed = histogramBins;
    highestUsed = -1;
    numValues = numGated = 0;
    gatedSum = 0.0;
}

double LoudnessHistogram::getGatedMean() const noexcept
{
    return numGated > 0 ? gatedSum / static_cast<double> (numGated) : 0.0;
}

int LoudnessHistogram::firstBinFrom (double gate) const noexcept
{
    const int bin = binOf (gate);
    const auto index = static_cast<size_t> (bin);
    return sums[index] >= gate * static_cast<double> (counts[index]) ? bin : bin + 1;
}

LoudnessHistogram::Selection LoudnessHistogram::select (double gate) const noexcept
{
    double sum = 0.0;
    std::uint64_t count = 0;

    for (int bin = std::max (firstBinFrom (gate), lowestUsed); bin <= highestUsed; ++bin)
    {
        sum += sums[static_cast<size_t> (bin)];
        count += counts[static_cast<size_t> (bin)];
    }

    return { count > 0 ? sum / static_cast<double> (count) : 0.0, count };
}

double LoudnessHistogram::valueAtRank (double gate, std::uint64_t rank) const noexcept
{
    std::uint64_t below = 0;

    for (int bin = std::max (firstBinFrom (gate), lowestUsed); bin <= highestUsed; ++bin)
    {
        const auto index = static_cast<size_t> (bin);
        below += counts[index];

        if (below > rank)
            return sums[index] / static_cast<double> (counts[index]);
    }

    return 0.0;
}
