#include "processor/LoudnessMeter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <numeric>

namespace
{
    using TestSignals::Segment;

    /** |H|^2 of the K-weighting at 48 kHz, from its published coefficients. */
    double kWeightingPowerAt48k (double frequency)
    {
        const auto z = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / 48000.0);
        const auto biquad = [z] (double b0, double b1, double b2, double a1, double a2)
        {
            return (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
        };

        const auto h = biquad (1.5351248595869127, -2.6916961894062723, 1.1983928108527993, -1.6906592931824103, 0.7324807742158501)
                     * biquad (0.9950299263000474, -1.9900598526000948, 0.9950299263000474, -1.9900474548339797, 0.9900722503662099);
        return std::norm (h);
    }

    /** Loudness of a stereo sine with the given peak level in both channels, at 48 kHz. */
    double stereoSineLufsAt48k (double frequency, double levelDb)
    {
        const double amplitude = std::pow (10.0, levelDb / 20.0);
        return 10.0 * std::log10 (2.0 * amplitude * amplitude / 2.0 * kWeightingPowerAt48k (frequency)) - 0.691;
    }

    double toLufs (double meanSquare) { return 10.0 * std::log10 (meanSquare) - 0.691; }

    void feed (LoudnessMeter& meter, const juce::AudioBuffer<float>& buffer, int blockSize = 512)
    {
        TestSignals::forEachBlock (buffer, blockSize, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });
    }

    struct Meter
    {
        explicit Meter (double sampleRate = 48000.0) { meter.prepare (sampleRate); }
        LoudnessMeter meter;
    };
}

// Steady tones read the K-weighted power of the published 48 kHz filter, among them the figure
// of a 997 Hz sine at -18 dBFS: -18.04 LUFS (the high-pass numerator is normalised too).
TEST (LoudnessMeter, SteadyTonesReadTheKWeightedLevel)
{
    const double frequencies[] { 25.0, 60.0, 150.0, 997.0, 3000.0, 8000.0, 16000.0 };

    for (const double frequency : frequencies)
    {
        SCOPED_TRACE (frequency);
        Meter m;
        feed (m.meter, TestSignals::toneSegments (48000.0, frequency, { { 4.0, -18.0 } }));
        EXPECT_NEAR (m.meter.getShortTermLufs(), stereoSineLufsAt48k (frequency, -18.0), 0.01);
        EXPECT_NEAR (m.meter.getMomentaryLufs(), stereoSineLufsAt48k (frequency, -18.0), 0.01);
    }

    Meter m;
    feed (m.meter, TestSignals::toneSegments (48000.0, 997.0, { { 3.5, -18.0 } }));
    EXPECT_NEAR (m.meter.getShortTermLufs(), -18.04, 0.005);
}

// Until four blocks exist the momentary window is shorter; short-term likewise until thirty.
TEST (LoudnessMeter, StartsWithShorterWindows)
{
    const std::vector<double> levels { -20.0, -30.0, -25.0, -35.0, -15.0, -28.0 };
    Meter m;
    std::vector<double> energies;

    for (const double level : levels)
    {
        feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 0.1, level } }), 4800);
        energies.push_back (std::pow (10.0, (stereoSineLufsAt48k (1000.0, level) + 0.691) / 10.0));

        const auto count = energies.size();
        const auto window = std::min<size_t> (count, 4);
        const double momentary = std::accumulate (energies.end() - static_cast<std::ptrdiff_t> (window), energies.end(), 0.0) / static_cast<double> (window);
        const double shortTerm = std::accumulate (energies.begin(), energies.end(), 0.0) / static_cast<double> (count);

        EXPECT_NEAR (m.meter.getMomentaryLufs(), toLufs (momentary), 0.05) << count;
        EXPECT_NEAR (m.meter.getShortTermLufs(), toLufs (shortTerm), 0.05) << count;
    }
}

TEST (LoudnessMeter, SilenceReadsNoValueAndZeroRatios)
{
    Meter m;
    juce::AudioBuffer<float> silence (2, 48000 * 8);
    silence.clear();
    feed (m.meter, silence);

    const auto& meter = m.meter;
    for (const float reading : { meter.getMomentaryLufs(), meter.getShortTermLufs(), meter.getIntegratedLufs(), meter.getShortTermPeakDb(),
                                 meter.getLoudnessRange(), meter.getMaxMomentaryLufs(), meter.getMaxShortTermLufs(), meter.getMaxPeakDb() })
        EXPECT_EQ (reading, -100.0f);

    EXPECT_EQ (meter.getPeakToShortTermRatio(), 0.0f);
    EXPECT_EQ (meter.getPeakToLoudnessRatio(), 0.0f);
    EXPECT_EQ (meter.getShortTermPeakHeadroom(), 0.0f);
    float history[8];
    EXPECT_EQ (meter.copyLufsHistory (history, 8), 0);
}

// The absolute gate at -70 LUFS: a quiet signal has no integrated loudness or range, and
// silence after a loud passage leaves the integrated loudness of that passage.
TEST (LoudnessMeter, AbsoluteGateIgnoresQuietAndSilentBlocks)
{
    Meter quiet;
    feed (quiet.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 8.0, -75.0 } }));
    EXPECT_NEAR (quiet.meter.getMomentaryLufs(), -75.0f, 0.1f);
    EXPECT_EQ (quiet.meter.getIntegratedLufs(), -100.0f);
    EXPECT_EQ (quiet.meter.getLoudnessRange(), -100.0f);

    Meter loudThenSilent;
    feed (loudThenSilent.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 5.0, -20.0 }, { 20.0, -200.0 } }));
    // 47 full momentary windows and three that reach into the silence (3/4, 1/2, 1/4 loud) pass
    // the gates; every later one falls below the absolute gate.
    const double passed = (47.0 + 0.75 + 0.5 + 0.25) / 50.0;
    EXPECT_NEAR (loudThenSilent.meter.getIntegratedLufs(), stereoSineLufsAt48k (1000.0, -20.0) + 10.0 * std::log10 (passed), 0.02);
    EXPECT_EQ (loudThenSilent.meter.getMomentaryLufs(), -100.0f);
}

// A reset request clears the gated measurements, maxima and history at the next block, while
// momentary and short-term go on over the blocks that came before it.
TEST (LoudnessMeter, ResetRequestStartsTheGatedMeasurementsAfresh)
{
    Meter m;
    auto& meter = m.meter;
    feed (meter, TestSignals::toneSegments (48000.0, 1000.0, { { 5.0, -20.0 } }), 4800);
    const float momentaryBefore = meter.getMomentaryLufs();

    meter.requestLufsReset();
    EXPECT_GT (meter.getIntegratedLufs(), -100.0f);   // nothing happens before the next block

    meter.process (juce::AudioBuffer<float> (2, 0));
    for (const float reading : { meter.getIntegratedLufs(), meter.getLoudnessRange(), meter.getMaxMomentaryLufs(),
                                 meter.getMaxShortTermLufs(), meter.getMaxPeakDb() })
        EXPECT_EQ (reading, -100.0f);
    EXPECT_EQ (meter.getPeakToLoudnessRatio(), 0.0f);
    EXPECT_EQ (meter.getMomentaryLufs(), momentaryBefore);
    float history[4];
    EXPECT_EQ (meter.copyLufsHistory (history, 4), 0);

    // Three seconds at -30 dBFS: the first momentary windows still hold the -20 dBFS blocks.
    feed (meter, TestSignals::toneSegments (48000.0, 1000.0, { { 3.0, -30.0 } }), 4800);
    const double quiet = std::pow (10.0, (stereoSineLufsAt48k (1000.0, -30.0) + 0.691) / 10.0);
    std::vector<double> momentaryEnergies;
    for (int k = 1; k <= 30; ++k)
        momentaryEnergies.push_back (quiet * (std::max (0, 4 - k) * 10.0 + std::min (k, 4)) / 4.0);

    const double integrated = std::accumulate (momentaryEnergies.begin(), momentaryEnergies.end(), 0.0) / 30.0;
    EXPECT_NEAR (meter.getIntegratedLufs(), toLufs (integrated), 0.05);
    EXPECT_NEAR (meter.getMaxMomentaryLufs(), toLufs (momentaryEnergies.front()), 0.05);
}

TEST (LoudnessMeter, OneChannelBufferCountsOnBothSides)
{
    const auto signal = TestSignals::noise (1, 48000 * 4, 0.5f, 31);
    juce::AudioBuffer<float> leftOnly (2, signal.getNumSamples());
    leftOnly.copyFrom (0, 0, signal, 0, 0, signal.getNumSamples());
    leftOnly.clear (1, 0, signal.getNumSamples());

    Meter mono, stereo;
    feed (mono.meter, signal);
    feed (stereo.meter, leftOnly);
    EXPECT_NEAR (mono.meter.getShortTermLufs() - stereo.meter.getShortTermLufs(), 10.0 * std::log10 (2.0), 0.001);
    EXPECT_EQ (mono.meter.getMaxPeakDb(), stereo.meter.getMaxPeakDb());
}

TEST (LoudnessMeter, CopiesTheNewestShortTermValuesOldestFirst)
{
    Meter m (8000.0);   // short blocks keep the five-minute history cheap to fill
    auto& meter = m.meter;
    std::vector<float> readings;

    for (int block = 0; block < 3100; ++block)
    {
        feed (meter, TestSignals::noise (2, 800, 0.01f + 0.9f * static_cast<float> (block % 97) / 97.0f, block), 800);
        readings.push_back (meter.getShortTermLufs());

        if (block == 1)
        {
            std::vector<float> copy (5000);
            ASSERT_EQ (meter.copyLufsHistory (copy.data(), 5000), 2);
            EXPECT_EQ (copy[0], readings[0]);
            EXPECT_EQ (copy[1], readings[1]);
        }
    }

    std::vector<float> copy (5000);
    ASSERT_EQ (meter.copyLufsHistory (copy.data(), 5000), 3000);
    EXPECT_TRUE (std::equal (readings.end() - 3000, readings.end(), copy.begin()));
    ASSERT_EQ (meter.copyLufsHistory (copy.data(), 10), 10);
    EXPECT_TRUE (std::equal (readings.end() - 10, readings.end(), copy.begin()));
    EXPECT_EQ (meter.copyLufsHistory (nullptr, 10), 0);
    EXPECT_EQ (meter.copyLufsHistory (copy.data(), 0), 0);
}

// The 3 s peak forgets a spike 3 s after its block; the maximum keeps it.
TEST (LoudnessMeter, ShortTermPeakCoversTheLastThreeSeconds)
{
    Meter m;
    auto& meter = m.meter;
    auto signal = TestSignals::noise (2, 48000 * 7, 0.1f, 41);
    signal.setSample (1, 48000 + 123, -0.9f);
    const auto feedSeconds = [&] (double from, double to)
    {
        const int start = static_cast<int> (from * 48000), end = static_cast<int> (to * 48000);
        feed (meter, juce::AudioBuffer<float> (signal.getArrayOfWritePointers(), 2, start, end - start), 4800);
    };

    const float spikeDb = 20.0f * std::log10 (0.9f);
    feedSeconds (0.0, 4.0);
    EXPECT_FLOAT_EQ (meter.getShortTermPeakDb(), spikeDb);
    EXPECT_FLOAT_EQ (meter.getShortTermPeakHeadroom(), -spikeDb);
    EXPECT_NEAR (meter.getPeakToShortTermRatio(), spikeDb - meter.getShortTermLufs(), 1.0e-4);

    feedSeconds (4.0, 7.0);
    EXPECT_LT (meter.getShortTermPeakDb(), 20.0f * std::log10 (0.1f) + 0.01f);
    EXPECT_FLOAT_EQ (meter.getMaxPeakDb(), spikeDb);
}

// A non-finite sample spoils one block at most: the filters start again and the readings recover.
TEST (LoudnessMeter, RecoversFromNonFiniteInput)
{
    Meter m;
    auto spoiled = TestSignals::toneSegments (48000.0, 1000.0, { { 0.2, -20.0 } });
    spoiled.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    spoiled.setSample (1, 200, std::numeric_limits<float>::infinity());
    feed (m.meter, spoiled);
    feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 8.0, -20.0 } }));

    EXPECT_NEAR (m.meter.getShortTermLufs(), stereoSineLufsAt48k (1000.0, -20.0), 0.01);
    EXPECT_NEAR (m.meter.getIntegratedLufs(), stereoSineLufsAt48k (1000.0, -20.0), 0.05);
    EXPECT_TRUE (std::isfinite (m.meter.getLoudnessRange()));
}
