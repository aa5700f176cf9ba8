#pragma once

#include "ui/views/HostMetre.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A view that receives every analysed block from the audio thread.

    pushSamples and the transport calls run on the audio thread while the processor's sink registry
    is held: they copy what they need and return, without blocking, locking or allocating.
    setSampleRate only records the rate; the view takes it up on its next tick.
*/
struct IAudioDataSink
{
    virtual ~IAudioDataSink() = default;

    virtual void pushSamples (const juce::AudioBuffer<float>& buffer) = 0;
    virtual void setSampleRate (double sampleRate) = 0;
    virtual void setTransportState (double ppqPosition, bool isPlaying, double loopLengthPpq) = 0;

    /** Audio thread, just before setTransportState: whether the host gave a musical position
        (tempo and play position) for the block, and where its loop starts in quarter notes (0
        without a loop). Only views that follow the host's beat need it.
    */
    virtual void setTransportTimeline (bool hasMusicalPosition, double loopStartPpq)
    {
        juce::ignoreUnused (hasMusicalPosition, loopStartPpq);
    }

    /** Audio thread, with setTransportTimeline: the host's metre for the block. Only views that
        follow the host's bars need it.
    */
    virtual void setTransportMetre (const HostMetre& metre)
    {
        juce::ignoreUnused (metre);
    }
};
