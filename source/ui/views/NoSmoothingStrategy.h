/*
 * An ISmoothingStrategy whose range building and smoothing both return at once, so a curve passed
 * through keeps every value.
 */
#pragma once

#include "ui/views/ISmoothingStrategy.h"

/** Leaves the curve as analysed. */
class NoSmoothingStrategy final : public ISmoothingStrategy
{
public:
    void buildBinRanges (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges) override;
    void smooth (std::vector<float>& curve, const std::vector<BinRange>& ranges,
                 std::vector<float>& prefixSums, std::vector<float>& scratch) override;
};
