#pragma once

#include "ui/views/IAudioDataSink.h"
#include "ui/views/IGhostDataSink.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/** The analysis views that receive every block, and the one ghost (reference) sink.

    The message thread changes the list under the spin lock, waiting for it. The audio thread
    makes a single attempt per step and skips that step for the block when the lock is busy, so
    it never waits: the views just miss one block.
*/
class SinkRegistry
{
public:
    SinkRegistry();

    // Message thread (waits for the lock)
    void addSink (IAudioDataSink* sink);
    void removeSink (IAudioDataSink* sink);
    void setGhostSink (IGhostDataSink* sink);

    // Host's prepare thread (waits for the lock)
    void prepareSinks (double sampleRate);

    // Audio thread (one attempt each)
    void pushSamples (const juce::AudioBuffer<float>& buffer) noexcept;
    void pushTransport (double ppqPosition, bool isPlaying, double loopLengthPpq,
                        bool hasMusicalPosition = true, double loopStartPpq = 0.0, const HostMetre& metre = {}) noexcept;
    void pushGhost (const juce::AudioBuffer<float>& buffer) noexcept;

    /** The lock, for tests that need to hold it as the message thread would. */
    juce::SpinLock& getLock() noexcept { return lock; }

private:
    template <typename Step>
    void tryForEachSink (Step&& step) noexcept;

    juce::SpinLock lock;
    std::vector<IAudioDataSink*> sinks;
    std::atomic<IGhostDataSink*> ghost { nullptr };
};
