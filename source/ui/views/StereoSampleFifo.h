#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

/** A lock-free single-producer, single-consumer queue of stereo frames that drains into a
    circular history.

    The producer (the audio thread) pushes blocks; whatever does not fit is dropped. The consumer
    (the message thread) drains the queue into its history, or discards what is waiting. The
    ring's capacity is fixed at construction; the producer alone writes the write index and the
    consumer alone writes the read index, so neither side ever waits for the other.
*/
class StereoSampleFifo
{
public:
    StereoSampleFifo (int capacityFrames, int historyLengthFrames);

    //==============================================================================
    // Producer side

    /** Copies as many frames as fit (at most the free room minus one) and drops the rest. */
    void push (const float* channel0, const float* channel1, int numFrames) noexcept;

    /** Pushes channels 0 and 1 of the buffer (channel 0 twice for a one-channel buffer). */
    void pushBuffer (const juce::AudioBuffer<float>& buffer) noexcept;

    //==============================================================================
    // Consumer side

    /** Moves every waiting frame into the history and returns how many were moved. */
    int drainToHistory() noexcept;

    /** Skips every waiting frame without copying it. */
    void discardAvailable() noexcept;

    /** Resizes the history to the given number of zeroed frames; the next frame goes to index 0. */
    void setHistoryLength (int length);

    int getCapacity() const noexcept                { return capacity; }
    int getNumAvailable() const noexcept;
    int getHistoryLength() const noexcept           { return historyLength; }
    int getHistoryWritePosition() const noexcept    { return historyWritePos; }
    const float* getHistory (int channel) const noexcept;

    /** The frame `age` frames before the newest one (age 0 is the newest) of the history. */
    float getHistorySample (int channel, int age) const noexcept;

private:
    int capacity;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
    std::vector<float> queue0, queue1;
    std::vector<float> history0, history1;
    int historyWritePos = 0;
    int historyLength;

    JUCE_DECLARE_NON_COPYABLE (StereoSampleFifo)
};
