/*
 * Checks LoudnessMeter against the EBU 1 kHz tone cases at 44.1, 48 and 96 kHz. Each case builds
 * its signal from segments and feeds it to a fresh meter in blocks. Momentary and short-term
 * readings are checked after every block once their window is full. The integrated reading and the
 * loudness range are checked once, after the whole signal.
 */
#include "processor/LoudnessMeter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <optional>

// The stereo 1 kHz test signals of EBU Tech 3341 (loudness) and Tech 3342 (loudness range),
// synthesised at each sample rate; every reading that the standard specifies must fall within
// its tolerance.
namespace
{
    using TestSignals::Segment;

    // Joins `times` copies of `period` end to end, so case 9 becomes ten segments from a
    // two-segment period. A `times` of zero or less gives an empty vector.
    std::vector<Segment> repeated (const std::vector<Segment>& period, int times)
    {
        std::vector<Segment> segments;
        for (int i = 0; i < times; ++i)
            segments.insert (segments.end(), period.begin(), period.end());
        return segments;
    }

    struct Tech3341Case
    {
        const char* name;
        std::vector<Segment> segments;
        // An empty optional leaves that reading unchecked for the case. Cases 9 and 12 specify
        // only one reading each.
        std::optional<double> momentary, shortTerm, integrated;   // the readings the case specifies
    };

    // Cases 3 and 4 bracket the -23 passage with quieter segments. The expected integrated value
    // stays -23, so those segments must be gated out.
    const std::vector<Tech3341Case> tech3341Cases {
        { "case 1", { { 20.0, -23.0 } }, -23.0, -23.0, -23.0 },
        { "case 2", { { 20.0, -33.0 } }, -33.0, -33.0, -33.0 },
        { "case 3", { { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 } }, {}, {}, -23.0 },
        { "case 4", { { 10.0, -72.0 }, { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 }, { 10.0, -72.0 } }, {}, {}, -23.0 },
        { "case 5", { { 20.0, -26.0 }, { 20.1, -20.0 }, { 20.0, -26.0 } }, {}, {}, -23.0 },
        { "case 9 (short-term)", repeated ({ { 1.34, -20.0 }, { 1.66, -30.0 } }, 5), {}, -23.0, {} },
        { "case 12 (momentary)", repeated ({ { 0.18, -20.0 }, { 0.22, -30.0 } }, 25), -23.0, {}, {} },
    };

    struct Tech3342Case
    {
        const char* name;
        std::vector<Segment> segments;
        double range;
    };

    const std::vector<Tech3342Case> tech3342Cases {
        { "case 1", { { 20.0, -20.0 }, { 20.0, -30.0 } }, 10.0 },
        { "case 2", { { 20.0, -20.0 }, { 20.0, -15.0 } }, 5.0 },
        { "case 3", { { 20.0, -40.0 }, { 20.0, -20.0 } }, 20.0 },
        { "case 4", { { 20.0, -50.0 }, { 20.0, -35.0 }, { 20.0, -20.0 }, { 20.0, -35.0 }, { 20.0, -50.0 } }, 15.0 },
    };

    // Parameterised by sample rate, so every case runs at each rate given to
    // INSTANTIATE_TEST_SUITE_P.
    class LoudnessStandards : public testing::TestWithParam<double> {};
}

TEST_P (LoudnessStandards, Tech3341ToneCasesReadWithinATenthOfALoudnessUnit)
{
    const double sampleRate = GetParam();
    // Blocks are a tenth of a second long: 4410, 4800 or 9600 samples. This makes block 4 end at
    // 400 ms and block 30 at 3 s, the thresholds tested below.
    const int blockSize = static_cast<int> (sampleRate / 10.0);

    for (const auto& testCase : tech3341Cases)
    {
        // Each case gets its own meter, so no reading carries over from an earlier case.
        SCOPED_TRACE (testCase.name);
        LoudnessMeter meter;
        meter.prepare (sampleRate);
        int blocks = 0;

        // Momentary is read from its first full 400 ms window, short-term from its first 3 s.
        TestSignals::forEachBlock (TestSignals::toneSegments (sampleRate, 1000.0, testCase.segments), blockSize,
                                   [&] (const juce::AudioBuffer<float>& block)
        {
            meter.process (block);
            ++blocks;

            // Checked after every block from the fourth on, not just once. Case 12 alternates
            // levels within each 400 ms period, so the reading must hold steady throughout.
            if (testCase.momentary && blocks >= 4)
            {
                ASSERT_NEAR (meter.getMomentaryLufs(), *testCase.momentary, 0.1) << "block " << blocks;
            }

            if (testCase.shortTerm && blocks >= 30)
            {
                ASSERT_NEAR (meter.getShortTermLufs(), *testCase.shortTerm, 0.1) << "block " << blocks;
            }
        });

        // Read only after every block has been processed.
        if (testCase.integrated)
        {
            EXPECT_NEAR (meter.getIntegratedLufs(), *testCase.integrated, 0.1);
        }
    }
}

TEST_P (LoudnessStandards, Tech3342CasesReadTheLoudnessRangeWithinOneUnit)
{
    const double sampleRate = GetParam();

    for (const auto& testCase : tech3342Cases)
    {
        SCOPED_TRACE (testCase.name);
        LoudnessMeter meter;
        meter.prepare (sampleRate);
        // Fixed 1024-sample blocks suffice here because the range is read only at the end.
        TestSignals::forEachBlock (TestSignals::toneSegments (sampleRate, 1000.0, testCase.segments), 1024,
                                   [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });

        EXPECT_NEAR (meter.getLoudnessRange(), testCase.range, 1.0);
    }
}

// Names each instance by its rate truncated to an integer, for example "44100Hz".
INSTANTIATE_TEST_SUITE_P (SampleRates, LoudnessStandards, testing::Values (44100.0, 48000.0, 96000.0),
                          [] (const testing::TestParamInfo<double>& rate) { return std::to_string (static_cast<int> (rate.param)) + "Hz"; });
