#pragma once

#include <cstdint>
#include <vector>

/** The gated loudness values of a whole programme in bounded memory: mean squares at or above
    the absolute gate (-70 LUFS), kept in bins of 0.001 LU up to +30 LUFS (anything louder shares
    the top bin). Each bin holds its count and the sum of its mean squares, so a gated mean is
    exact but for values in the gate's own bin, and the value of a given rank reads as the mean of
    its bin, within 0.001 LU of the value itself.

    One thread only. The bins are allocated by the constructor; clear() empties only the bins in
    use, so it is cheap enough for the audio thread.
*/
class LoudnessHistogram
{
public:
    /** -70 LUFS as a mean square, 10^-6.9309: quieter values are counted but not kept. */
    static constexpr double absoluteGate = 1.1724653045822956e-07;

    LoudnessHistogram();

    void add (double meanSquare) noexcept;
    void clear() noexcept;

    /** Every value added since the last clear, quiet ones included. */
    std::uint64_t getNumValues() const noexcept      { return numValues; }

    /** How many values passed the absolute gate, and their mean (0 when none did). */
    std::uint64_t getNumGated() const noexcept       { return numGated; }
    double getGatedMean() const noexcept;

    struct Selection
    {
        double mean = 0.0;
        std::uint64_t count = 0;
    };

    /** The values at or above a gate that is itself at or above the absolute gate. The gate's own
        bin counts whole when its mean is at or above the gate, and not at all otherwise.
    */
    Selection select (double gate) const noexcept;

    /** The mean square of the given rank (0 for the quietest) among the values select() takes. */
    double valueAtRank (double gate, std::uint64_t rank) const noexcept;

private:
    static int binOf (double meanSquare) noexcept;

    /** The first bin that select() takes for a gate. */
    int firstBinFrom (double gate) const noexcept;

    std::vector<std::uint32_t> counts;
    std::vector<double> sums;
    int lowestUsed, highestUsed;
    std::uint64_t numValues = 0, numGated = 0;
    double gatedSum = 0.0;
};
