#pragma once

#include "processor/IChannelModeStrategy.h"

/** Channel mode 2: splits the signal by two envelope followers of the mid level. The share
    t = (fast - slow) / fast, limited to 0..1, is the transient (primary) part and 1 - t the
    tonal (secondary) part; both channels are scaled by t * primary + (1 - t) * secondary, where
    the two weights ramp to 1 or 0 as the outputs are switched. With both on the gain settles at 1.
*/
class TonalTransientStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept override;
    void reset() override {}
};
