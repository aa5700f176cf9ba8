#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/** Finds the spectral centroid around a point of a trace and turns it into a hue: 20 Hz (or
    silence) gives 0, red; 20 kHz and above give 0.83, violet; logarithmic in between.
*/
class SpectralCentroidTracker
{
public:
    static constexpr int order = 11;
    static constexpr int size = 1 << order;
    static constexpr float maxHue = 0.83f;

    SpectralCentroidTracker();

    /** The hue of the 2048 samples centred on `centre` (samples outside 0 .. count - 1 read as 0,
        and so do samples that are not finite).
    */
    float computeHue (const float* samples, int count, int centre, double sampleRate);

    /** The hue of a centroid frequency. */
    static float hueOf (double centroidHz) noexcept;

private:
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    std::vector<float> work;
};
