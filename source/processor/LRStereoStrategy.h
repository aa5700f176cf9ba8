#pragma once

#include "processor/IChannelModeStrategy.h"

/** Channel mode 1: the left channel is the primary part, the right channel the secondary part. */
class LRStereoStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept override;
    void reset() override {}
};
