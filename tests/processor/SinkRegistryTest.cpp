/*
 * Drives SinkRegistry directly with recording sinks and checks what each one received. The checks
 * cover ordered delivery of samples and transport, duplicate registrations, null entries, removal,
 * the separate ghost sink, and the rule that a held lock makes a push skip rather than wait. A
 * final test registers and removes a sink on one thread while another thread pushes blocks without
 * pause.
 */
#include "processor/SinkRegistry.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // A stereo block with both channels filled with value.
    juce::AudioBuffer<float> block (int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
        return buffer;
    }
}

TEST (SinkRegistry, DeliversToEverySinkInOrderAndRemovesEveryDuplicate)
{
    SinkRegistry registry;
    RecordingSink a, b;

    registry.addSink (&a);
    // A null entry is accepted and never reached by delivery.
    registry.addSink (nullptr);
    registry.addSink (&b);
    // A second registration of a delivers to it twice, so a counts 2 blocks for one push while b
    // counts 1.
    registry.addSink (&a);

    registry.prepareSinks (96000.0);
    registry.pushSamples (block (8, 0.5f));
    registry.pushTransport (4.0, true, 8.0);

    EXPECT_EQ (a.blocks, 2);
    EXPECT_EQ (b.blocks, 1);
    EXPECT_EQ (a.sampleRate, 96000.0);
    EXPECT_EQ (b.transportCalls, 1);
    EXPECT_EQ (b.ppqPosition, 4.0);
    EXPECT_TRUE (b.isPlaying);
    EXPECT_EQ (b.loopLengthPpq, 8.0);

    // One removal drops both registrations of a.
    registry.removeSink (&a);
    registry.pushSamples (block (8, 0.5f));
    EXPECT_EQ (a.blocks, 2);
    EXPECT_EQ (b.blocks, 2);
}

TEST (SinkRegistry, GhostGoesOnlyToTheGhostSinkAndCanBeCleared)
{
    SinkRegistry registry;
    RecordingSink view, ghost;
    registry.addSink (&view);

    // With no ghost sink set, ghost blocks go nowhere; ordinary sinks never receive them.
    registry.pushGhost (block (4, 0.25f));
    EXPECT_EQ (ghost.ghostBlocks, 0);

    registry.setGhostSink (&ghost);
    registry.pushGhost (block (4, 0.25f));
    EXPECT_EQ (ghost.ghostBlocks, 1);
    EXPECT_EQ (view.ghostBlocks, 0);
    EXPECT_EQ (ghost.ghostLeft.back(), 0.25f);

    registry.setGhostSink (nullptr);
    registry.pushGhost (block (4, 0.25f));
    EXPECT_EQ (ghost.ghostBlocks, 1);
}

TEST (SinkRegistry, ABusyLockSkipsTheStepInsteadOfWaiting)
{
    SinkRegistry registry;
    RecordingSink sink;
    registry.addSink (&sink);
    registry.setGhostSink (&sink);

    {
        // With the lock already held on this thread, each push must return without delivering;
        // waiting on a spin lock held by the same thread would never end.
        const juce::SpinLock::ScopedLockType heldByTheMessageThread (registry.getLock());
        registry.pushSamples (block (8, 1.0f));
        registry.pushTransport (1.0, true, 0.0);
        registry.pushGhost (block (8, 1.0f));
    }

    EXPECT_EQ (sink.blocks, 0);
    EXPECT_EQ (sink.transportCalls, 0);
    EXPECT_EQ (sink.ghostBlocks, 0);

    // Once the lock is free, delivery resumes at once.
    registry.pushSamples (block (8, 1.0f));
    EXPECT_EQ (sink.blocks, 1);
}

// Views come and go on the message thread while the audio thread delivers blocks.
TEST (SinkRegistryConcurrency, RegistrationWhileBlocksAreDelivered)
{
    SinkRegistry registry;
    RecordingSink steady (1 << 20), transient;
    registry.addSink (&steady);

    std::atomic<bool> running { true };
    std::atomic<int> delivered { 0 };

    std::thread audio ([&]
    {
        const auto buffer = block (16, 0.1f);
        while (running)
        {
            registry.pushSamples (buffer);
            registry.pushTransport (0.0, false, 0.0);
            registry.pushGhost (buffer);
            ++delivered;
        }
    });

    // 2000 rounds of registration keep contending for the lock with the audio thread's pushes.
    for (int i = 0; i < 2000; ++i)
    {
        registry.addSink (&transient);
        registry.setGhostSink (&transient);
        registry.removeSink (&transient);
        registry.setGhostSink (nullptr);
    }

    // Blocks pushed while registrations held the registry may all have been skipped; once they
    // stop, nothing contends for it, so the next blocks must arrive.
    const auto afterRegistrations = delivered.load();

    // Waits for 100 more delivery loops after contention ends.
    while (delivered < afterRegistrations + 100)
        std::this_thread::yield();

    running = false;
    audio.join();

    EXPECT_GT (steady.blocks, 0);
    // Skipped blocks are allowed, but steady can never receive more blocks than were pushed.
    EXPECT_LE (steady.blocks, delivered.load());
}
