/*
 * Implements both sink interfaces for tests. Audio and ghost blocks are copied as left and right
 * samples into vectors reserved at construction. Sample rate, transport, timeline and metre calls
 * overwrite public fields that tests read afterwards. Copying stops once a vector reaches its
 * reserved capacity, so push_back never reallocates; later samples are dropped while the block
 * counts keep rising.
 */
#pragma once

#include "ui/views/IAudioDataSink.h"
#include "ui/views/IGhostDataSink.h"

#include <vector>

/** A sink that remembers what the audio road handed it. Preallocated, so recording allocates
    nothing on the audio thread for up to `capacity` frames.
*/
struct RecordingSink final : IAudioDataSink, IGhostDataSink
{
    explicit RecordingSink (size_t capacity = 1 << 16)
    {
        left.reserve (capacity);
        right.reserve (capacity);
        ghostLeft.reserve (capacity);
        ghostRight.reserve (capacity);
    }

    void pushSamples (const juce::AudioBuffer<float>& buffer) override
    {
        ++blocks;
        append (buffer, left, right);
    }

    void setSampleRate (double rate) override { sampleRate = rate; }

    void setTransportState (double ppq, bool playing, double loopLength) override
    {
        ++transportCalls;
        ppqPosition = ppq;
        isPlaying = playing;
        loopLengthPpq = loopLength;
    }

    void setTransportTimeline (bool hasPosition, double loopStart) override
    {
        hasMusicalPosition = hasPosition;
        loopStartPpq = loopStart;
    }

    void setTransportMetre (const HostMetre& hostMetre) override { metre = hostMetre; }

    void pushGhostSamples (const juce::AudioBuffer<float>& buffer) override
    {
        ++ghostBlocks;
        append (buffer, ghostLeft, ghostRight);
    }

    void clear()
    {
        left.clear(); right.clear(); ghostLeft.clear(); ghostRight.clear();
        /* Emptying keeps the reserved capacity; the sample rate, transport values and metre keep
           their last values. */
        blocks = ghostBlocks = transportCalls = 0;
    }

    std::vector<float> left, right, ghostLeft, ghostRight;
    int blocks = 0, ghostBlocks = 0, transportCalls = 0;
    /* The position fields stay at -1 until the first transport or timeline call sets them. */
    double sampleRate = 0.0, ppqPosition = -1.0, loopLengthPpq = -1.0, loopStartPpq = -1.0;
    bool isPlaying = false, hasMusicalPosition = false;
    HostMetre metre { 0, 0, -1.0, -2 };

private:
    static void append (const juce::AudioBuffer<float>& buffer, std::vector<float>& l, std::vector<float>& r)
    {
        const int channels = buffer.getNumChannels();
        /* The capacity check comes before each copy. Both vectors of a pair grow together, so
           checking l is enough. */
        for (int i = 0; i < buffer.getNumSamples() && l.size() < l.capacity(); ++i)
        {
            l.push_back (channels > 0 ? buffer.getSample (0, i) : 0.0f);
            /* A one-channel buffer copies its only channel to both sides, and a buffer with no
               channels gives 0 on both. */
            r.push_back (channels > 1 ? buffer.getSample (1, i) : l.back());
        }
    }
};
