#pragma once

#include "processor/ChannelModeState.h"

#include <juce_dsp/juce_dsp.h>

/** Lets the listener hear the primary part, the secondary part, or both, of the signal.
    Channels 0 and 1 are the left and right channels; they are changed in place.
*/
class IChannelModeStrategy
{
public:
    virtual ~IChannelModeStrategy() = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept = 0;
    virtual void reset() = 0;
};
