#pragma once

#include "ui/views/ISmoothingStrategy.h"

/** Averages every bin's level (in dB) over the bins from its frequency divided by `factor` to its
    frequency times `factor`: 2^(1/6) gives third-octave bands, 2^(1/12) sixth-octave and
    2^(1/24) twelfth-octave.

    Bin 0 (DC) is left alone and never enters another bin's average. Each smoothed bin costs a
    constant time whatever its band width, thanks to a running sum over the curve.
*/
class OctaveSmoothingStrategy final : public ISmoothingStrategy
{
public:
    explicit OctaveSmoothingStrategy (float bandFactor) noexcept;

    void buildBinRanges (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges) override;
    void smooth (std::vector<float>& curve, const std::vector<BinRange>& ranges,
                 std::vector<float>& prefixSums, std::vector<float>& scratch) override;

    float getFactor() const noexcept    { return factor; }

private:
    float factor;
};
