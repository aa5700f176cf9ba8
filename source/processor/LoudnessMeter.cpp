#include "processor/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr float none = -100.0f;
    constexpr double silenceFloor = 1.0e-12;
    constexpr double absoluteGate = LoudnessHistogram::absoluteGate;
    constexpr float largestMeteredFloat = std::numeric_limits<float>::max();

    float toLufs (double meanSquare) noexcept
    {
        return meanSquare > silenceFloor ? static_cast<float> (10.0 * std::log10 (meanSquare) - 0.691) : none;
    }

    float toDb (float linear) noexcept
    {
        return linear > silenceFloor ? juce::jmax (none, 20.0f * std::log10 (linear)) : none;
    }

    bool isFinite (double value) noexcept { return std::isfinite (value); }

    void storeMaximum (std::atomic<float>& maximum, float value) noexcept
    {
        const float current = maximum.load();

        if (value > none && (current <= none || value > current))
            maximum.store (value);
    }
}

//==============================================================================
LoudnessMeter::LoudnessMeter()
    : displayHistory (std::make_unique<std::atomic<float>[]> (displayCapacity))
{
    prepare (sampleRate);
}

void LoudnessMeter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    blockSize = juce::jmax (1, juce::roundToInt (sampleRate / 10.0));

    // The K-weighting of BS.1770 from its analogue prototype: a high-frequency shelf...
    {
        const double k = std::tan (juce::MathConstants<double>::pi * 1681.974450955533 / sampleRate);
        const double vh = std::pow (10.0, 0.19999219269865);
        const double vb = std::pow (vh, 0.4996667741545416);
        const double q = 0.7071752369554196;
        const double a0 = 1.0 + k / q + k * k;
        shelf = { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    }

    // ...then the RLB high-pass, whose numerator stays 1, -2, 1 as BS.1770 gives it: dividing it
    // by a0 like the denominator would read every level 0.04 LU low.
    {
        const double k = std::tan (juce::MathConstants<double>::pi * 38.13547087602444 / sampleRate);
        const double q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        highPass = { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    }

    energyRing.fill (0.0);
    energyIndex = energyCount = 0;
    peakRing.fill (0.0f);
    peakIndex = peakCount = 0;

    momentary.store (none);
    shortTerm.store (none);
    shortTermPeak.store (none);
    startAfresh();
    resetRequested.store (false);

    for (int i = 0; i < displayCapacity; ++i)
        displayHistory[static_cast<size_t> (i)].store (none, std::memory_order_relaxed);
}

void LoudnessMeter::startAfresh() noexcept
{
    // The filters and the unfinished block hold audio from before: they start from silence, as
    // a freshly prepared meter's do.
    leftShelf = leftHighPass = rightShelf = rightHighPass = {};
    blockFill = 0;
    blockSum = 0.0;
    blockPeak = 0.0f;
    freshBlocks = 0;

    integrated.store (none);
    range.store (none);
    maxMomentary.store (none);
    maxShortTerm.store (none);
    maxPeak.store (none);
    peakToShortTerm.store (0.0f);
    peakToLoudness.store (0.0f);

    gatingHistogram.clear();
    rangeHistogram.clear();

    // Only the entries written since are read, so the history itself needs no clearing here.
    displayWritten.store (0);
}

//==============================================================================
void LoudnessMeter::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (resetRequested.exchange (false))
        startAfresh();

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0)
        return;

    for (auto* state : { &leftShelf, &leftHighPass, &rightShelf, &rightHighPass })
        if (! isFinite (state->s1) || ! isFinite (state->s2))
            *state = {};

    if (! isFinite (blockSum))
        blockSum = 0.0;

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (numChannels > 1 ? 1 : 0);

    for (int done = 0; done < numSamples;)
    {
        const int length = juce::jmin (numSamples - done, blockSize - blockFill);

        if (numChannels > 1)
            accumulate<true> (left + done, right + done, length);
        else
            accumulate<false> (left + done, right + done, length);

        done += length;
        blockFill += length;

        if (blockFill == blockSize)
            finishBlock();
    }
}

template <bool stereo>
void LoudnessMeter::accumulate (const float* left, const float* right, int numSamples) noexcept
{
    // Samples far above full scale (or not finite) are rare: the plain pass gives way to the
    // careful one only then, so that the common case costs no more than it must.
    if (! weigh<stereo, false> (left, right, numSamples))
        weigh<stereo, true> (left, right, numSamples);
}

template <bool stereo, bool careful>
bool LoudnessMeter::weigh (const float* left, const float* right, int numSamples) noexcept
{
    // Left and right side by side in the two lanes of a vector.
    using Lanes = double __attribute__ ((vector_size (16)));
    using FloatLanes = float __attribute__ ((vector_size (8)));

    // One step of a biquad; its output is rounded to float before it goes on. The careful pass
    // passes outputs beyond float's range on as they are, where rounding would make them infinite.
    const auto tick = [] (const Biquad& c, Lanes& s1, Lanes& s2, Lanes x) noexcept
    {
        const Lanes y = c.b0 * x + s1;
        s1 = (c.b1 * x + s2) - c.a1 * y;
        s2 = c.b2 * x - c.a2 * y;
        const Lanes rounded = __builtin_convertvector (__builtin_convertvector (y, FloatLanes), Lanes);

        if constexpr (careful)
            return ((y > -largestMeteredFloat) & (y < largestMeteredFloat)) ? rounded : y;
        else
            return rounded;
    };

    // The careful pass leaves samples that are not finite out of the peak.
    const auto magnitude = [] (float x) noexcept
    {
        const float m = std::abs (x);

        if constexpr (careful)
            return m <= largestMeteredFloat ? m : 0.0f;
        else
            return m;
    };

    const auto sh = shelf;
    const auto hp = highPass;
    Lanes shelf1 { leftShelf.s1, rightShelf.s1 }, shelf2 { leftShelf.s2, rightShelf.s2 };
    Lanes highPass1 { leftHighPass.s1, rightHighPass.s1 }, highPass2 { leftHighPass.s2, rightHighPass.s2 };
    Lanes sum {};
    float peak = blockPeak;

    for (int i = 0; i < numSamples; ++i)
    {
        const Lanes y = tick (hp, highPass1, highPass2, tick (sh, shelf1, shelf2, Lanes { left[i], right[i] }));
        sum += y * y;
        peak = std::max (peak, magnitude (left[i]));

        if constexpr (stereo)
            peak = std::max (peak, magnitude (right[i]));
    }

    if constexpr (! careful)
        if (! isFinite (sum[0] + sum[1]) || ! (peak <= largestMeteredFloat))
            return false;

    leftShelf = { shelf1[0], shelf2[0] };
    rightShelf = { shelf1[1], shelf2[1] };
    leftHighPass = { highPass1[0], highPass2[0] };
    rightHighPass = { highPass1[1], highPass2[1] };
    blockSum += sum[0] + sum[1];
    blockPeak = peak;
    return true;
}

//==============================================================================
void LoudnessMeter::finishBlock() noexcept
{
    double meanSquare = blockSum / blockSize;

    if (! isFinite (meanSquare) || meanSquare < 0.0)
        meanSquare = 0.0;

    energyRing[static_cast<size_t> (energyIndex)] = meanSquare;
    energyIndex = (energyIndex + 1) % ringSize;
    energyCount = juce::jmin (energyCount + 1, ringSize);
    freshBlocks = juce::jmin (freshBlocks + 1, ringSize);

    // The live readouts take every block they have; the measurements only the blocks since the
    // last prepare or reset (the same blocks unless a reset came since). The windows are summed
    // afresh each block: a running sum that adds and later subtracts a burst keeps an offset of
    // the burst's rounding for good.
    const auto meanOfNewest = [this] (int count) { return sumOfNewestEnergies (count) / count; };
    momentary.store (toLufs (meanOfNewest (juce::jmin (energyCount, momentaryBlocks))));
    shortTerm.store (toLufs (meanOfNewest (energyCount)));

    const double momentaryMs = meanOfNewest (juce::jmin (freshBlocks, momentaryBlocks));
    const double shortMs = meanOfNewest (freshBlocks);
    const float shortTermLufs = toLufs (shortMs);

    // The maxima take full windows only: a loud start-up block alone is no 400 ms or 3 s level.
    if (freshBlocks >= momentaryBlocks)
        storeMaximum (maxMomentary, toLufs (momentaryMs));

    if (shortTermLufs > none)
    {
        if (freshBlocks == ringSize)
            storeMaximum (maxShortTerm, shortTermLufs);

        appendDisplayValue (shortTermLufs);
    }

    // The sample peak of the last 3 s, and its maximum.
    peakRing[static_cast<size_t> (peakIndex)] = blockPeak;
    peakIndex = (peakIndex + 1) % ringSize;
    peakCount = juce::jmin (peakCount + 1, ringSize);
    shortTermPeak.store (toDb (newestPeak (peakCount)));

    if (blockPeak > silenceFloor)
        storeMaximum (maxPeak, toDb (blockPeak));

    const float freshPeak = toDb (newestPeak (freshBlocks));
    peakToShortTerm.store (freshPeak > none && shortTermLufs > none ? freshPeak - shortTermLufs : 0.0f);

    // The gated measurements only every tenth value, over the whole programme.
    if (freshBlocks >= momentaryBlocks)
    {
        gatingHistogram.add (momentaryMs);

        if (gatingHistogram.getNumValues() % 10 == 0)
        {
            updateIntegrated();
            const float peakDb = maxPeak.load();
            const float loudness = integrated.load();
            peakToLoudness.store (peakDb > none && loudness > none ? peakDb - loudness : 0.0f);
        }
    }

    if (freshBlocks == ringSize)
    {
        rangeHistogram.add (shortMs);

        if (rangeHistogram.getNumValues() % 10 == 0)
            updateRange();
    }

    blockSum = 0.0;
    blockFill = 0;
    blockPeak = 0.0f;
}

double LoudnessMeter::sumOfNewestEnergies (int count) const noexcept
{
    double sum = 0.0;

    for (int i = 1; i <= count; ++i)
        sum += energyRing[static_cast<size_t> ((energyIndex + ringSize - i) % ringSize)];

    return sum;
}

float LoudnessMeter::newestPeak (int count) const noexcept
{
    float peak = 0.0f;

    for (int i = 1; i <= count; ++i)
        peak = std::max (peak, peakRing[static_cast<size_t> ((peakIndex + ringSize - i) % ringSize)]);

    return peak;
}

void LoudnessMeter::updateIntegrated() noexcept
{
    if (gatingHistogram.getNumGated() == 0)
    {
        integrated.store (none);
        return;
    }

    // 10 LU below the loudness of what passed the absolute gate.
    const double absoluteMean = gatingHistogram.getGatedMean();
    const auto relative = gatingHistogram.select (juce::jmax (absoluteMean * 0.1, absoluteGate));
    integrated.store (toLufs (relative.count > 0 ? relative.mean : absoluteMean));
}

void LoudnessMeter::updateRange() noexcept
{
    if (rangeHistogram.getNumValues() < static_cast<std::uint64_t> (ringSize) || rangeHistogram.getNumGated() == 0)
    {
        range.store (none);
        return;
    }

    // 20 LU below the loudness of what passed the absolute gate.
    const double gate = juce::jmax (rangeHistogram.getGatedMean() * 0.01, absoluteGate);
    const auto k = rangeHistogram.select (gate).count;

    if (k < 2)
    {
        range.store (0.0f);
        return;
    }

    const auto valueAt = [this, gate, k] (double fraction)
    {
        return rangeHistogram.valueAtRank (gate, static_cast<std::uint64_t> (std::floor (static_cast<double> (k - 1) * fraction)));
    };

    const double low = valueAt (0.1), high = valueAt (0.95);
    range.store (low > 0.0 && low < high ? static_cast<float> (10.0 * std::log10 (high / low)) : 0.0f);
}

void LoudnessMeter::appendDisplayValue (float lufs) noexcept
{
    const int written = displayWritten.load();
    displayHistory[static_cast<size_t> (written % displayCapacity)].store (lufs);
    displayWritten.store (written + 1);
}

//==============================================================================
float LoudnessMeter::getShortTermPeakHeadroom() const noexcept
{
    const float peak = shortTermPeak.load();
    return peak <= none ? 0.0f : -peak;
}

std::size_t LoudnessMeter::bytes() const noexcept
{
    return sizeof (*this) + gatingHistogram.heapBytes() + rangeHistogram.heapBytes()
         + static_cast<std::size_t> (displayCapacity) * sizeof (displayHistory[0]);
}

int LoudnessMeter::copyLufsHistory (float* destination, int count) const noexcept
{
    if (destination == nullptr || count <= 0)
        return 0;

    const int written = displayWritten.load();
    const int n = juce::jmin (count, written, displayCapacity);

    for (int i = 0; i < n; ++i)
        destination[i] = displayHistory[static_cast<size_t> ((written - n + i) % displayCapacity)].load();

    return n;
}
