#pragma once

#include "processor/IPeakLevelSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** The listening chain as the processor drives it.

    The setters may be called from the message thread or, under host automation, from the audio
    thread; what they hand to process() is taken up at the start of the next block.
*/
class IDSPProcessor : public IPeakLevelSource
{
public:
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (juce::AudioBuffer<float>& buffer) = 0;
    virtual void reset() = 0;

    /** 0 Mid/Side, 1 Left/Right, 2 Tonal/Transient, 3 Mono sum; anything else plays Mid/Side. */
    virtual void setChannelModeStrategy (int mode) = 0;

    virtual void setGainDb (float gainDb) = 0;
    virtual void setMix (float wetProportion) = 0;
    virtual void setBypass (bool shouldBypass) = 0;
    virtual void setPrimaryOutputEnabled (bool enabled) = 0;
    virtual void setSecondaryOutputEnabled (bool enabled) = 0;
    virtual void setTransientLengthMs (float lengthMs) = 0;
};
