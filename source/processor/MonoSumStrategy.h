#pragma once

#include "processor/IChannelModeStrategy.h"

/** Channel mode 3: the whole signal is the primary part and there is no secondary part. The
    channels are not summed here; switching the primary output off silences every channel.
*/
class MonoSumStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept override;
    void reset() override {}
};
