#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The signal the test host feeds in: a different tone on each channel, so that a swap of the
    channels or a leak between them shows in the output. Positions count samples from the start
    of the stream.
*/
namespace HostInput
{
    /** The input sample of a channel (0 left, 1 right) at a position of the stream. */
    float sampleAt (int channel, juce::int64 position, double sampleRate);

    /** Fills the first two channels with the stream from the given position on. */
    void fill (juce::AudioBuffer<float>& buffer, juce::int64 firstPosition, double sampleRate);

    /** The largest distance between the first two channels and the stream at that position. */
    float maxDifference (const juce::AudioBuffer<float>& buffer, juce::int64 firstPosition, double sampleRate);
}
