/*
 * Traces audio through the processor to the views and the host buffer. A RecordingSink is
 * registered in SetUp as both the data sink and the ghost sink. It records the main and ghost
 * channels, transport, sample rate and block counts that the processor passes out. Tests compare
 * that record with the host buffer after processBlock. ProcessingStats is also tested directly for
 * its exponential averages.
 */
#include "support/FixedPlayHead.h"
#include "support/ProcessorFixture.h"
#include "support/RecordingSink.h"

#include <cmath>

namespace
{
    void fill (juce::AudioBuffer<float>& buffer, int channel, float value)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
    }

    /** Main input 0.1 and 0.2, sidechain 0.3 and 0.4: each channel recognisable downstream. */
    void fillMainAndSidechain (juce::AudioBuffer<float>& buffer)
    {
        // Channel n is filled with 0.1 times (n + 1), giving 0.1, 0.2, 0.3 and 0.4.
        for (int channel = 0; channel < 4; ++channel)
            fill (buffer, channel, 0.1f * static_cast<float> (channel + 1));
    }

    // Largest absolute sample. It is 0 for an empty vector.
    float peak (const std::vector<float>& v)
    {
        float p = 0.0f;
        for (auto x : v)
            p = std::max (p, std::abs (x));
        return p;
    }
}

class ProcessorAudioRoadTest : public ProcessorFixture
{
protected:
    // Registered before each test calls prepare, so the sink sees the sample rate handed out
    // there.
    void SetUp() override
    {
        processor.addAudioDataSink (&view);
        processor.setGhostDataSink (&view);
    }

    // The processor lives in the base fixture and outlives `view`, so the sink must be
    // unregistered here.
    void TearDown() override
    {
        processor.setGhostDataSink (nullptr);
        processor.removeAudioDataSink (&view);
    }

    RecordingSink view;
};

TEST_F (ProcessorAudioRoadTest, PrepareTellsTheViewsTheRate)
{
    prepare (96000.0, 256);
    EXPECT_EQ (view.sampleRate, 96000.0);
}

TEST_F (ProcessorAudioRoadTest, EmptyBlockChangesNothing)
{
    prepare (48000.0, 512, true);
    juce::AudioBuffer<float> empty (4, 0);
    processor.processBlock (empty, midi);

    EXPECT_FALSE (processor.sidechainActive.load());
    EXPECT_EQ (view.blocks, 0);
    // A zero-length block must not update the statistics.
    EXPECT_EQ (processor.stats.averageMs.load(), 0.0);
}

TEST_F (ProcessorAudioRoadTest, InputPassesToTheViewsAndTheStatisticsMove)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 512);
    fill (buffer, 0, 0.25f);
    fill (buffer, 1, -0.5f);

    processor.processBlock (buffer, midi);

    ASSERT_EQ (view.left.size(), 512u);
    // Exact equality: the views get the input samples unchanged.
    EXPECT_EQ (view.left.front(), 0.25f);
    EXPECT_EQ (view.right.back(), -0.5f);
    // With only two channels prepared there is no sidechain, so no ghost blocks are sent.
    EXPECT_EQ (view.ghostBlocks, 0);
    EXPECT_FALSE (processor.sidechainActive.load());
    EXPECT_GT (processor.stats.averageMs.load(), 0.0);
    EXPECT_GT (processor.stats.cpuPercent.load(), 0.0);
}

TEST_F (ProcessorAudioRoadTest, TestSignalReplacesTheInputForViewsAndHost)
{
    prepare();
    enableTestSignal (0, 0);

    juce::AudioBuffer<float> buffer (2, 4800);
    fill (buffer, 0, 0.9f);
    fill (buffer, 1, 0.9f);
    processor.processBlock (buffer, midi);

    // -18 dB as a linear peak, about 0.126. The 0.9 input must not show through anywhere.
    const float expectedPeak = std::pow (10.0f, -18.0f / 20.0f);
    EXPECT_NEAR (peak (view.left), expectedPeak, 1e-4f);
    EXPECT_EQ (view.left, view.right);
    EXPECT_NEAR (buffer.getMagnitude (0, 0, 4800), expectedPeak, 1e-4f);
    EXPECT_NEAR (buffer.getMagnitude (1, 0, 4800), expectedPeak, 1e-4f);
}

TEST_F (ProcessorAudioRoadTest, ViewsSeeTheInputBeforeTheListeningChain)
{
    prepare();
    setParameter (ParameterIds::gain, -40.0f);
    enableTestSignal (0, 0);

    juce::AudioBuffer<float> buffer (2, 4800);
    // Three blocks run. view.clear() leaves only the last block recorded, and only the last buffer
    // is checked.
    for (int block = 0; block < 3; ++block)
    {
        view.clear();
        processor.processBlock (buffer, midi);
    }

    // The views get the test signal at its own level; the host hears it 40 dB down.
    const float testLevel = std::pow (10.0f, -18.0f / 20.0f);
    EXPECT_NEAR (peak (view.left), testLevel, 1e-4f);
    // -40 dB is a factor of 0.01, so the host hears about 0.00126.
    EXPECT_NEAR (buffer.getMagnitude (0, 0, 4800), testLevel * 0.01f, 1e-4f);
}

TEST_F (ProcessorAudioRoadTest, RightOnlyPutsTheSignalOnChannelOne)
{
    prepare();
    enableTestSignal (0, 3);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f);
    EXPECT_GT (buffer.getMagnitude (1, 0, 512), 0.1f);
}

TEST_F (ProcessorAudioRoadTest, SidechainIsTheGhostUnlessItReplacesTheMainInput)
{
    prepare (48000.0, 256, true);
    juce::AudioBuffer<float> buffer (4, 256);
    // Four channels: main input on 0 and 1, sidechain on 2 and 3.
    fillMainAndSidechain (buffer);

    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.sidechainActive.load());
    EXPECT_EQ (view.left.back(), 0.1f);
    EXPECT_EQ (view.ghostLeft.back(), 0.3f);
    EXPECT_EQ (view.ghostRight.back(), 0.4f);

    // Reference overlay: the views see the sidechain, the ghost is the main input as it arrived,
    // and the host hears the sidechain.
    view.clear();
    processor.sidechainAsMain = true;
    // Refills the main channels, which the previous block overwrote with its output.
    fill (buffer, 0, 0.1f);
    fill (buffer, 1, 0.2f);
    processor.processBlock (buffer, midi);

    EXPECT_EQ (view.left.back(), 0.3f);
    EXPECT_EQ (view.right.back(), 0.4f);
    EXPECT_EQ (view.ghostLeft.back(), 0.1f);
    EXPECT_EQ (view.ghostRight.back(), 0.2f);
    // Sample 100 of channel 0 carries the sidechain's 0.3 at the default gain.
    EXPECT_NEAR (buffer.getSample (0, 100), 0.3f, 1e-6f);
}

TEST_F (ProcessorAudioRoadTest, ReferenceOverlayHasNoEffectWithoutASidechain)
{
    prepare();
    // Only two channels are prepared, so there is no sidechain to take over the main input.
    processor.sidechainAsMain = true;
    juce::AudioBuffer<float> buffer (2, 128);
    fill (buffer, 0, 0.7f);
    fill (buffer, 1, 0.7f);
    processor.processBlock (buffer, midi);

    EXPECT_FALSE (processor.sidechainActive.load());
    EXPECT_EQ (view.left.back(), 0.7f);
    EXPECT_EQ (view.ghostBlocks, 0);
}

TEST_F (ProcessorAudioRoadTest, ReferenceOverlayGhostIsTheInputEvenUnderTheTestSignal)
{
    prepare (48000.0, 256, true);
    processor.sidechainAsMain = true;
    enableTestSignal (4, 0);

    juce::AudioBuffer<float> buffer (4, 256);
    fillMainAndSidechain (buffer);
    processor.processBlock (buffer, midi);

    // The views' main channels read silence, while the ghost still carries the main input as it
    // arrived.
    EXPECT_EQ (peak (view.left), 0.0f);
    EXPECT_EQ (view.ghostLeft.back(), 0.1f);
}

TEST_F (ProcessorAudioRoadTest, TransportComesFromThePlayHead)
{
    prepare (48000.0, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();

    // With no play head, the defaults are 120 bpm, 4/4 and a bar count of -1. No position, loop or
    // playing state is reported.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.hostBpm.load(), 120.0);
    EXPECT_EQ (view.ppqPosition, 0.0);
    EXPECT_FALSE (view.isPlaying);
    EXPECT_EQ (view.loopLengthPpq, 0.0);
    EXPECT_FALSE (view.hasMusicalPosition);
    EXPECT_EQ (view.metre.numerator, 4);
    EXPECT_EQ (view.metre.denominator, 4);
    EXPECT_EQ (view.metre.lastBarStartPpq, 0.0);
    EXPECT_EQ (view.metre.barCount, -1);

    FixedPlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (150.0);
    info.setPpqPosition (8.0);
    info.setIsPlaying (true);
    info.setIsLooping (true);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 12.0 });
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    info.setPpqPositionOfLastBarStart (6.0);
    info.setBarCount (2);
    playHead.info = info;
    processor.setPlayHead (&playHead);

    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.hostBpm.load(), 150.0);
    // The position is reported at the block's end: 480 samples at 150 bpm and 48 kHz add 0.025
    // beats, giving 8.025.
    EXPECT_NEAR (view.ppqPosition, 8.0 + 480.0 * 150.0 / (60.0 * 48000.0), 1e-12);
    EXPECT_TRUE (view.isPlaying);
    // Loop points 4 to 12 give a length of 8.
    EXPECT_EQ (view.loopLengthPpq, 8.0);
    EXPECT_EQ (view.loopStartPpq, 4.0);
    EXPECT_TRUE (view.hasMusicalPosition);
    EXPECT_EQ (view.metre.numerator, 6);
    EXPECT_EQ (view.metre.denominator, 8);
    EXPECT_EQ (view.metre.lastBarStartPpq, 6.0);
    EXPECT_EQ (view.metre.barCount, 2);

    // Without a tempo the position cannot be extended and the last tempo stays.
    info.setBpm ({});
    info.setIsLooping (false);
    playHead.info = info;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.hostBpm.load(), 150.0);
    // Without a tempo, position, loop length and musical position are reported as absent. The
    // playing state still comes through.
    EXPECT_EQ (view.ppqPosition, 0.0);
    EXPECT_EQ (view.loopLengthPpq, 0.0);
    EXPECT_FALSE (view.hasMusicalPosition);
    EXPECT_TRUE (view.isPlaying);

    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorAudioRoadTest, BlockLargerThanPreparedReachesTheViewsWhole)
{
    // Preparing for 64 samples splits the 1000-sample block into 16 pieces: 15 of 64 and one of
    // 40.
    prepare (48000.0, 64, true);
    processor.sidechainAsMain = true;

    juce::AudioBuffer<float> buffer (4, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        buffer.setSample (0, i, static_cast<float> (i));
        buffer.setSample (1, i, static_cast<float> (i));
        buffer.setSample (2, i, static_cast<float> (-i));
        buffer.setSample (3, i, static_cast<float> (-i));
    }

    FixedPlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (120.0);
    info.setPpqPosition (2.0);
    playHead.info = info;
    processor.setPlayHead (&playHead);

    processor.processBlock (buffer, midi);
    processor.setPlayHead (nullptr);

    // Each piece reports the transport at its own end: the last one at the end of the block.
    EXPECT_EQ (view.transportCalls, 16);
    // 1000 samples at 120 bpm and 48 kHz add about 0.0417 beats to the starting 2.0.
    EXPECT_NEAR (view.ppqPosition, 2.0 + 1000.0 * 120.0 / (60.0 * 48000.0), 1e-12);

    ASSERT_EQ (view.left.size(), 1000u);
    ASSERT_EQ (view.ghostLeft.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
    {
        // Because of sidechainAsMain, the views get the sidechain (-i) and the ghost gets the main
        // input (i). Matching every index shows the pieces were joined in order, with none lost or
        // repeated.
        ASSERT_EQ (view.left[static_cast<size_t> (i)], static_cast<float> (-i));
        ASSERT_EQ (view.ghostLeft[static_cast<size_t> (i)], static_cast<float> (i));
    }
}

TEST_F (ProcessorAudioRoadTest, StatisticsFollowTheExponentialAverage)
{
    ProcessingStats stats;
    // The first update from zero weights the new value by 0.01: 0.01 times 2 ms gives 0.02, and
    // 0.01 times 20 % gives 0.2.
    stats.update (2.0, 48000.0, 480);   // a 10 ms block took 2 ms: 20 % load

    EXPECT_DOUBLE_EQ (stats.averageMs.load(), 0.02);
    EXPECT_DOUBLE_EQ (stats.cpuPercent.load(), 0.2);

    stats.update (2.0, 48000.0, 480);
    // Each later update keeps 0.99 of the previous average.
    EXPECT_DOUBLE_EQ (stats.averageMs.load(), 0.99 * 0.02 + 0.02);

    // A clear that lands while a block is measured still starts the averages afresh.
    stats.clear();
    EXPECT_EQ (stats.averageMs.load(), 0.0);
    EXPECT_EQ (stats.cpuPercent.load(), 0.0);
    stats.update (2.0, 48000.0, 480);
    // After clear, the first update gives 0.02 again, so nothing from before the clear remains.
    EXPECT_DOUBLE_EQ (stats.averageMs.load(), 0.02);
}

// A host block longer than prepared is processed in pieces but measured as one block: its time
// against its own duration. (Counting each piece as a block would divide by a piece's duration,
// 1000 / 64 times too short, whatever the times measured.)
TEST_F (ProcessorAudioRoadTest, StatisticsCountAnOversizedHostBlockOnce)
{
    prepare (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 1000);
    fill (buffer, 0, 0.25f);
    fill (buffer, 1, 0.25f);

    processor.processBlock (buffer, midi);

    const auto averageMs = processor.stats.averageMs.load();
    ASSERT_GT (averageMs, 0.0);

    // One update from zero: averageMs is 0.01 x elapsed, cpuPercent 0.01 x elapsed / duration x 100.
    const auto blockMs = 1000.0 * 1000.0 / 48000.0;
    // The tolerance is relative to averageMs, so the check holds whatever time the block actually
    // took.
    EXPECT_NEAR (processor.stats.cpuPercent.load(), averageMs / blockMs * 100.0, 1.0e-9 * averageMs);
}
