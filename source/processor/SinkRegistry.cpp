/*
 * Keeps the analysis sinks and the single ghost sink behind one spin lock. Registration and
 * prepareSinks wait for the lock, while each push from the audio thread tries it once and skips
 * the block when it is held, so the audio thread never blocks on the message thread.
 */
#include "processor/SinkRegistry.h"

#include <algorithm>

namespace
{
    // Reserving eight slots means the first eight addSink calls never reallocate the vector while
    // the lock is held.
    constexpr size_t reservedSinks = 8;
}

SinkRegistry::SinkRegistry()
{
    sinks.reserve (reservedSinks);
}

void SinkRegistry::addSink (IAudioDataSink* sink)
{
    // A null sink is dropped here, so the push loops never dereference one.
    if (sink == nullptr)
        return;

    const juce::SpinLock::ScopedLockType sl (lock);
    // Duplicates are not checked: a sink added twice receives each block twice, until removeSink
    // erases every copy.
    sinks.push_back (sink);
}

void SinkRegistry::removeSink (IAudioDataSink* sink)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    sinks.erase (std::remove (sinks.begin(), sinks.end(), sink), sinks.end());
}

void SinkRegistry::setGhostSink (IGhostDataSink* sink)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    // Although ghost is atomic, it is stored under the lock, so pushGhost, which calls the sink
    // while holding the lock, never sees it replaced mid-call.
    ghost.store (sink);
}

void SinkRegistry::prepareSinks (double sampleRate)
{
    const juce::SpinLock::ScopedLockType sl (lock);

    for (auto* sink : sinks)
        sink->setSampleRate (sampleRate);
}

template <typename Step>
void SinkRegistry::tryForEachSink (Step&& step) noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (! sl.isLocked())
        return;

    for (auto* sink : sinks)
        step (*sink);
}

void SinkRegistry::pushSamples (const juce::AudioBuffer<float>& buffer) noexcept
{
    tryForEachSink ([&buffer] (IAudioDataSink& sink) { sink.pushSamples (buffer); });
}

void SinkRegistry::pushTransport (double ppqPosition, bool isPlaying, double loopLengthPpq,
                                  bool hasMusicalPosition, double loopStartPpq, const HostMetre& metre) noexcept
{
    tryForEachSink ([=] (IAudioDataSink& sink)
    {
        sink.setTransportTimeline (hasMusicalPosition, loopStartPpq);
        sink.setTransportMetre (metre);
        sink.setTransportState (ppqPosition, isPlaying, loopLengthPpq);
    });
}

void SinkRegistry::pushGhost (const juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (! sl.isLocked())
        return;

    if (auto* sink = ghost.load())
        sink->pushGhostSamples (buffer);
}
