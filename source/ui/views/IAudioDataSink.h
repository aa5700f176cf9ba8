#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A view that receives every analysed block from the audio thread.

    pushSamples and setTransportState run on the audio thread while the processor's sink registry
    is held: they copy what they need and return, without blocking, locking or allocating.
    setSampleRate only records the rate; the view takes it up on its next tick.
*/
struct IAudioDataSink
{
    virtual ~IAudioDataSink() = default;

    virtual void pushSamples (const juce::AudioBuffer<float>& buffer) = 0;
    virtual void setSampleRate (double sampleRate) = 0;
    virtual void setTransportState (double ppqPosition, bool isPlaying, double loopLengthPpq) = 0;
};
