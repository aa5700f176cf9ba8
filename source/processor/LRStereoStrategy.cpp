/*
 * Silences channel 0 when the primary part is off and channel 1 when the secondary part is off.
 */
#include "processor/LRStereoStrategy.h"

void LRStereoStrategy::process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept
{
    if (block.getNumChannels() < 2)
        return;

    if (! state.primaryOn)
        block.getSingleChannelBlock (0).clear();

    if (! state.secondaryOn)
        block.getSingleChannelBlock (1).clear();
}
