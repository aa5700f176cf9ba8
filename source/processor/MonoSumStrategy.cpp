/*
 * Passes audio through, or silences every channel while the primary switch is off.
 */
#include "processor/MonoSumStrategy.h"

void MonoSumStrategy::process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept
{
    if (! state.primaryOn)
        block.clear();
}
