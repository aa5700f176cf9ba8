#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Receives the reference (sidechain) block on the audio thread, with the same duties as
    IAudioDataSink::pushSamples.
*/
struct IGhostDataSink
{
    virtual ~IGhostDataSink() = default;

    virtual void pushGhostSamples (const juce::AudioBuffer<float>& buffer) = 0;
};
