#pragma once

#include "processor/IChannelModeStrategy.h"

/** Channel mode 0: mid (L + R) / 2 is the primary part, side (L - R) / 2 the secondary part.
    Both on restores the input; only the side gives S on the left and -S on the right.
*/
class MidSideStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept override;
    void reset() override {}
};
