/*
 * Checks that the processor's audio path makes no heap allocations under host automation and under
 * every test-signal type and stereo mode. It also covers changes to channel mode, band-pass
 * audition and sinks, and blocks larger than prepared. Each block runs on a new std::thread with
 * its own ScopedAllocationCount. Only that thread's allocations are counted, not the test thread's
 * setup.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorFixture.h"
#include "support/RecordingSink.h"

#include <functional>
#include <thread>

namespace
{
    // Fills every channel with uniform noise in [-1, 1), mapped from nextFloat's [0, 1).
    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    }
}

class ProcessorAllocationTest : public ProcessorFixture
{
protected:
    /** Runs one block on a thread of its own, as the host's audio thread would, and returns how
        many heap allocations it made.
    */
    size_t allocationsInBlock (juce::AudioBuffer<float>& buffer, const std::function<void()>& onAudioThreadFirst = {})
    {
        size_t count = 0;
        // Captures by reference. The join below keeps `count` and `buffer` valid until the thread
        // ends.
        std::thread audio ([&]
        {
            // Created inside the thread, so starting the thread is not counted. The callback runs
            // inside the count, so allocations made by automation listeners count too.
            const ScopedAllocationCount allocations;
            if (onAudioThreadFirst)
                onAudioThreadFirst();
            processor.processBlock (buffer, midi);
            count = allocations.getCount();
        });
        audio.join();
        return count;
    }

    /** Changes a parameter the way a host's automation does, from the audio thread. */
    void automate (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        const float normalised = parameter->convertTo0to1 (plainValue);
        // setValue alone notifies no one. The explicit message runs the listeners synchronously on
        // this thread.
        parameter->setValue (normalised);
        parameter->sendValueChangedMessageToListeners (normalised);
    }

    // A fixed seed makes the noise, and so any failure, reproducible.
    juce::Random random { 42 };
};

TEST (AllocationCounter, SeesAllocationsOnItsOwnThreadOnly)
{
    const ScopedAllocationCount allocations;
    auto vector = std::make_unique<std::vector<int>> (100);
    // One allocation for the vector object and one for its storage of 100 ints.
    EXPECT_EQ (allocations.getCount(), 2u);

    // Starting the thread allocates here; its thousand allocations do not count.
    std::thread other ([] { for (int i = 0; i < 1000; ++i) std::vector<int> elsewhere (100); });
    other.join();
    // Leaves room for what starting the thread allocates here. The other thread's thousand
    // allocations would push far past 10.
    EXPECT_LT (allocations.getCount(), 10u);
}

TEST_F (ProcessorAllocationTest, HostAutomationOfTheChainRunsWithoutAllocating)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 512);

    for (int round = 0; round < 6; ++round)
    {
        fillNoise (buffer, random);
        // Over rounds 0 to 5: gain goes from 0 to -30 dB and dryWet from 100 to 25. Bypass flips
        // each round, primary output every two rounds, and secondary output is always the opposite
        // of bypass. Transient length goes from 0.5 to 5.5.
        const auto step = static_cast<float> (round);
        ASSERT_EQ (allocationsInBlock (buffer, [&]
        {
            automate (ParameterIds::gain, -6.0f * step);
            automate (ParameterIds::dryWet, 100.0f - 15.0f * step);
            automate (ParameterIds::bypass, static_cast<float> (round % 2));
            automate (ParameterIds::outputPrimaryEnable, static_cast<float> ((round / 2) % 2));
            automate (ParameterIds::outputSecondaryEnable, static_cast<float> ((round + 1) % 2));
            automate (ParameterIds::transientLength, 0.5f + step);
        }), 0u) << round;
    }
}

TEST_F (ProcessorAllocationTest, EveryTestSignalAndStereoModeRunsWithoutAllocating)
{
    prepare (48000.0, 512, true);
    // Two sinks, one of them also the ghost sink, so both data routes run during the blocks.
    RecordingSink first (1 << 17), second (1 << 17);
    processor.addAudioDataSink (&first);
    processor.addAudioDataSink (&second);
    processor.setGhostDataSink (&first);

    juce::AudioBuffer<float> buffer (4, 512);

    // 5 types times 6 modes times 4 blocks, for 120 measured blocks.
    for (int type = 0; type < 5; ++type)
    {
        for (int mode = 0; mode < 6; ++mode)
        {
            enableTestSignal (type, mode);

            for (int block = 0; block < 4; ++block)
            {
                fillNoise (buffer, random);
                ASSERT_EQ (allocationsInBlock (buffer), 0u) << "type " << type << " mode " << mode;
            }
        }
    }

    // Unregisters the sinks before they are destroyed at the end of the test, because the
    // fixture's processor outlives them. The ghost is cleared first.
    processor.setGhostDataSink (nullptr);
    processor.removeAudioDataSink (&second);
    processor.removeAudioDataSink (&first);
}

TEST_F (ProcessorAllocationTest, ChainChangesReferenceModeSinkChangesAndOversizedBlocksRunWithoutAllocating)
{
    prepare (44100.0, 256, true);
    RecordingSink sink (1 << 17);
    processor.sidechainAsMain = true;

    juce::AudioBuffer<float> buffer (4, 256), oversized (4, 2000);

    for (int round = 0; round < 8; ++round)
    {
        // Cycles channel modes 0 to 3. Band-pass audition is off in rounds 0, 3 and 6, at 500 to
        // 1200 Hz.
        processor.setChannelMode (round % 4);
        processor.setAuditionBandPass (round % 3 != 0, 500.0f + 100.0f * static_cast<float> (round), 4.0f);
        processor.requestLufsReset();
        setParameter (ParameterIds::gain, -3.0f * static_cast<float> (round));

        // The sink is added in even rounds and removed in odd ones, so each round's blocks follow
        // a registration change.
        if (round % 2 == 0)
        {
            processor.addAudioDataSink (&sink);
            processor.setGhostDataSink (&sink);
        }
        else
        {
            processor.setGhostDataSink (nullptr);
            processor.removeAudioDataSink (&sink);
        }

        fillNoise (buffer, random);
        fillNoise (oversized, random);
        ASSERT_EQ (allocationsInBlock (buffer), 0u) << round;
        // 2000 samples against a prepared size of 256, so the processor must split the block
        // without growing its buffers.
        ASSERT_EQ (allocationsInBlock (oversized), 0u) << round;
    }

    processor.setGhostDataSink (nullptr);
    processor.removeAudioDataSink (&sink);
}
