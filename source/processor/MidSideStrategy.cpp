/*
 * Rebuilds the two channels from weighted mid and side parts. Each part is kept at weight 0.5
 * while its switch is on and dropped at weight 0 while off.
 */
#include "processor/MidSideStrategy.h"

void MidSideStrategy::process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept
{
    // A buffer with fewer than two channels passes through unchanged.
    if (block.getNumChannels() < 2)
        return;

    const float midWeight = state.primaryOn ? 0.5f : 0.0f;
    const float sideWeight = state.secondaryOn ? 0.5f : 0.0f;
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float mid = (left[i] + right[i]) * midWeight;
        const float side = (left[i] - right[i]) * sideWeight;
        // With both parts on, for L = 1 and R = 0: mid 0.5 and side 0.5 give 1 and 0 back. With
        // both off, both channels fall to 0.
        left[i] = mid + side;
        right[i] = mid - side;
    }
}
