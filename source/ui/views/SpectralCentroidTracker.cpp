/*
 * Turns a 2048-sample stretch of a trace into a hue: a normalised Hann window is applied and the
 * FFT magnitudes give a centroid frequency. The hue rises with the logarithm of that frequency
 * between 20 Hz and 20 kHz.
 */
#include "ui/views/SpectralCentroidTracker.h"

#include <cmath>
#include <numeric>

namespace
{
    constexpr double lowestHz = 20.0;
    constexpr double highestHz = 20000.0;
}

SpectralCentroidTracker::SpectralCentroidTracker()
    : fft (std::make_unique<juce::dsp::FFT> (order)),
      window (static_cast<size_t> (size)),
      work (static_cast<size_t> (2 * size), 0.0f)
{
    // Hann window over the whole FFT: 0 at both ends and 1 in the middle.
    for (int i = 0; i < size; ++i)
        window[static_cast<size_t> (i)] = static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (size - 1)));

    const float sum = std::accumulate (window.begin(), window.end(), 0.0f);

    // Scaled so that the window's values sum to size, which makes their mean 1.
    for (auto& w : window)
        w *= static_cast<float> (size) / sum;
}

float SpectralCentroidTracker::computeHue (const float* samples, int count, int centre, double sampleRate)
{
    const int first = centre - size / 2;

    for (int j = 0; j < size; ++j)
    {
        const int i = first + j;
        const float s = (i >= 0 && i < count) ? samples[i] : 0.0f;
        work[static_cast<size_t> (j)] = (std::isfinite (s) ? s : 0.0f) * window[static_cast<size_t> (j)];
    }

    // JUCE's frequency-only transform works in place on 2 * size floats, so the upper half is
    // zeroed before each call.
    std::fill (work.begin() + size, work.end(), 0.0f);
    fft->performFrequencyOnlyForwardTransform (work.data(), true);

    double weighted = 0.0, total = 0.0;

    // The DC bin (k = 0) is left out. Bin k lies at k * sampleRate / size, so at 48 kHz bin 1 is
    // about 23.4 Hz.
    for (int k = 1; k <= size / 2; ++k)
    {
        const double magnitude = work[static_cast<size_t> (k)];
        weighted += k * sampleRate / size * magnitude;
        total += magnitude;
    }

    // Silence, or a sum below 1e-10, reads as 20 Hz, which gives hue 0.
    const double centroid = total < 1.0e-10 ? lowestHz : weighted / total;
    return hueOf (centroid);
}

float SpectralCentroidTracker::hueOf (double centroidHz) noexcept
{
    const double c = std::isfinite (centroidHz) ? juce::jlimit (lowestHz, highestHz, centroidHz) : lowestHz;
    // A log2 position between 20 Hz and 20 kHz, scaled to 0 .. maxHue. About 632 Hz lies halfway
    // and gives about 0.415.
    return static_cast<float> ((std::log2 (c) - std::log2 (lowestHz)) / (std::log2 (highestHz) - std::log2 (lowestHz)) * maxHue);
}
