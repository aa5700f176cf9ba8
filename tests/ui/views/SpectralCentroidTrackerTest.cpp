/*
 * Tests how SpectralCentroidTracker turns a centroid frequency into a hue and how it gets that hue
 * from a trace of samples. hueOf is checked at both ends of its range, beyond them, at the
 * geometric midpoint and on NaN. computeHue is then fed pure tones from the local tone helper,
 * silence, and a short trace with a NaN in it.
 */
#include "ui/views/SpectralCentroidTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // A sine of amplitude 0.5 that starts at zero phase on sample 0, the same shape for every
    // call.
    std::vector<float> tone (double frequency, double sampleRate, int length)
    {
        std::vector<float> samples (static_cast<size_t> (length));

        for (int i = 0; i < length; ++i)
            samples[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));

        return samples;
    }
}

TEST (SpectralCentroidTracker, HueRisesWithTheCentroidFromRedAtTwentyHertzToVioletAtTwentyKilohertz)
{
    EXPECT_FLOAT_EQ (SpectralCentroidTracker::hueOf (20.0), 0.0f);
    EXPECT_FLOAT_EQ (SpectralCentroidTracker::hueOf (5.0), 0.0f);
    EXPECT_FLOAT_EQ (SpectralCentroidTracker::hueOf (20000.0), 0.83f);
    EXPECT_FLOAT_EQ (SpectralCentroidTracker::hueOf (30000.0), 0.83f);
    // The square root of 20 × 20000 is about 632.5 Hz, the geometric middle of the range, so it
    // must land on half of 0.83.
    EXPECT_NEAR (SpectralCentroidTracker::hueOf (std::sqrt (20.0 * 20000.0)), 0.415f, 1.0e-5f);
    EXPECT_FLOAT_EQ (SpectralCentroidTracker::hueOf (std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST (SpectralCentroidTracker, ALowAndAHighToneGetTheHuesOfTheirFrequencies)
{
    SpectralCentroidTracker tracker;
    const double fs = 48000.0;

    for (const double frequency : { 200.0, 1000.0, 6000.0 })
    {
        const auto samples = tone (frequency, fs, 8192);
        // The third argument places the frame inside the 8192 samples; 4096 is the middle, so the
        // whole frame holds the tone.
        const float hue = tracker.computeHue (samples.data(), 8192, 4096, fs);
        // A few bins of leakage move the centroid by a few percent at most.
        EXPECT_NEAR (hue, SpectralCentroidTracker::hueOf (frequency), 0.01f) << frequency;
    }

    const auto low = tone (100.0, fs, 8192), high = tone (8000.0, fs, 8192);
    // By the mapping checked above, 100 Hz gives about 0.83 × log(5) / log(1000) ≈ 0.19 and 8000
    // Hz gives about 0.83 × log(400) / log(1000) ≈ 0.72, a gap of more than 0.4.
    EXPECT_LT (tracker.computeHue (low.data(), 8192, 4096, fs) + 0.4f, tracker.computeHue (high.data(), 8192, 4096, fs));
}

TEST (SpectralCentroidTracker, SilenceAndSamplesOutsideTheTraceReadAsZero)
{
    SpectralCentroidTracker tracker;
    const std::vector<float> silence (4096, 0.0f);
    // A silent frame has no centroid, and the tracker must return exactly zero rather than a NaN
    // from dividing by zero energy.
    EXPECT_EQ (tracker.computeHue (silence.data(), 4096, 2048, 48000.0), 0.0f);

    // Only 100 samples of a tone, centred near the start: the rest of the frame reads as zero,
    // and a NaN in the trace does not spread.
    auto samples = tone (2000.0, 48000.0, 100);
    samples[50] = std::numeric_limits<float>::quiet_NaN();
    const float hue = tracker.computeHue (samples.data(), 100, 10, 48000.0);
    EXPECT_TRUE (std::isfinite (hue));
    // A 2 kHz tone maps to about 0.83 × 2 / 3 ≈ 0.55, so any finite hue above 0.3 shows the tone
    // still dominates despite the NaN and the zero padding.
    EXPECT_GT (hue, 0.3f);
}
