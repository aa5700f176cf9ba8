/*
 * Produces waterfall rows as reassigned spectra. prepare() sizes the transform, the window, its
 * derivative and the buffers, and the constructor calls it so the engine can be used at once.
 * computeRow() mixes the channels and then calls reassignBins(). That method windows the frame
 * twice, transforms both copies, and derives each bin's magnitude and instantaneous frequency.
 * Bins that pass the threshold are folded into pixel columns by maximum and then converted to dB.
 */
#include "ui/views/ReassignmentEngine.h"

#include "ui/views/BlackmanHarris.h"
#include "ui/views/SpectrumEngine.h"

#include <algorithm>
#include <cmath>

ReassignmentEngine::ReassignmentEngine()
{
    prepare (12, 48000.0, -100.0f);
}

void ReassignmentEngine::prepare (int order, double newSampleRate, float newFloorDb)
{
    fftOrder = juce::jlimit (1, 16, order);
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    // A rate of 0 or less keeps the previous rate; the first call, from the constructor, sets
    // 48000.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : sampleRate;
    floorDb = newFloorDb;
    fft = std::make_unique<juce::dsp::FFT> (fftOrder);

    // The periodic four-term Blackman-Harris window and its derivative per sample.
    const auto n = (size_t) fftSize;
    window.resize (n);
    windowDerivative.resize (n);
    const double b = juce::MathConstants<double>::twoPi / fftSize;

    for (size_t i = 0; i < n; ++i)
    {
        const double a = b * (double) i;
        window[i] = (float) BlackmanHarris::at (a);
        // This is the derivative with respect to the sample index of 0.35875 - 0.48829 cos a +
        // 0.14128 cos 2a - 0.01168 cos 3a with a = b i. Each sine coefficient is the cosine
        // coefficient times its harmonic number, and the trailing b is da/di.
        windowDerivative[i] = (float) ((0.48829 * std::sin (a) - 0.28256 * std::sin (2.0 * a) + 0.03504 * std::sin (3.0 * a)) * b);
    }

    // Both buffers hold 2N floats because the real-only forward transform works in place over
    // twice the frame length.
    spectrum.assign (2 * n, 0.0f);
    derivativeSpectrum.assign (2 * n, 0.0f);
    binFrequencies.assign ((size_t) numBins, 0.0f);
    binMagnitudes.assign ((size_t) numBins, 0.0f);
}

float ReassignmentEngine::getThreshold() const noexcept
{
    const float thresholdDb = floorDb + 12.0f;
    // A threshold at or below -100 dB returns 0, so every bin passes. Otherwise the dB value
    // becomes a raw FFT magnitude: a floor of -100 gives -88 dB, that is fftSize x 10^(-4.4) /
    // magnitudeScale.
    return thresholdDb > -100.0f ? (float) fftSize * std::pow (10.0f, thresholdDb / 20.0f) / SpectrumEngine::magnitudeScale
                                 : 0.0f;
}

void ReassignmentEngine::reassignBins (const float* left, const float* right, int channelMode) noexcept
{
    const float leftGain = channelMode == 1 ? 1.0f : 0.5f;
    const float rightGain = channelMode == 1 ? 0.0f : 0.5f;

    for (size_t i = 0; i < (size_t) fftSize; ++i)
    {
        const float mono = left[i] * leftGain + right[i] * rightGain;
        spectrum[i] = mono * window[i];
        derivativeSpectrum[i] = mono * windowDerivative[i];
    }

    // Real-only transforms give bins 0 .. N / 2 as interleaved (re, im) pairs.
    fft->performRealOnlyForwardTransform (spectrum.data(), true);
    fft->performRealOnlyForwardTransform (derivativeSpectrum.data(), true);

    const double binHz = sampleRate / fftSize;
    const double hzPerRadian = sampleRate / juce::MathConstants<double>::twoPi;

    for (size_t k = 0; k < (size_t) numBins; ++k)
    {
        const double re = spectrum[2 * k], im = spectrum[2 * k + 1];
        const double dRe = derivativeSpectrum[2 * k], dIm = derivativeSpectrum[2 * k + 1];
        const double power = re * re + im * im;
        // (re dIm - dRe im) / power is Im(conj(X) dX) / |X|^2, the phase rate in radians per
        // sample, and subtracting it in Hz from the bin centre gives the reassigned frequency.
        // Bins with power of 1e-20 or less keep their centre frequency.
        const double offset = power > 1.0e-20 ? hzPerRadian * (re * dIm - dRe * im) / power : 0.0;

        binMagnitudes[k] = (float) std::sqrt (power);
        binFrequencies[k] = (float) ((double) k * binHz - offset);
    }
}

void ReassignmentEngine::computeRow (const float* left, const float* right, int channelMode,
                                     const FrequencyAxis& axis, std::vector<float>& rowValues)
{
    const int width = (int) rowValues.size();
    // The row is filled with the floor first, so an early return, and any column that receives no
    // bin, reads as the floor.
    std::fill (rowValues.begin(), rowValues.end(), floorDb);

    if (width <= 0 || left == nullptr || right == nullptr)
        return;

    accumulator.assign ((size_t) width, 0.0f);
    reassignBins (left, right, channelMode);

    const float threshold = getThreshold();
    const auto columns = (float) width;

    // Bin 0 (DC) is never drawn.
    for (size_t k = 1; k < (size_t) numBins; ++k)
    {
        const float magnitude = binMagnitudes[k], frequency = binFrequencies[k];

        // The test is written negated so that a NaN magnitude or frequency is skipped too.
        if (! (magnitude >= threshold && frequency >= axis.minHz && frequency <= axis.maxHz))
            continue;

        const auto x = std::lround (axis.positionForFrequency (frequency, columns));

        // Several bins in one column keep the largest magnitude; they are not summed.
        if (x >= 0 && x < width)
            accumulator[(size_t) x] = std::max (accumulator[(size_t) x], magnitude);
    }

    // This reverses the threshold's scaling, so the dB value is relative to full scale; it is
    // clamped from below at the floor.
    const float toFullScale = SpectrumEngine::magnitudeScale / (float) fftSize;

    for (size_t x = 0; x < (size_t) width; ++x)
        if (accumulator[x] > 0.0f)
            rowValues[x] = std::max (floorDb, 20.0f * std::log10 (accumulator[x] * toFullScale));
}
