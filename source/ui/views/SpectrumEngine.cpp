#include "ui/views/SpectrumEngine.h"

#include "ui/views/BlackmanHarris.h"
#include "ui/views/NoSmoothingStrategy.h"
#include "ui/views/OctaveSmoothingStrategy.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** The frequency ratio from a bin to each edge of its band, for smoothing modes 1 .. 3
        (bands of 1/3, 1/6 and 1/12 octave).
    */
    float octaveFactorForMode (int mode)
    {
        constexpr double halfBandDivisors[] = { 6.0, 12.0, 24.0 };
        return static_cast<float> (std::exp2 (1.0 / halfBandDivisors[mode - 1]));
    }

    /** Runs body (historyIndex, windowIndex, count) over the one or two contiguous pieces of a
        window of windowSize frames starting at start in a circular history of length frames.
    */
    template <typename Body>
    void forEachContiguousPiece (int length, int start, int windowSize, Body&& body)
    {
        const int first = std::min (windowSize, length - start);
        body (start, 0, first);

        if (first < windowSize)
            body (0, first, windowSize - first);
    }
}

SpectrumEngine::SpectrumEngine()
{
    init (13, -90.0f);
}

void SpectrumEngine::init (int order, float newFloorDb)
{
    fftOrder = juce::jlimit (1, 16, order);
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    floorDb = newFloorDb;
    fft = std::make_unique<juce::dsp::FFT> (fftOrder);

    // The periodic form (denominator N, not N - 1), so that overlapping windows tile evenly.
    window.resize (static_cast<size_t> (fftSize));
    const double b = juce::MathConstants<double>::twoPi / fftSize;

    for (int i = 0; i < fftSize; ++i)
        window[static_cast<size_t> (i)] = static_cast<float> (BlackmanHarris::at (b * i));

    workPrimary.assign (static_cast<size_t> (2 * fftSize), 0.0f);
    workSecondary.assign (static_cast<size_t> (2 * fftSize), 0.0f);
    binRanges.resize (static_cast<size_t> (numBins));
    smoothScratch.resize (static_cast<size_t> (numBins));
    prefixSums.resize (static_cast<size_t> (numBins + 1));

    computeTiltTable();
    setSmoothingMode (smoothingMode);
}

void SpectrumEngine::setSampleRate (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;

    smoothing->buildBinRanges (numBins, sampleRate, fftSize, binRanges);
    computeTiltTable();
}

void SpectrumEngine::setSmoothingMode (int mode)
{
    // An unknown mode keeps the smoothing in force, so the stored mode is always the one in effect.
    if (mode == 0)
        smoothing = std::make_unique<NoSmoothingStrategy>();
    else if (mode >= 1 && mode <= 3)
        smoothing = std::make_unique<OctaveSmoothingStrategy> (octaveFactorForMode (mode));
    else
        mode = smoothingMode;

    smoothingMode = mode;
    smoothing->buildBinRanges (numBins, sampleRate, fftSize, binRanges);
}

void SpectrumEngine::computeTiltTable()
{
    tiltGains.assign (static_cast<size_t> (numBins), 1.0f);

    if (std::abs (slope) < slopeThreshold)
        return;

    for (int i = 1; i < numBins; ++i)
    {
        const double gainDb = slope * std::log2 (i * sampleRate / fftSize / 1000.0);
        tiltGains[static_cast<size_t> (i)] = gainDb > -100.0 ? static_cast<float> (std::pow (10.0, gainDb / 20.0)) : 0.0f;
    }
}

void SpectrumEngine::setSlope (float dbPerOctave)
{
    slope = dbPerOctave;
    computeTiltTable();
}

//==============================================================================
void SpectrumEngine::processFrame (const float* history0, const float* history1, int historyLength, int startIndex,
                                   std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                                   std::vector<float>& tonalAverage) noexcept
{
    if (history0 == nullptr || history1 == nullptr || historyLength < fftSize
        || ! canTake (primaryOut, secondaryOut, tonalAverage))
    {
        jassertfalse;
        return;
    }

    splitAndWindow (history0, history1, historyLength, ((startIndex % historyLength) + historyLength) % historyLength);

    // Mono sum analyses one signal twice, and the tonal/transient split derives its secondary
    // curve from the primary magnitudes: one transform is enough for both.
    transform (workPrimary);

    if (channelMode == monoSum)
        std::copy_n (workPrimary.begin(), numBins, workSecondary.begin());
    else if (channelMode != tonalTransient)
        transform (workSecondary);

    levelsOfMagnitudes (primaryOut, secondaryOut, tonalAverage);
}

void SpectrumEngine::processSilentFrame (std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                                         std::vector<float>& tonalAverage) noexcept
{
    if (! canTake (primaryOut, secondaryOut, tonalAverage))
    {
        jassertfalse;
        return;
    }

    std::fill_n (workPrimary.begin(), numBins, 0.0f);
    std::fill_n (workSecondary.begin(), numBins, 0.0f);
    levelsOfMagnitudes (primaryOut, secondaryOut, tonalAverage);
}

bool SpectrumEngine::canTake (const std::vector<float>& primaryOut, const std::vector<float>& secondaryOut,
                              const std::vector<float>& tonalAverage) const noexcept
{
    const auto bins = static_cast<size_t> (numBins);
    return primaryOut.size() == bins && secondaryOut.size() == bins && tonalAverage.size() == bins;
}

void SpectrumEngine::levelsOfMagnitudes (std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                                         std::vector<float>& tonalAverage) noexcept
{
    if (std::abs (slope) > slopeThreshold && numBins > 1)
    {
        applyTilt (workPrimary);
        applyTilt (workSecondary);
    }

    if (channelMode == tonalTransient)
        splitTonalAndTransient (tonalAverage);

    levelsWithBallistics (workPrimary, primaryOut);
    levelsWithBallistics (workSecondary, secondaryOut);

    smoothing->smooth (primaryOut, binRanges, prefixSums, smoothScratch);
    smoothing->smooth (secondaryOut, binRanges, prefixSums, smoothScratch);
}

void SpectrumEngine::splitAndWindow (const float* history0, const float* history1, int historyLength, int startIndex) noexcept
{
    float* const primary = workPrimary.data();
    float* const secondary = workSecondary.data();
    const float* const win = window.data();

    const auto split = [&] (auto&& frame)
    {
        forEachContiguousPiece (historyLength, startIndex, fftSize, [&] (int from, int to, int count)
        {
            for (int i = 0; i < count; ++i)
                frame (history0[from + i], history1[from + i], to + i);
        });
    };

    switch (channelMode)
    {
        case leftRight:
            split ([&] (float a, float b, int i) { primary[i] = a * win[i]; secondary[i] = b * win[i]; });
            break;

        case tonalTransient:
        case monoSum:
            split ([&] (float a, float b, int i) { primary[i] = (a + b) * 0.5f * win[i]; });
            break;

        default:
            split ([&] (float a, float b, int i)
            {
                primary[i] = (a + b) * 0.5f * win[i];
                secondary[i] = (a - b) * 0.5f * win[i];
            });
            break;
    }
}

void SpectrumEngine::transform (std::vector<float>& work) const noexcept
{
    std::fill (work.begin() + fftSize, work.end(), 0.0f);

    // Only the non-negative bins are read; their magnitudes land at positions 0 .. numBins - 1.
    fft->performFrequencyOnlyForwardTransform (work.data(), true);
}

void SpectrumEngine::applyTilt (std::vector<float>& work) const noexcept
{
    juce::FloatVectorOperations::multiply (work.data() + 1, tiltGains.data() + 1, numBins - 1);
}

void SpectrumEngine::splitTonalAndTransient (std::vector<float>& tonalAverage) noexcept
{
    // The running average is the steady (tonal) part; what rises above it is the transient part.
    for (size_t i = 0; i < static_cast<size_t> (numBins); ++i)
    {
        // A magnitude that is not finite (a NaN or infinite sample in the window) counts as
        // silence: once in the running average it would stay there for good.
        const float x = std::isfinite (workPrimary[i]) ? workPrimary[i] : 0.0f;
        const float average = tonalAverage[i] * tonalSmoothing + x * (1.0f - tonalSmoothing);
        tonalAverage[i] = average;
        workPrimary[i] = std::max (0.0f, x - average);
        workSecondary[i] = average;
    }
}

void SpectrumEngine::levelsWithBallistics (const std::vector<float>& work, std::vector<float>& out) const noexcept
{
    const float scale = magnitudeScale / static_cast<float> (fftSize);

    // A rise of more than the threshold shows at once; anything else eases toward the new level.
    // A magnitude that is not finite reads as the floor, as silence does: an infinite level would
    // stick in the ballistics and spread through the smoothing's running sums.
    for (size_t i = 0; i < static_cast<size_t> (numBins); ++i)
    {
        const float s = work[i] * scale;
        const float level = s > 0.0f && std::isfinite (s) ? std::max (20.0f * std::log10 (s), floorDb) : floorDb;
        const float previous = out[i];
        out[i] = level - previous > attackThresholdDb ? level : (1.0f - release) * level + release * previous;
    }
}
