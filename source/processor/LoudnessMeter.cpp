#include "processor/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float none = -100.0f;
    constexpr double silenceFloor = 1.0e-12;
    const double absoluteGate = std::pow (10.0, -6.9309);   // -70 LUFS as a mean square

    float toLufs (double meanSquare) noexcept
    {
        return meanSquare > silenceFloor ? static_cast<float> (10.0 * std::log10 (meanSquare) - 0.691) : none;
    }

    float toDb (float linear) noexcept
    {
        return linear > silenceFloor ? juce::jmax (none, 20.0f * std::log10 (linear)) : none;
    }

    /** Mean of the entries at or above the gate, and how many there are. */
    std::pair<double, size_t> gatedMean (const std::vector<float>& values, size_t count, double gate) noexcept
    {
        double sum = 0.0;
        size_t passed = 0;

        for (size_t i = 0; i < count; ++i)
        {
            const bool passes = values[i] >= gate;
            sum += passes ? static_cast<double> (values[i]) : 0.0;
            passed += passes ? 1 : 0;
        }

        return { passed > 0 ? sum / static_cast<double> (passed) : 0.0, passed };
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
bool LoudnessMeter::History::append (float meanSquare) noexcept
{
    values[writeIndex] = meanSquare;
    writeIndex = (writeIndex + 1) % values.size();
    count = std::min (count + 1, values.size());

    if (++appendsSinceUpdate < 10)
        return false;

    appendsSinceUpdate = 0;
    return true;
}

void LoudnessMeter::History::clear() noexcept
{
    writeIndex = count = 0;
    appendsSinceUpdate = 0;
}

//==============================================================================
LoudnessMeter::LoudnessMeter()
    : rangeScratch (rangeHistory.values.size()),
      displayHistory (std::make_unique<std::atomic<float>[]> (displayCapacity))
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

    // ...then the RLB high-pass, its numerator normalised like the rest.
    {
        const double k = std::tan (juce::MathConstants<double>::pi * 38.13547087602444 / sampleRate);
        const double q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        highPass = { 1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    }

    leftShelf = leftHighPass = rightShelf = rightHighPass = {};
    blockFill = 0;
    blockSum = 0.0;
    blockPeak = 0.0f;

    energyRing.fill (0.0f);
    energyIndex = energyCount = 0;
    momentarySum = shortTermSum = 0.0;
    peakRing.fill (0.0f);
    peakIndex = peakCount = 0;

    momentary.store (none);
    shortTerm.store (none);
    shortTermPeak.store (none);
    peakToShortTerm.store (0.0f);
    clearMeasurements();
    resetRequested.store (false);
}

void LoudnessMeter::clearMeasurements() noexcept
{
    integrated.store (none);
    range.store (none);
    maxMomentary.store (none);
    maxShortTerm.store (none);
    maxPeak.store (none);
    peakToLoudness.store (0.0f);

    gatingHistory.clear();
    rangeHistory.clear();

    displayWritten.store (0);

    for (int i = 0; i < displayCapacity; ++i)
        displayHistory[static_cast<size_t> (i)].store (none, std::memory_order_relaxed);
}

//==============================================================================
void LoudnessMeter::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (resetRequested.exchange (false))
        clearMeasurements();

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
    // Left and right side by side in the two lanes of a vector.
    using Lanes = double __attribute__ ((vector_size (16)));
    using FloatLanes = float __attribute__ ((vector_size (8)));

    // One step of a biquad; its output is rounded to float before it goes on.
    const auto tick = [] (const Biquad& c, Lanes& s1, Lanes& s2, Lanes x) noexcept
    {
        const Lanes y = c.b0 * x + s1;
        s1 = (c.b1 * x + s2) - c.a1 * y;
        s2 = c.b2 * x - c.a2 * y;
        return __builtin_convertvector (__builtin_convertvector (y, FloatLanes), Lanes);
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
        peak = std::max (peak, std::abs (left[i]));

        if constexpr (stereo)
            peak = std::max (peak, std::abs (right[i]));
    }

    leftShelf = { shelf1[0], shelf2[0] };
    rightShelf = { shelf1[1], shelf2[1] };
    leftHighPass = { highPass1[0], highPass2[0] };
    rightHighPass = { highPass1[1], highPass2[1] };
    blockSum += sum[0] + sum[1];
    blockPeak = peak;
}

//==============================================================================
void LoudnessMeter::finishBlock() noexcept
{
    double meanSquare = blockSum / blockSize;

    if (! isFinite (meanSquare) || meanSquare < 0.0)
        meanSquare = 0.0;

    // Running sums of the last 4 and the last 30 blocks.
    if (energyCount == ringSize)
        shortTermSum -= energyRing[static_cast<size_t> (energyIndex)];

    if (energyCount >= momentaryBlocks)
        momentarySum -= energyRing[static_cast<size_t> ((energyIndex + ringSize - momentaryBlocks) % ringSize)];

    energyRing[static_cast<size_t> (energyIndex)] = static_cast<float> (meanSquare);
    const double stored = energyRing[static_cast<size_t> (energyIndex)];
    momentarySum += stored;
    shortTermSum += stored;
    energyIndex = (energyIndex + 1) % ringSize;
    energyCount = juce::jmin (energyCount + 1, ringSize);

    const double momentaryMs = momentarySum / juce::jmin (energyCount, momentaryBlocks);
    const double shortMs = shortTermSum / energyCount;
    const float momentaryLufs = toLufs (momentaryMs);
    const float shortTermLufs = toLufs (shortMs);
    momentary.store (momentaryLufs);
    shortTerm.store (shortTermLufs);

    // The maxima take full windows only: a loud start-up block alone is no 400 ms or 3 s level.
    if (energyCount >= momentaryBlocks)
        storeMaximum (maxMomentary, momentaryLufs);

    if (shortTermLufs > none)
    {
        if (energyCount == ringSize)
            storeMaximum (maxShortTerm, shortTermLufs);

        appendDisplayValue (shortTermLufs);
    }

    // The sample peak of the last 3 s, and its maximum.
    peakRing[static_cast<size_t> (peakIndex)] = blockPeak;
    peakIndex = (peakIndex + 1) % ringSize;
    peakCount = juce::jmin (peakCount + 1, ringSize);
    const float recentPeak = toDb (*std::max_element (peakRing.begin(), peakRing.begin() + peakCount));
    shortTermPeak.store (recentPeak);

    if (blockPeak > silenceFloor)
        storeMaximum (maxPeak, toDb (blockPeak));

    peakToShortTerm.store (recentPeak > none && shortTermLufs > none ? recentPeak - shortTermLufs : 0.0f);

    // The gated measurements only every tenth block, over their whole histories.
    if (energyCount >= momentaryBlocks && gatingHistory.append (static_cast<float> (momentaryMs)))
    {
        updateIntegrated();
        const float peakDb = maxPeak.load();
        const float loudness = integrated.load();
        peakToLoudness.store (peakDb > none && loudness > none ? peakDb - loudness : 0.0f);
    }

    if (energyCount == ringSize && rangeHistory.append (static_cast<float> (shortMs)))
        updateRange();

    blockSum = 0.0;
    blockFill = 0;
    blockPeak = 0.0f;
}

void LoudnessMeter::updateIntegrated() noexcept
{
    const auto [absoluteMean, absoluteCount] = gatedMean (gatingHistory.values, gatingHistory.count, absoluteGate);

    if (absoluteCount == 0)
    {
        integrated.store (none);
        return;
    }

    // 10 LU below the loudness of what passed the absolute gate.
    const double ungated = 10.0 * std::log10 (absoluteMean) - 0.691;
    const double relativeGate = juce::jmax (absoluteMean * 0.1, absoluteGate);
    const auto [relativeMean, relativeCount] = gatedMean (gatingHistory.values, gatingHistory.count, relativeGate);

    integrated.store (static_cast<float> (relativeCount > 0 ? 10.0 * std::log10 (relativeMean) - 0.691 : ungated));
}

void LoudnessMeter::updateRange() noexcept
{
    const auto& values = rangeHistory.values;
    const size_t count = rangeHistory.count;

    if (count < ringSize)
    {
        range.store (none);
        return;
    }

    const auto [absoluteMean, absoluteCount] = gatedMean (values, count, absoluteGate);

    if (absoluteCount == 0)
    {
        range.store (none);
        return;
    }

    // 20 LU below the loudness of what passed the absolute gate.
    const double gate = juce::jmax (absoluteMean * 0.01, absoluteGate);
    const auto end = std::copy_if (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (count), rangeScratch.begin(),
                                   [gate] (float value) { return value >= gate; });
    const auto k = static_cast<size_t> (end - rangeScratch.begin());

    if (k < 2)
    {
        range.store (0.0f);
        return;
    }

    const auto rank = [k] (double fraction)
    {
        return juce::jlimit<size_t> (0, k - 1, static_cast<size_t> (std::floor (static_cast<double> (k - 1) * fraction)));
    };

    // Partial selection: the low rank first; the high rank lies in the part above it.
    const auto low = rangeScratch.begin() + static_cast<std::ptrdiff_t> (rank (0.1));
    const auto high = rangeScratch.begin() + static_cast<std::ptrdiff_t> (rank (0.95));
    std::nth_element (rangeScratch.begin(), low, end);
    const double lowValue = *low;
    std::nth_element (low, high, end);
    const double highValue = *high;

    range.store (lowValue > 0.0 && lowValue < highValue ? static_cast<float> (10.0 * std::log10 (highValue / lowValue)) : 0.0f);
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
