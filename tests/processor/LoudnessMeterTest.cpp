/*
 * Tests LoudnessMeter, which takes audio buffers of any length and measures in 100 ms blocks. It
 * reports momentary, short-term and gated integrated loudness, loudness range, maxima, sample
 * peaks, two peak-to-loudness ratios and a short-term history. Readings are compared with values
 * derived here: the K-weighted level of steady tones, energy averages converted with toLufs, and
 * BlockModel. BlockModel is a double-precision model fed one finished block's K-weighted mean
 * square and sample peak at a time. A reading of -100 means no value, and ratios with no value
 * read 0.
 */
#include "processor/LoudnessMeter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <deque>
#include <iostream>
#include <numeric>

namespace
{
    using TestSignals::Segment;
    using TestSignals::stereoSineLufsAt48k;

    // BS.1770's conversion from a mean square to LUFS. It has no floor, so callers pass positive
    // energies.
    double toLufs (double meanSquare) { return 10.0 * std::log10 (meanSquare) - 0.691; }

    // The default of 512 samples does not divide a 4800-sample block at 48 kHz, so blocks end
    // partway through a host buffer.
    void feed (LoudnessMeter& meter, const juce::AudioBuffer<float>& buffer, int blockSize = 512)
    {
        TestSignals::forEachBlock (buffer, blockSize, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });
    }

    struct Meter
    {
        explicit Meter (double sampleRate = 48000.0) { meter.prepare (sampleRate); }
        LoudnessMeter meter;
    };

    // The model's "no value" reading, matching the meter's -100.
    constexpr double none = -100.0;

    /** The meter's quantities in double precision, built directly from the algorithm's rules,
        fed one finished 100 ms block (its K-weighted mean square and its sample peak) at a time. */
    struct BlockModel
    {
        // A mean square at or below 1e-12 has no value. For example, 0.01 reads 10 log10(0.01) -
        // 0.691 = -20.691 LUFS.
        static double lufs (double meanSquare) { return meanSquare > 1.0e-12 ? 10.0 * std::log10 (meanSquare) - 0.691 : none; }
        // The result is never below none. A peak of 0.5 reads about -6.02 dB.
        static double decibels (double peak)   { return peak > 1.0e-12 ? std::max (none, 20.0 * std::log10 (peak)) : none; }
        // Only values above none count. A maximum at none takes any such value, after which it
        // only rises: from none, -30 gives -30, and a later -40 leaves -30.
        static double raise (double maximum, double value) { return value > none && (maximum <= none || value > maximum) ? value : maximum; }

        // Averages the newest n values; callers keep n between 1 and the deque's size.
        static double meanOfLast (const std::deque<double>& values, size_t n)
        {
            return std::accumulate (values.end() - static_cast<std::ptrdiff_t> (n), values.end(), 0.0) / static_cast<double> (n);
        }

        // The gate is inclusive: a value equal to it passes.
        static std::vector<double> atOrAbove (const std::vector<double>& values, double gate)
        {
            std::vector<double> passed;
            std::copy_if (values.begin(), values.end(), std::back_inserter (passed), [gate] (double v) { return v >= gate; });
            return passed;
        }

        static double mean (const std::vector<double>& values) { return std::accumulate (values.begin(), values.end(), 0.0) / static_cast<double> (values.size()); }

        // 10^-6.9309 is the mean square of -70 LUFS, since -69.309 - 0.691 = -70. Values that pass
        // it are averaged, and a second gate 10 LU below that average, but never below -70 LUFS,
        // picks the values for the result.
        static double integratedOf (const std::vector<double>& momentaryValues)
        {
            const double absoluteGate = std::pow (10.0, -6.9309);
            const auto loud = atOrAbove (momentaryValues, absoluteGate);
            if (loud.empty())
                return none;

            const double ungated = lufs (mean (loud));
            // For an ungated reading of -20 LUFS the relative gate sits at -30 LUFS, a mean square
            // of 10^((-30 + 0.691) / 10).
            const auto passed = atOrAbove (loud, std::max (std::pow (10.0, (ungated - 10.0 + 0.691) / 10.0), absoluteGate));
            return passed.empty() ? ungated : lufs (mean (passed));
        }

        // Returns none until 30 short-term values exist. The model recomputes only when the count
        // reaches a multiple of 10, and values start at block 30, so the first range appears after
        // block 59.
        static double rangeOf (const std::vector<double>& shortTermValues)
        {
            const double absoluteGate = std::pow (10.0, -6.9309);
            if (shortTermValues.size() < 30)
                return none;

            const auto loud = atOrAbove (shortTermValues, absoluteGate);
            if (loud.empty())
                return none;

            // The relative gate for the range lies 20 LU below the mean of the values that passed
            // the absolute gate.
            auto passed = atOrAbove (loud, std::pow (10.0, (lufs (mean (loud)) - 20.0 + 0.691) / 10.0));
            if (passed.size() < 2)
                return 0.0;

            std::sort (passed.begin(), passed.end());
            const auto k = static_cast<double> (passed.size() - 1);
            // Ranks come from the floor of k × 0.1 and k × 0.95. With 30 values, k = 29, so the
            // low end is index 2 and the high end is index 27.
            const double low = passed[static_cast<size_t> (std::floor (k * 0.1))], high = passed[static_cast<size_t> (std::floor (k * 0.95))];
            // A ratio of mean squares in decibels equals a difference in LU. It is 0 when the low
            // end is not below the high end.
            return low > 0.0 && low < high ? 10.0 * std::log10 (high / low) : 0.0;
        }

        void addBlock (double meanSquare, double peak)
        {
            energies.push_back (meanSquare);
            peaks.push_back (peak);
            // Windows cap at 30 blocks (3 s) and 4 blocks (400 ms). Before that they cover every
            // block so far.
            const size_t count = std::min<size_t> (energies.size(), 30);
            const double momentaryMs = meanOfLast (energies, std::min<size_t> (count, 4));
            const double shortMs = meanOfLast (energies, count);

            momentary = lufs (momentaryMs);
            shortTerm = lufs (shortMs);
            // The maximum momentary value waits for a full 400 ms window; the maximum short-term
            // value below waits likewise for a full 3 s window.
            if (energies.size() >= 4)
                maxMomentary = raise (maxMomentary, momentary);

            // Only short-term values above none enter the history, so a silent start adds nothing
            // to it.
            if (shortTerm > none)
            {
                if (energies.size() >= 30)
                    maxShortTerm = raise (maxShortTerm, shortTerm);

                display.push_back (shortTerm);
            }

            // The 3 s peak is the largest sample peak among the newest 30 blocks.
            shortTermPeak = decibels (*std::max_element (peaks.end() - static_cast<std::ptrdiff_t> (std::min<size_t> (peaks.size(), 30)), peaks.end()));
            if (peak > 1.0e-12)
                maxPeak = raise (maxPeak, decibels (peak));

            // Either side lacking a value makes the ratio 0.
            peakToShortTerm = shortTermPeak > none && shortTerm > none ? shortTermPeak - shortTerm : 0.0;

            // Momentary values are collected from block 4, and the integration is redone on every
            // tenth one, first at block 13 (4 + 9). The peak-to-loudness ratio is updated only at
            // those moments.
            if (energies.size() >= 4)
            {
                gating.push_back (momentaryMs);
                if (gating.size() % 10 == 0)
                {
                    integrated = integratedOf (gating);
                    peakToLoudness = maxPeak > none && integrated > none ? maxPeak - integrated : 0.0;
                }
            }

            // Short-term values for the range are collected from block 30 onward, with the range
            // recomputed on every tenth.
            if (energies.size() >= 30)
            {
                ranging.push_back (shortMs);
                if (ranging.size() % 10 == 0)
                    range = rangeOf (ranging);
            }
        }

        std::deque<double> energies, peaks;
        std::vector<double> gating, ranging, display;
        double momentary = none, shortTerm = none, integrated = none, range = none, maxMomentary = none, maxShortTerm = none,
               shortTermPeak = none, maxPeak = none, peakToShortTerm = 0.0, peakToLoudness = 0.0;
    };

    /** Every level reads "none" (-100) and both ratios 0. */
    void expectNoReadings (const LoudnessMeter& meter)
    {
        // All eight level readings must be exactly -100.
        for (const float reading : { meter.getMomentaryLufs(), meter.getShortTermLufs(), meter.getIntegratedLufs(), meter.getShortTermPeakDb(),
                                     meter.getLoudnessRange(), meter.getMaxMomentaryLufs(), meter.getMaxShortTermLufs(), meter.getMaxPeakDb() })
            EXPECT_EQ (reading, -100.0f);

        EXPECT_EQ (meter.getPeakToShortTermRatio(), 0.0f);
        EXPECT_EQ (meter.getPeakToLoudnessRatio(), 0.0f);
    }
}

// Steady tones read the K-weighted power of the published 48 kHz filter.
TEST (LoudnessMeter, SteadyTonesReadTheKWeightedLevel)
{
    const double frequencies[] { 25.0, 60.0, 150.0, 997.0, 3000.0, 8000.0, 16000.0 };

    for (const double frequency : frequencies)
    {
        SCOPED_TRACE (frequency);
        Meter m;
        // Four seconds fill the 3 s short-term window with steady tone, so both windows read the
        // tone's level.
        feed (m.meter, TestSignals::toneSegments (48000.0, frequency, { { 4.0, -18.0 } }));
        EXPECT_NEAR (m.meter.getShortTermLufs(), stereoSineLufsAt48k (frequency, -18.0), 0.01);
        EXPECT_NEAR (m.meter.getMomentaryLufs(), stereoSineLufsAt48k (frequency, -18.0), 0.01);
    }

}

// Until four blocks exist the momentary window is shorter; short-term likewise until thirty.
TEST (LoudnessMeter, StartsWithShorterWindows)
{
    const std::vector<double> levels { -20.0, -30.0, -25.0, -35.0, -15.0, -28.0 };
    Meter m;
    std::vector<double> energies;

    for (const double level : levels)
    {
        // Each 4800-sample piece completes exactly one meter block, so the readings are checked
        // block by block.
        feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 0.1, level } }), 4800);
        // Inverts toLufs to get each block's mean square from the tone's expected loudness.
        energies.push_back (std::pow (10.0, (stereoSineLufsAt48k (1000.0, level) + 0.691) / 10.0));

        const auto count = energies.size();
        const auto window = std::min<size_t> (count, 4);
        const double momentary = std::accumulate (energies.end() - static_cast<std::ptrdiff_t> (window), energies.end(), 0.0) / static_cast<double> (window);
        // Six blocks never fill 30, so short-term is the mean over every block so far.
        const double shortTerm = std::accumulate (energies.begin(), energies.end(), 0.0) / static_cast<double> (count);

        EXPECT_NEAR (m.meter.getMomentaryLufs(), toLufs (momentary), 0.05) << count;
        EXPECT_NEAR (m.meter.getShortTermLufs(), toLufs (shortTerm), 0.05) << count;
    }
}

// The maxima take full windows only: a loud first 100 ms is neither the max momentary nor the
// max short-term, which are the 400 ms and 3 s windows that hold it.
TEST (LoudnessMeter, MaximaTakeOnlyFullWindows)
{
    Meter m;
    feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 0.1, -6.0 }, { 4.9, -30.0 } }), 4800);

    const auto energyOf = [] (double levelDb) { return std::pow (10.0, (stereoSineLufsAt48k (1000.0, levelDb) + 0.691) / 10.0); };
    const double loud = energyOf (-6.0), quiet = energyOf (-30.0);

    // The loudest full momentary window is the first one: the loud block and three quiet ones. The
    // meter's earlier, shorter windows holding only the loud block would read higher but must not
    // count.
    EXPECT_NEAR (m.meter.getMaxMomentaryLufs(), toLufs ((loud + 3.0 * quiet) / 4.0), 0.05);
    // Likewise the first full 3 s window, which holds one loud block and 29 quiet ones.
    EXPECT_NEAR (m.meter.getMaxShortTermLufs(), toLufs ((loud + 29.0 * quiet) / 30.0), 0.05);
    EXPECT_NEAR (m.meter.getShortTermLufs(), toLufs (quiet), 0.05) << "the live readings go on as before";
}

TEST (LoudnessMeter, SilenceReadsNoValueAndZeroRatios)
{
    Meter m;
    juce::AudioBuffer<float> silence (2, 48000 * 8);
    silence.clear();
    feed (m.meter, silence);

    const auto& meter = m.meter;
    expectNoReadings (meter);
    EXPECT_EQ (meter.getShortTermPeakHeadroom(), 0.0f);
    float history[8];
    // The history count is 0 because no short-term value above -100 was ever recorded.
    EXPECT_EQ (meter.copyLufsHistory (history, 8), 0);
}

// The absolute gate at -70 LUFS: a quiet signal has no integrated loudness or range, and
// silence after a loud passage leaves the integrated loudness of that passage.
TEST (LoudnessMeter, AbsoluteGateIgnoresQuietAndSilentBlocks)
{
    Meter quiet;
    // At -75 the tone still has a momentary reading, but every value falls below the -70 gate.
    feed (quiet.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 8.0, -75.0 } }));
    EXPECT_NEAR (quiet.meter.getMomentaryLufs(), -75.0f, 0.1f);
    EXPECT_EQ (quiet.meter.getIntegratedLufs(), -100.0f);
    EXPECT_EQ (quiet.meter.getLoudnessRange(), -100.0f);

    Meter loudThenSilent;
    // Fifty loud blocks, followed by silence at -200 dB.
    feed (loudThenSilent.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 5.0, -20.0 }, { 20.0, -200.0 } }));
    // 47 full momentary windows and three that reach into the silence (3/4, 1/2, 1/4 loud) pass
    // the gates; every later one falls below the absolute gate.
    const double passed = (47.0 + 0.75 + 0.5 + 0.25) / 50.0;
    // The gated mean keeps 48.5/50 = 0.97 of the loud energy. That puts the reading 10 log10(0.97)
    // ≈ -0.13 dB from the tone's level.
    EXPECT_NEAR (loudThenSilent.meter.getIntegratedLufs(), stereoSineLufsAt48k (1000.0, -20.0) + 10.0 * std::log10 (passed), 0.02);
    EXPECT_EQ (loudThenSilent.meter.getMomentaryLufs(), -100.0f);
}

// A reset request clears the measurements at the start of the next buffer: from there on
// integrated loudness, range, the maxima, both ratios and the history read as a meter prepared
// at that moment does for the same audio, while momentary and short-term go on over the blocks
// that came before it. Loud noise, then 25 dB quieter noise; the reset falls inside a 100 ms block.
TEST (LoudnessMeter, ResetReadsAsAMeterPreparedAtThatMoment)
{
    Meter m;
    auto& meter = m.meter;
    constexpr int hostBlock = 1000;
    // 30 s is exactly 300 blocks, and 7000 more samples make one block plus 2200, so the reset
    // falls 2200 samples into a block.
    const auto loud = TestSignals::noise (2, 30 * 48000 + 7 * hostBlock, 0.9f, 21);
    feed (meter, loud, hostBlock);
    const float momentaryBefore = meter.getMomentaryLufs();

    meter.requestLufsReset();
    EXPECT_GT (meter.getIntegratedLufs(), -100.0f);   // nothing happens before the next buffer

    // A zero-length buffer is enough to apply the requested reset. It completes no block, so
    // momentary must stay unchanged.
    meter.process (juce::AudioBuffer<float> (2, 0));
    for (const float reading : { meter.getIntegratedLufs(), meter.getLoudnessRange(), meter.getMaxMomentaryLufs(),
                                 meter.getMaxShortTermLufs(), meter.getMaxPeakDb() })
        EXPECT_EQ (reading, -100.0f);
    EXPECT_EQ (meter.getPeakToLoudnessRatio(), 0.0f);
    EXPECT_EQ (meter.getPeakToShortTermRatio(), 0.0f);
    EXPECT_EQ (meter.getMomentaryLufs(), momentaryBefore);
    float history[4];
    EXPECT_EQ (meter.copyLufsHistory (history, 4), 0);

    // This meter is prepared at the moment of the reset and fed the same quiet audio from then on.
    Meter fresh;
    const auto quiet = TestSignals::noise (2, 30 * 48000, 0.05f, 22);
    int checks = 0;

    TestSignals::forEachBlock (quiet, hostBlock, [&] (const juce::AudioBuffer<float>& block)
    {
        meter.process (block);
        fresh.meter.process (block);

        // Checks run every 50 host buffers, about 1.04 s apart.
        if (++checks % 50 != 0)
            return;

        SCOPED_TRACE (juce::String (checks * hostBlock / 48000.0, 2) + " s after the reset");
        EXPECT_FLOAT_EQ (meter.getIntegratedLufs(), fresh.meter.getIntegratedLufs());
        EXPECT_FLOAT_EQ (meter.getLoudnessRange(), fresh.meter.getLoudnessRange());
        EXPECT_FLOAT_EQ (meter.getMaxMomentaryLufs(), fresh.meter.getMaxMomentaryLufs());
        EXPECT_FLOAT_EQ (meter.getMaxShortTermLufs(), fresh.meter.getMaxShortTermLufs());
        EXPECT_FLOAT_EQ (meter.getMaxPeakDb(), fresh.meter.getMaxPeakDb());
        EXPECT_FLOAT_EQ (meter.getPeakToLoudnessRatio(), fresh.meter.getPeakToLoudnessRatio());
        EXPECT_FLOAT_EQ (meter.getPeakToShortTermRatio(), fresh.meter.getPeakToShortTermRatio());

        std::vector<float> afterReset (400), fromFresh (400);
        // Both histories must agree in length before their values are compared.
        const int n = meter.copyLufsHistory (afterReset.data(), 400);
        ASSERT_EQ (n, fresh.meter.copyLufsHistory (fromFresh.data(), 400));
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ (afterReset[static_cast<size_t> (i)], fromFresh[static_cast<size_t> (i)]) << i;
    });

    std::cout << "30 s after the reset: integrated " << meter.getIntegratedLufs() << " (fresh " << fresh.meter.getIntegratedLufs()
              << "), range " << meter.getLoudnessRange() << " (" << fresh.meter.getLoudnessRange() << "), max momentary "
              << meter.getMaxMomentaryLufs() << " (" << fresh.meter.getMaxMomentaryLufs() << "), max short-term "
              << meter.getMaxShortTermLufs() << " (" << fresh.meter.getMaxShortTermLufs() << "), PLR "
              << meter.getPeakToLoudnessRatio() << " (" << fresh.meter.getPeakToLoudnessRatio() << ")\n";
}

TEST (LoudnessMeter, OneChannelBufferCountsOnBothSides)
{
    // One channel of noise and the same noise in the left of a stereo buffer.
    const auto signal = TestSignals::noise (1, 48000 * 4, 0.5f, 31);
    juce::AudioBuffer<float> leftOnly (2, signal.getNumSamples());
    leftOnly.copyFrom (0, 0, signal, 0, 0, signal.getNumSamples());
    leftOnly.clear (1, 0, signal.getNumSamples());

    Meter mono, stereo;
    feed (mono.meter, signal);
    feed (stereo.meter, leftOnly);
    // The one-channel buffer counts its channel on both sides, so it reads 10 log10(2) ≈ 3.01 dB
    // louder. Its peak is the same.
    EXPECT_NEAR (mono.meter.getShortTermLufs() - stereo.meter.getShortTermLufs(), 10.0 * std::log10 (2.0), 0.001);
    EXPECT_EQ (mono.meter.getMaxPeakDb(), stereo.meter.getMaxPeakDb());
}

TEST (LoudnessMeter, CopiesTheNewestShortTermValuesOldestFirst)
{
    // At 8 kHz a block is 800 samples.
    Meter m (8000.0);   // short blocks keep the five-minute history cheap to fill
    auto& meter = m.meter;
    std::vector<float> readings;

    for (int block = 0; block < 3100; ++block)
    {
        // The level steps through 97 values and the seed changes every block, so consecutive
        // short-term readings differ.
        feed (meter, TestSignals::noise (2, 800, 0.01f + 0.9f * static_cast<float> (block % 97) / 97.0f, block), 800);
        readings.push_back (meter.getShortTermLufs());

        if (block == 1)
        {
            std::vector<float> copy (5000);
            // After two blocks the history already holds both short-term readings, oldest first.
            ASSERT_EQ (meter.copyLufsHistory (copy.data(), 5000), 2);
            EXPECT_EQ (copy[0], readings[0]);
            EXPECT_EQ (copy[1], readings[1]);
        }
    }

    std::vector<float> copy (5000);
    // After 3100 blocks the history holds 3000 values (five minutes at ten per second), having
    // dropped the oldest 100.
    ASSERT_EQ (meter.copyLufsHistory (copy.data(), 5000), 3000);
    EXPECT_TRUE (std::equal (readings.end() - 3000, readings.end(), copy.begin()));
    // A smaller destination gets the newest values, still oldest first.
    ASSERT_EQ (meter.copyLufsHistory (copy.data(), 10), 10);
    EXPECT_TRUE (std::equal (readings.end() - 10, readings.end(), copy.begin()));
    // A null destination or a zero count copies nothing and returns 0.
    EXPECT_EQ (meter.copyLufsHistory (nullptr, 10), 0);
    EXPECT_EQ (meter.copyLufsHistory (copy.data(), 0), 0);
}

// The 3 s peak forgets a spike 3 s after its block; the maximum keeps it.
TEST (LoudnessMeter, ShortTermPeakCoversTheLastThreeSeconds)
{
    Meter m;
    auto& meter = m.meter;
    auto signal = TestSignals::noise (2, 48000 * 7, 0.1f, 41);
    // The spike lies in block 10, which ends at 52800 samples, 1.1 s in.
    signal.setSample (1, 48000 + 123, -0.9f);
    const auto feedSeconds = [&] (double from, double to)
    {
        const int start = static_cast<int> (from * 48000), end = static_cast<int> (to * 48000);
        // This buffer refers to the signal's own channel data from start to end without copying
        // it.
        feed (meter, juce::AudioBuffer<float> (signal.getArrayOfWritePointers(), 2, start, end - start), 4800);
    };

    // 20 log10(0.9) ≈ -0.915 dB.
    const float spikeDb = 20.0f * std::log10 (0.9f);
    feedSeconds (0.0, 4.0);
    EXPECT_FLOAT_EQ (meter.getShortTermPeakDb(), spikeDb);
    EXPECT_FLOAT_EQ (meter.getShortTermPeakHeadroom(), -spikeDb);
    EXPECT_NEAR (meter.getPeakToShortTermRatio(), spikeDb - meter.getShortTermLufs(), 1.0e-4);

    feedSeconds (4.0, 7.0);
    // By 7 s the spike's block ended more than 3 s earlier, so only the noise, whose peak is at
    // most 0.1 (-20 dB), remains.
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
    // Eight seconds of clean tone refill every window after the spoiled part.
    feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 8.0, -20.0 } }));

    EXPECT_NEAR (m.meter.getShortTermLufs(), stereoSineLufsAt48k (1000.0, -20.0), 0.01);
    EXPECT_NEAR (m.meter.getIntegratedLufs(), stereoSineLufsAt48k (1000.0, -20.0), 0.05);
    EXPECT_TRUE (std::isfinite (m.meter.getLoudnessRange()));
}

// Every reading after every 100 ms block against the model, on noise whose level changes from
// block to block, with stretches of digital silence and of noise below the absolute gate: the
// running windows, the integration every tenth momentary value (first after 13 blocks), the
// range's gates and ranks (first after 59 blocks), the maxima, both ratios and the history.
TEST (LoudnessMeter, EveryReadingFollowsTheBlockRules)
{
    // 420 blocks of 4800 samples, 42 s in all.
    constexpr int blockSize = 4800, numBlocks = 420;
    const auto levelDbOf = [] (int block)
    {
        if (block >= 150 && block < 190) return -1000.0;                     // digital silence
        if (block >= 190 && block < 240) return -85.0;                       // below the absolute gate
        // The fractional part moves by a fixed step each block, so the level jumps around within
        // -12 to -48 dBFS.
        return -12.0 - 36.0 * std::fmod (0.5 + block * 0.6180339887, 1.0);   // -12 .. -48 dBFS
    };

    Meter m;
    BlockModel model;
    // The model's own K-weighting filters, a shelf followed by a high-pass, one pair per channel,
    // run in double.
    auto shelf = std::array { TestSignals::kWeightingShelfAt48k(), TestSignals::kWeightingShelfAt48k() };
    auto highPass = std::array { TestSignals::kWeightingHighPassAt48k(), TestSignals::kWeightingHighPassAt48k() };
    juce::Random random (2024);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        const auto peakLevel = static_cast<float> (std::pow (10.0, levelDbOf (b) / 20.0));
        double sum = 0.0, peak = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = peakLevel * (2.0f * random.nextFloat() - 1.0f);
                block.setSample (channel, i, x);
                const double y = highPass[static_cast<size_t> (channel)].process (shelf[static_cast<size_t> (channel)].process (x));
                // Both channels' squares go into one sum that is divided by the block length, so
                // the channel powers add with weight 1 each.
                sum += y * y;
                peak = std::max (peak, static_cast<double> (std::abs (x)));
            }

        model.addBlock (sum / blockSize, peak);

        // Pieces that do not line up with the 100 ms blocks.
        for (const auto& [start, length] : { std::pair { 0, 700 }, std::pair { 700, 3100 }, std::pair { 3800, 1000 } })
            m.meter.process (juce::AudioBuffer<float> (block.getArrayOfWritePointers(), 2, start, length));

        // The three pieces total 4800 samples, so the meter has just finished this block when the
        // readings are taken.
        SCOPED_TRACE ("after block " + juce::String (b + 1));
        const auto& meter = m.meter;
        const std::pair<float, double> lufsReadings[] {
            { meter.getMomentaryLufs(), model.momentary }, { meter.getShortTermLufs(), model.shortTerm },
            { meter.getIntegratedLufs(), model.integrated }, { meter.getLoudnessRange(), model.range },
            { meter.getMaxMomentaryLufs(), model.maxMomentary }, { meter.getMaxShortTermLufs(), model.maxShortTerm },
            { meter.getPeakToShortTermRatio(), model.peakToShortTerm }, { meter.getPeakToLoudnessRatio(), model.peakToLoudness },
        };
        // The 3 s headroom is the negated 3 s peak, or 0 when there is no peak.
        const std::pair<float, double> peakReadings[] {
            { meter.getShortTermPeakDb(), model.shortTermPeak }, { meter.getMaxPeakDb(), model.maxPeak },
            { meter.getShortTermPeakHeadroom(), model.shortTermPeak > none ? -model.shortTermPeak : 0.0 },
        };

        for (size_t r = 0; r < std::size (lufsReadings); ++r)
            ASSERT_NEAR (lufsReadings[r].first, lufsReadings[r].second, 2.0e-3) << "loudness reading " << r;

        for (size_t r = 0; r < std::size (peakReadings); ++r)
            ASSERT_NEAR (peakReadings[r].first, peakReadings[r].second, 1.0e-4) << "peak reading " << r;
    }

    std::vector<float> history (4000);
    // The history must hold exactly the short-term values the model recorded, none having aged out
    // in 42 s.
    ASSERT_EQ (m.meter.copyLufsHistory (history.data(), 4000), static_cast<int> (model.display.size()));
    for (size_t i = 0; i < model.display.size(); ++i)
        ASSERT_NEAR (history[i], model.display[i], 2.0e-3) << i;
}

// prepare starts everything over with 100 ms blocks of the new rate.
TEST (LoudnessMeter, PrepareStartsOverWithBlocksOfTheNewRate)
{
    struct Case { double sampleRate; int blockSize; };

    // Each new rate's block is a tenth of a second: 4410, 9600 and 2205 samples.
    for (const auto [sampleRate, blockSize] : { Case { 44100.0, 4410 }, Case { 96000.0, 9600 }, Case { 22050.0, 2205 } })
    {
        SCOPED_TRACE (sampleRate);
        Meter m;
        feed (m.meter, TestSignals::toneSegments (48000.0, 1000.0, { { 5.0, -20.0 } }));
        // Preparing again after 5 s of tone must clear every reading and the history.
        m.meter.prepare (sampleRate);

        const auto& meter = m.meter;
        expectNoReadings (meter);
        float history[4];
        EXPECT_EQ (meter.copyLufsHistory (history, 4), 0);

        const auto tone = TestSignals::toneSegments (sampleRate, 1000.0, { { 0.2, -20.0 } });
        // One sample short of a block leaves momentary at -100; the single sample fed next
        // completes the block.
        m.meter.process (juce::AudioBuffer<float> (const_cast<float* const*> (tone.getArrayOfReadPointers()), 2, 0, blockSize - 1));
        EXPECT_EQ (meter.getMomentaryLufs(), -100.0f);
        m.meter.process (juce::AudioBuffer<float> (const_cast<float* const*> (tone.getArrayOfReadPointers()), 2, blockSize - 1, 1));
        EXPECT_NEAR (meter.getMomentaryLufs(), stereoSineLufsAt48k (1000.0, -20.0), 0.1);
    }
}

// The gated measurements cover the whole programme, past the hour and the half hour that a list
// of values would have to hold: a loud start is still in both at the end.
TEST (LoudnessMeter, GatedMeasurementsCoverTheWholeProgramme)
{
    // A 250 Hz period is 16 samples, so each 400-sample block holds 25 whole periods and repeats
    // exactly.
    Meter m (4000.0);   // 400-sample blocks, each 25 whole periods of the tone
    const auto loud = TestSignals::toneSegments (4000.0, 250.0, { { 0.1, -10.0 } });
    const auto quiet = TestSignals::toneSegments (4000.0, 250.0, { { 0.1, -30.0 } });
    // 39200 blocks are 3920 s, and 3000 of them are loud.
    constexpr int loudBlocks = 3000, quietBlocks = 36200;   // 65 minutes, 7.7 % of it loud

    for (int block = 0; block < loudBlocks; ++block)
        m.meter.process (loud);

    const double loudLufs = m.meter.getShortTermLufs();

    for (int block = 0; block < quietBlocks; ++block)
        m.meter.process (quiet);

    const double quietLufs = m.meter.getShortTermLufs();
    const auto energy = [] (double lufs) { return std::pow (10.0, (lufs + 0.691) / 10.0); };
    // Quiet blocks carry 1/100 of the loud energy. That puts the ungated mean about 9.33 LU above
    // quiet, so the -10 LU gate passes every block and the integrated value equals this plain
    // mean.
    const double mean = (loudBlocks * energy (loudLufs) + quietBlocks * energy (quietLufs)) / (loudBlocks + quietBlocks);

    EXPECT_NEAR (m.meter.getIntegratedLufs(), toLufs (mean), 0.01);
    // Loud short-term values are about 7.7 % of the total, so the 95th-percentile rank falls among
    // them and the 10th among quiet ones.
    EXPECT_NEAR (m.meter.getLoudnessRange(), loudLufs - quietLufs, 0.01);
    EXPECT_NEAR (loudLufs - quietLufs, 20.0, 0.1);
}

// All the meter's storage, its histograms included, stays within half a megabyte, which leaves an
// instance of the plug-in room for the rest within 0.8 MB.
TEST (LoudnessMeter, TakesAtMostHalfAMegabyte)
{
    const auto meter = std::make_unique<LoudnessMeter>();
    // bytes() must report no more than 512 KiB.
    EXPECT_LE (meter->bytes(), 512u * 1024u);
}
