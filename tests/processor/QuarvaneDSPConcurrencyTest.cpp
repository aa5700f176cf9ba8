#include "processor/QuarvaneDSP.h"
#include "support/AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <thread>

// Blocks run on one thread while another calls every setter (mode changes included) and a
// third polls every reading, as the editor does. The audio thread must neither allocate nor
// race, and its output must stay finite.
TEST (QuarvaneDSPConcurrency, SettersAndReadersRunBesideTheAudioThread)
{
    QuarvaneDSP chain;
    chain.prepare ({ 48000.0, 512, 2 });
    std::atomic<bool> finished { false };
    std::size_t audioAllocations = 0;
    bool outputFinite = true;

    std::thread audio ([&]
    {
        const auto source = TestSignals::noise (2, 512, 0.5f, 99);
        juce::AudioBuffer<float> block (2, 512);

        for (int i = 0; i < 2000; ++i)
        {
            block.makeCopyOf (source, true);
            const ScopedAllocationCount count;
            chain.process (block);
            audioAllocations += count.getCount();
            outputFinite = outputFinite && std::isfinite (block.getMagnitude (0, 512));
        }

        finished = true;
    });

    std::thread message ([&]
    {
        for (int i = 0; ! finished; ++i)
        {
            chain.setChannelModeStrategy (i % 4);
            chain.setGainDb (static_cast<float> (-(i % 40)));
            chain.setMix (static_cast<float> (i % 11) / 10.0f);
            chain.setBypass (i % 17 == 0);
            chain.setPrimaryOutputEnabled (i % 3 != 0);
            chain.setSecondaryOutputEnabled (i % 5 != 0);
            chain.setTransientLengthMs (0.1f + static_cast<float> (i % 100) / 10.0f);
            chain.setAuditionBandPass (i % 2 == 0, 100.0f + static_cast<float> (i % 50) * 100.0f, 2.0f);
            chain.setAuditionFilter (i % 3 == 0, 8000.0f - static_cast<float> (i % 50) * 100.0f, 0.7f, i % 4 == 0);

            if (i % 100 == 0)
                chain.getLoudnessMeter().requestLufsReset();

            std::this_thread::yield();
        }
    });

    std::thread reader ([&]
    {
        std::vector<float> history (3000);
        const auto& meter = chain.getLoudnessMeter();

        while (! finished)
        {
            const float readings[] { chain.getMidPeakDb(), chain.getSidePeakDb(), meter.getMomentaryLufs(), meter.getShortTermLufs(),
                                     meter.getIntegratedLufs(), meter.getLoudnessRange(), meter.getMaxPeakDb(), meter.getPeakToLoudnessRatio() };
            const int copied = meter.copyLufsHistory (history.data(), static_cast<int> (history.size()));
            EXPECT_TRUE (std::all_of (std::begin (readings), std::end (readings), [] (float r) { return std::isfinite (r); }));
            EXPECT_TRUE (copied >= 0 && copied <= 3000);
            std::this_thread::yield();
        }
    });

    audio.join();
    message.join();
    reader.join();

    EXPECT_EQ (audioAllocations, 0u);
    EXPECT_TRUE (outputFinite);
}

//==============================================================================
namespace
{
    /** What the chain makes of the frame (1, 0.5) with only the primary output on, in the three
        modes that tell themselves apart on a steady frame: mid on both sides, the left alone,
        the frame unchanged.
    */
    struct ModeOutput
    {
        int mode;
        float left, right;
    };

    constexpr ModeOutput steadyModes[] { { 0, 0.75f, 0.75f }, { 1, 1.0f, 0.0f }, { 3, 1.0f, 0.5f } };

    // ThreadSanitizer slows every block about fortyfold and widens every gap between two atomic
    // steps as much, so fewer trials meet a change landing inside one.
   #if defined (__has_feature)
    #if __has_feature (thread_sanitizer)
     #define QUARVANE_UNDER_TSAN 1
    #endif
   #endif

   #ifdef QUARVANE_UNDER_TSAN
    constexpr int changeTrials = 10000;
   #else
    constexpr int changeTrials = 200000;
   #endif

    /** Runs one-frame blocks of (1, 0.5) until stopped, publishing each output and counting blocks. */
    struct OneFrameAudioThread
    {
        explicit OneFrameAudioThread (QuarvaneDSP& chainToRun) : chain (chainToRun) {}
        ~OneFrameAudioThread() { running = false; thread.join(); }

        /** Waits until blocks that began after the call have run, then gives the last output.
            Returns as soon as a block has ended.
        */
        std::pair<float, float> outputAfterNextBlocks()
        {
            const auto target = blocks.load() + 3;

            while (blocks.load() < target)
            {
            }

            return { left.load(), right.load() };
        }

        QuarvaneDSP& chain;
        std::atomic<bool> running { true };
        std::atomic<long> blocks { 0 };
        std::atomic<float> left { 0.0f }, right { 0.0f };
        std::thread thread { [this]
        {
            juce::AudioBuffer<float> frame (2, 1);

            while (running.load())
            {
                frame.setSample (0, 0, 1.0f);
                frame.setSample (1, 0, 0.5f);
                chain.process (frame);
                left.store (frame.getSample (0, 0));
                right.store (frame.getSample (1, 0));
                blocks.fetch_add (1);
            }
        } };
    };
}

// Two changes back to back against one-frame blocks: whenever the second lands while a block
// takes up the first, the second must still reach the audio thread, and nothing may leak.
TEST (QuarvaneDSPConcurrency, TheLastChannelModeSetIsTheOneHeard)
{
    QuarvaneDSP chain;
    chain.setSecondaryOutputEnabled (false);
    chain.prepare ({ 48000.0, 1, 2 });
    OneFrameAudioThread audio (chain);
    int wrongTrials = 0;

    for (int trial = 0; trial < changeTrials; ++trial)
    {
        // Each trial starts right after a block ends and waits a little longer than the one
        // before, so that the changes sweep across the start of the next block.
        for (volatile int spin = 0; spin < trial % 97; ++spin) {}

        const auto& last = steadyModes[trial % 3];
        chain.setChannelModeStrategy ((trial / 3) % 4);
        chain.setChannelModeStrategy (last.mode);

        const auto [left, right] = audio.outputAfterNextBlocks();
        wrongTrials += left == last.left && right == last.right ? 0 : 1;
    }

    EXPECT_EQ (wrongTrials, 0);
}

// The host prepares on its own thread while the message thread changes the mode and the
// transient length: neither may read what prepare is writing, and the last mode set is heard.
TEST (QuarvaneDSPConcurrency, PrepareOnTheHostThreadBesideModeAndLengthChanges)
{
    QuarvaneDSP chain;
    chain.setSecondaryOutputEnabled (false);
    std::atomic<bool> finished { false };

    std::thread host ([&]
    {
        for (int i = 0; i < 300; ++i)
            chain.prepare ({ i % 2 == 0 ? 44100.0 : 96000.0, static_cast<juce::uint32> (64 + i % 3), 2 });

        finished = true;
    });

    int lastMode = 0;

    for (int i = 0; ! finished; ++i)
    {
        lastMode = steadyModes[i % 3].mode;
        chain.setChannelModeStrategy (lastMode);
        chain.setTransientLengthMs (0.5f + static_cast<float> (i % 20) * 0.25f);
    }

    host.join();

    juce::AudioBuffer<float> frame (2, 1);
    frame.setSample (0, 0, 1.0f);
    frame.setSample (1, 0, 0.5f);
    chain.process (frame);

    const auto& expected = *std::find_if (std::begin (steadyModes), std::end (steadyModes),
                                          [lastMode] (const ModeOutput& m) { return m.mode == lastMode; });
    EXPECT_EQ (frame.getSample (0, 0), expected.left);
    EXPECT_EQ (frame.getSample (1, 0), expected.right);
}
