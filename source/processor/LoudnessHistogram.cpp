/*
 * Sorts gated mean squares into fixed loudness steps, so gated means and ranks can be read back
 * without keeping every value. add converts a value to loudness and updates its step's count and
 * extremes, plus its group's exact count and sum. clear only unmarks the groups between
 * lowestGroup and highestGroup. select and valueAtRank walk the gate's own group step by step,
 * splitting the gate's step through belowGate, and take each later group in use whole from its
 * totals.
 */
#include "processor/LoudnessHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr double floorLufs = -70.0, fineTopLufs = 30.0, topLufs = 790.0;
    constexpr double fineStep = 0.01, coarseStep = 0.1;
    // 100 LU in 0.01 steps gives 10000 fine steps; the added 0.5 stops truncation landing one
    // short on an inexact quotient. Another 760 LU in 0.1 steps adds 7600, for 17600 steps in 275
    // groups.
    constexpr int fineSteps = static_cast<int> ((fineTopLufs - floorLufs) / fineStep + 0.5);
    constexpr int numSteps = fineSteps + static_cast<int> ((topLufs - fineTopLufs) / coarseStep + 0.5);
    constexpr int groupSize = 64;
    constexpr int numGroups = (numSteps + groupSize - 1) / groupSize;
    // A value's place within its step, in 16 bits: 0 at the step's start, 65535 at its end.
    constexpr double fractionScale = std::numeric_limits<std::uint16_t>::max();

    constexpr size_t at (int index) noexcept { return static_cast<size_t> (index); }
    constexpr int groupOf (int step) noexcept { return step / groupSize; }
    constexpr int firstStepOf (int group) noexcept { return group * groupSize; }
    constexpr int endStepOf (int group) noexcept { return std::min (firstStepOf (group + 1), numSteps); }

    double lufsOf (double meanSquare) noexcept { return 10.0 * std::log10 (meanSquare) - 0.691; }
    double meanSquareOf (double lufs) noexcept { return std::pow (10.0, (lufs + 0.691) / 10.0); }

    int stepOf (double lufs) noexcept
    {
        // Example: -23 LUFS gives (-23 + 70) / 0.01, step 4700; 35 LUFS gives 10000 + 50 = 10050.
        // Loudness outside the range is clamped to the first or last step.
        const double step = lufs < fineTopLufs ? std::floor ((lufs - floorLufs) / fineStep)
                                               : fineSteps + std::floor ((lufs - fineTopLufs) / coarseStep);
        return static_cast<int> (std::clamp (step, 0.0, static_cast<double> (numSteps - 1)));
    }

    double stepStart (int step) noexcept
    {
        return step < fineSteps ? floorLufs + step * fineStep : fineTopLufs + (step - fineSteps) * coarseStep;
    }

    double stepWidth (int step) noexcept { return step < fineSteps ? fineStep : coarseStep; }
}

// lowestGroup starts above every group and highestGroup below, so the first add sets both and the
// group loops run zero times until then.
LoudnessHistogram::LoudnessHistogram()
    : steps (at (numSteps)), groups (at (numGroups)), lowestGroup (numGroups), highestGroup (-1)
{
}

// step is computed from lufs, so lufs must stay declared before step.
LoudnessHistogram::Gate::Gate (double meanSquare) noexcept
    : lufs (lufsOf (meanSquare)), step (stepOf (lufs))
{
}

bool LoudnessHistogram::stepInUse (int step) const noexcept
{
    return groups[at (groupOf (step))].inUse;
}

void LoudnessHistogram::add (double meanSquare) noexcept
{
    ++numValues;

    // The negated comparison also rejects NaN, which compares false; such values still count in
    // numValues.
    if (! (meanSquare >= absoluteGate))
        return;

    const double lufs = lufsOf (meanSquare);
    const int stepIndex = stepOf (lufs);
    const int groupIndex = groupOf (stepIndex);
    auto& group = groups[at (groupIndex)];

    // A group emptied by clear() keeps its old steps until a value falls into it again.
    if (! group.inUse)
    {
        std::fill (steps.begin() + firstStepOf (groupIndex), steps.begin() + endStepOf (groupIndex), Step {});
        group = { 0, 0.0, true };
        lowestGroup = std::min (lowestGroup, groupIndex);
        highestGroup = std::max (highestGroup, groupIndex);
    }

    // Example: -22.995 LUFS lies in the step starting at -23.0 at fraction 0.5, stored as place
    // 32768.
    const double fraction = std::clamp ((lufs - stepStart (stepIndex)) / stepWidth (stepIndex), 0.0, 1.0);
    const auto place = static_cast<std::uint16_t> (std::lround (fraction * fractionScale));
    auto& step = steps[at (stepIndex)];
    // A step's first value sets both extremes; otherwise a freshly zeroed step's 0 would pull
    // lowest down.
    step.lowest = step.count == 0 ? place : std::min (step.lowest, place);
    step.highest = step.count == 0 ? place : std::max (step.highest, place);
    ++step.count;

    ++group.count;
    group.sum += meanSquare;
    ++numGated;
    gatedSum += meanSquare;
}

void LoudnessHistogram::clear() noexcept
{
    // Groups outside this span are never in use, so only the span is unmarked; their steps and
    // sums stay stale until add reuses them.
    for (int group = lowestGroup; group <= highestGroup; ++group)
        groups[at (group)].inUse = false;

    lowestGroup = numGroups;
    highestGroup = -1;
    numValues = numGated = 0;
    gatedSum = 0.0;
}

double LoudnessHistogram::getGatedMean() const noexcept
{
    return numGated > 0 ? gatedSum / static_cast<double> (numGated) : 0.0;
}

double LoudnessHistogram::lufsAt (int step, std::uint64_t position) const noexcept
{
    const auto& s = steps[at (step)];
    const double lowest = s.lowest / fractionScale, highest = s.highest / fractionScale;
    // Values are read as evenly spaced from lowest to highest: with count 3, positions 0, 1 and 2
    // sit at lowest, midway and highest.
    const double fraction = s.count > 1 ? lowest + (highest - lowest) * static_cast<double> (position) / static_cast<double> (s.count - 1)
                                        : lowest;
    return stepStart (step) + fraction * stepWidth (step);
}

std::uint64_t LoudnessHistogram::belowGate (int step, const Gate& gate) const noexcept
{
    const auto count = steps[at (step)].count;

    if (step != gate.step || count == 0)
        return 0;

    const double lowest = lufsAt (step, 0), highest = lufsAt (step, count - 1);

    if (highest <= lowest)
        return lowest >= gate.lufs ? 0 : count;

    // The first position at or above the gate. Example: five values from -20.000 to -19.996 with a
    // gate of -19.998 give ceil(0.5 × 4) = 2, so two lie below.
    const double firstTaken = std::ceil ((gate.lufs - lowest) / (highest - lowest) * static_cast<double> (count - 1));
    return static_cast<std::uint64_t> (std::clamp (firstTaken, 0.0, static_cast<double> (count)));
}

int LoudnessHistogram::firstWholeGroupAfter (int step) const noexcept
{
    return std::max (groupOf (step) + 1, lowestGroup);
}

LoudnessHistogram::Selection LoudnessHistogram::select (double gate) const noexcept
{
    const Gate from (gate);
    double sum = 0.0;
    std::uint64_t count = 0;

    // The gate's group step by step, the mean squares of its values from their loudness...
    if (stepInUse (from.step))
    {
        // The group's steps are stale unless it is in use; its steps below the gate's step are
        // skipped as under the gate.
        for (int step = from.step; step < endStepOf (groupOf (from.step)); ++step)
        {
            const std::uint64_t below = belowGate (step, from), taken = steps[at (step)].count - below;

            if (taken > 0)
            {
                count += taken;
                // The taken values' mean square comes from the midpoint of their first and last
                // loudness, times their count.
                sum += static_cast<double> (taken) * meanSquareOf ((lufsAt (step, below) + lufsAt (step, below + taken - 1)) / 2.0);
            }
        }
    }

    // ...then every later group whole, with its exact sum.
    for (int group = firstWholeGroupAfter (from.step); group <= highestGroup; ++group)
    {
        if (groups[at (group)].inUse)
        {
            sum += groups[at (group)].sum;
            count += groups[at (group)].count;
        }
    }

    return { count > 0 ? sum / static_cast<double> (count) : 0.0, count };
}

double LoudnessHistogram::findRank (int from, int to, const Gate& gate, std::uint64_t rank, std::uint64_t& below) const noexcept
{
    for (int step = from; step < to; ++step)
    {
        const std::uint64_t skipped = belowGate (step, gate), taken = steps[at (step)].count - skipped;

        // below carries the values passed in earlier steps and calls, so the rank's position
        // within this step is skipped + rank - below.
        if (below + taken > rank)
            return meanSquareOf (lufsAt (step, skipped + rank - below));

        below += taken;
    }

    return 0.0;
}

double LoudnessHistogram::valueAtRank (double gate, std::uint64_t rank) const noexcept
{
    const Gate from (gate);
    std::uint64_t below = 0;

    // A found value is a positive mean square, so 0 means the rank lies past the gate's group, and
    // below then holds that group's taken values.
    if (stepInUse (from.step))
        if (const double value = findRank (from.step, endStepOf (groupOf (from.step)), from, rank, below); value > 0.0)
            return value;

    for (int group = firstWholeGroupAfter (from.step); group <= highestGroup; ++group)
    {
        const auto& totals = groups[at (group)];

        if (! totals.inUse)
            continue;

        // Whole groups are passed by their totals; only the group holding the rank is walked step
        // by step.
        if (below + totals.count > rank)
            return findRank (firstStepOf (group), endStepOf (group), from, rank, below);

        below += totals.count;
    }

    return 0.0;
}

std::size_t LoudnessHistogram::heapBytes() const noexcept
{
    return steps.capacity() * sizeof (Step) + groups.capacity() * sizeof (Group);
}
