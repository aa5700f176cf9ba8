/*
 * Tests StereoSampleFifo, a queue that takes stereo frames through push or pushBuffer and, on
 * drainToHistory, moves them into a ring of history read back by age, where age 0 is the newest
 * frame. Counter ramps go in as samples, so the history shows order, loss and wrap-around
 * directly. The single-thread tests pin down the rules: one queue slot always stays free, a block
 * that does not fit keeps its start, and resizing the history clears it. The concurrency test runs
 * a producer thread against a draining and discarding consumer.
 */
#include "ui/views/StereoSampleFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
    // Each value is its own frame number, so ramp (12, 10) gives 12 to 21 and any gap or
    // reordering shows in the values.
    std::vector<float> ramp (int start, int count)
    {
        std::vector<float> values (static_cast<size_t> (count));
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t> (i)] = static_cast<float> (start + i);
        return values;
    }

    /** The newest `count` history frames of one channel, oldest first. */
    std::vector<float> newestHistory (const StereoSampleFifo& fifo, int channel, int count)
    {
        std::vector<float> frames;
        // Walking age from count - 1 down to 0 yields oldest first, so the result compares
        // directly against a ramp.
        for (int age = count - 1; age >= 0; --age)
            frames.push_back (fifo.getHistorySample (channel, age));
        return frames;
    }
}

TEST (StereoSampleFifo, EmptyQueueTakesCapacityMinusOneFrames)
{
    StereoSampleFifo fifo (16, 32);
    const auto data = ramp (0, 40);

    // Of 40 frames, a queue of capacity 16 accepts only 15, the first ones, and drops the other
    // 25.
    fifo.push (data.data(), data.data(), 40);

    EXPECT_EQ (fifo.getNumAvailable(), 15);
    EXPECT_EQ (fifo.drainToHistory(), 15);
    EXPECT_EQ (newestHistory (fifo, 0, 15), ramp (0, 15));
}

TEST (StereoSampleFifo, FullBlockKeepsItsStartAndDropsTheRest)
{
    StereoSampleFifo fifo (110, 256);
    const auto filler = ramp (1000, 100);
    fifo.push (filler.data(), filler.data(), 100);   // leaves a free room of 10

    const auto block = ramp (0, 100);
    fifo.push (block.data(), block.data(), 100);

    // The drain returns 109: the 100 filler frames plus the 9 frames of the block that fit. The
    // block's first frames, 0 to 8, survive.
    ASSERT_EQ (fifo.drainToHistory(), 109);
    EXPECT_EQ (newestHistory (fifo, 0, 9), ramp (0, 9));
}

TEST (StereoSampleFifo, OneChannelBufferFillsBothChannels)
{
    StereoSampleFifo fifo (64, 64);
    juce::AudioBuffer<float> mono (1, 8);
    for (int i = 0; i < 8; ++i)
        mono.setSample (0, i, static_cast<float> (i + 1));

    // A one-channel buffer's only channel is copied into both the left and right channels.
    fifo.pushBuffer (mono);
    ASSERT_EQ (fifo.drainToHistory(), 8);

    EXPECT_EQ (newestHistory (fifo, 0, 8), ramp (1, 8));
    EXPECT_EQ (newestHistory (fifo, 1, 8), ramp (1, 8));
}

TEST (StereoSampleFifo, StereoBufferKeepsChannelsApartAndIgnoresEmptyBuffers)
{
    StereoSampleFifo fifo (64, 64);
    juce::AudioBuffer<float> stereo (2, 4);
    for (int i = 0; i < 4; ++i)
    {
        stereo.setSample (0, i, static_cast<float> (i));
        stereo.setSample (1, i, static_cast<float> (-i));
    }

    // A buffer with no samples and a buffer with no channels both add nothing, so only the 4
    // stereo frames come out.
    fifo.pushBuffer (juce::AudioBuffer<float> (2, 0));
    fifo.pushBuffer (juce::AudioBuffer<float> (0, 16));
    fifo.pushBuffer (stereo);

    ASSERT_EQ (fifo.drainToHistory(), 4);
    EXPECT_EQ (newestHistory (fifo, 0, 4), (std::vector<float> { 0, 1, 2, 3 }));
    EXPECT_EQ (newestHistory (fifo, 1, 4), (std::vector<float> { 0, -1, -2, -3 }));
}

TEST (StereoSampleFifo, WrappingPushDrainsBackInOrderAcrossTheHistoryEnd)
{
    StereoSampleFifo fifo (16, 10);
    const auto first = ramp (0, 12);
    fifo.push (first.data(), first.data(), 12);
    ASSERT_EQ (fifo.drainToHistory(), 12);

    const auto second = ramp (12, 10);   // lands at ring positions 12..15, then 0..5
    fifo.push (second.data(), second.data(), 10);

    ASSERT_EQ (fifo.drainToHistory(), 10);
    EXPECT_EQ (newestHistory (fifo, 0, 10), ramp (12, 10));
    // 22 frames have gone into a history of length 10, so the write position is 22 % 10 = 2, the
    // slot after frame 21.
    EXPECT_EQ (fifo.getHistoryWritePosition(), 22 % 10);
}

TEST (StereoSampleFifo, DrainingNothingReturnsZero)
{
    StereoSampleFifo fifo (16, 16);
    EXPECT_EQ (fifo.drainToHistory(), 0);
}

TEST (StereoSampleFifo, DiscardSkipsWaitingFramesAndKeepsCapacity)
{
    StereoSampleFifo fifo (32, 32);
    const auto data = ramp (0, 40);
    fifo.push (data.data(), data.data(), 20);

    // Discarding leaves the capacity as it was, so 31 frames (capacity minus one) then fit whole.
    fifo.discardAvailable();
    EXPECT_EQ (fifo.getNumAvailable(), 0);
    EXPECT_EQ (fifo.getCapacity(), 32);

    fifo.push (data.data(), data.data(), 31);
    EXPECT_EQ (fifo.getNumAvailable(), 31);
}

TEST (StereoSampleFifo, EmptyHistoryDiscardsWhatArrives)
{
    StereoSampleFifo fifo (32, 16);
    fifo.setHistoryLength (0);
    const auto data = ramp (0, 8);
    fifo.push (data.data(), data.data(), 8);

    // A zero-length history keeps nothing, yet draining still empties the queue.
    EXPECT_EQ (fifo.drainToHistory(), 0);
    EXPECT_EQ (fifo.getNumAvailable(), 0);
}

TEST (StereoSampleFifo, NewHistoryLengthStartsZeroedAtIndexZero)
{
    StereoSampleFifo fifo (32, 16);
    const auto data = ramp (5, 8);
    fifo.push (data.data(), data.data(), 8);
    fifo.drainToHistory();

    // The 8 frames drained before (5 to 12) are gone after the resize.
    fifo.setHistoryLength (4);

    EXPECT_EQ (fifo.getHistoryLength(), 4);
    EXPECT_EQ (fifo.getHistoryWritePosition(), 0);
    EXPECT_EQ (newestHistory (fifo, 0, 4), (std::vector<float> { 0, 0, 0, 0 }));
}

// The audio thread pushes counter ramps in random block sizes while the message thread drains
// and discards at random. Every drained frame must follow its predecessor, except where the
// rest of a pushed block was dropped or the consumer discarded.
TEST (StereoSampleFifoConcurrency, DrainedFramesStayInOrderWithGapsOnlyAtBlockEnds)
{
    constexpr int capacity = 4096;
    constexpr int totalFrames = 1 << 21;
    StereoSampleFifo fifo (capacity, capacity);

    std::mt19937 blockSizes (1234);
    std::vector<int> blockStarts;
    for (int start = 0; start < totalFrames;)
    {
        blockStarts.push_back (start);
        // Blocks are 1 to 700 frames long. Their starts are kept so that a gap landing on a block
        // start can be told apart from a loss inside a block.
        start += 1 + static_cast<int> (blockSizes() % 700);
    }
    const std::set<int> isBlockStart (blockStarts.begin(), blockStarts.end());

    std::atomic<bool> producerDone { false };

    std::thread producer ([&]
    {
        std::vector<float> left, right;

        for (size_t b = 0; b < blockStarts.size(); ++b)
        {
            const int start = blockStarts[b];
            const int end = b + 1 < blockStarts.size() ? blockStarts[b + 1] : totalFrames;
            left = ramp (start, end - start);
            // The right channel is the negated left, so the consumer can check that every frame
            // kept its pair.
            right = left;
            for (auto& v : right)
                v = -v;

            fifo.push (left.data(), right.data(), end - start);

            if (b % 64 == 0)
                std::this_thread::yield();
        }

        producerDone = true;
    });

    std::mt19937 consumerChoices (99);
    int previous = -1;
    bool discardedSincePrevious = false;
    int framesChecked = 0;
    int gaps = 0;

    // The loop runs until the producer has finished and the queue is empty, so the last pushed
    // frames are checked too.
    while (! producerDone || fifo.getNumAvailable() > 0)
    {
        if (consumerChoices() % 10 == 0)
        {
            fifo.discardAvailable();
            discardedSincePrevious = true;
            continue;
        }

        const int drained = fifo.drainToHistory();

        // Drains hold at most capacity - 1 frames, fewer than the 4096-frame history. So ages
        // drained - 1 down to 0 are exactly the new frames, oldest first.
        for (int age = drained - 1; age >= 0; --age)
        {
            const float left = fifo.getHistorySample (0, age);
            const float right = fifo.getHistorySample (1, age);
            const int value = static_cast<int> (left);

            ASSERT_EQ (right, -left);
            // Values must strictly rise, because dropping skips frames but never reorders them.
            ASSERT_GT (value, previous);

            if (value != previous + 1)
            {
                ++gaps;
                // After a discard any later frame may come next, so only gaps without a discard
                // must fall on a block start.
                if (! discardedSincePrevious)
                {
                    ASSERT_TRUE (isBlockStart.count (value) == 1) << "gap inside a block at frame " << value;
                }
            }

            previous = value;
            discardedSincePrevious = false;
            ++framesChecked;
        }

        std::this_thread::yield();
    }

    producer.join();
    EXPECT_GT (framesChecked, 0);
    RecordProperty ("framesChecked", framesChecked);
    RecordProperty ("gaps", gaps);
}
