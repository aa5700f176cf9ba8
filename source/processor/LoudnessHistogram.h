#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The gated loudness values of a whole programme in bounded memory (about 0.15 MB): mean
    squares at or above the absolute gate (-70 LUFS), kept in steps of 0.01 LU up to +30 LUFS and
    of 0.1 LU from there up to +790 LUFS, which no finite float input can pass (the K-weighting's
    gain on a stereo signal of float's largest magnitude stays below +788 LUFS).

    Each step holds its count and the loudness of its quietest and loudest value (to a
    millionth of a LU); its values are taken as spread evenly between those two, so one or two
    values, or any number of equal ones, read exactly, and others within the step's width. The
    steps are kept in groups of 64, each with its count and the exact sum of its mean squares:
    a gated mean is exact but for the values in the gate's own group, whose mean squares are
    taken from their loudness as above.

    A gated mean or a rank walks at most the groups in use and the steps of two groups, about
    400 entries, never the whole histogram. clear() only marks the groups in use as empty; a
    group's steps are zeroed when a value next falls into it. So both are cheap enough for the
    audio thread.

    One thread only. Everything is allocated by the constructor.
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

    /** The values at or above a gate that is itself at or above the absolute gate. */
    Selection select (double gate) const noexcept;

    /** The mean square of the given rank (0 for the quietest) among the values select() takes. */
    double valueAtRank (double gate, std::uint64_t rank) const noexcept;

    /** The bytes this histogram allocated (its steps and groups). */
    std::size_t heapBytes() const noexcept;

private:
    /** The count and the quietest and loudest value of a step, as fractions of its width. */
    struct Step
    {
        std::uint32_t count = 0;
        std::uint16_t lowest = 0, highest = 0;
    };

    struct Group
    {
        std::uint64_t count = 0;
        double sum = 0.0;
        bool inUse = false;
    };

    /** A gate in loudness and the step it falls in. */
    struct Gate
    {
        explicit Gate (double meanSquare) noexcept;
        double lufs;
        int step;
    };

    /** Whether the step's group holds values since the last clear (its steps are stale if not). */
    bool stepInUse (int step) const noexcept;

    /** How many of a step's values lie below the gate (none unless it is the gate's step). */
    std::uint64_t belowGate (int step, const Gate& gate) const noexcept;

    /** The loudness of a step's value of the given position (0 for the quietest). */
    double lufsAt (int step, std::uint64_t position) const noexcept;

    /** The mean square of the given rank among the gate's values in steps from one to another,
        counting on from the values below them; 0 when the rank lies beyond.
    */
    double findRank (int from, int to, const Gate& gate, std::uint64_t rank, std::uint64_t& below) const noexcept;

    /** The first group after a step's own, or the lowest group in use when that lies above. */
    int firstWholeGroupAfter (int step) const noexcept;

    std::vector<Step> steps;
    std::vector<Group> groups;
    int lowestGroup, highestGroup;
    std::uint64_t numValues = 0, numGated = 0;
    double gatedSum = 0.0;
};
