#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** What a channel-mode strategy works with. Every piece of state lives in QuarvaneDSP and is
    lent to the strategy for one block, so a strategy can be swapped without losing anything.
*/
struct ChannelModeState
{
    bool primaryOn = true;
    bool secondaryOn = true;
    juce::SmoothedValue<float>& primaryGain;     // 10 ms ramps of the tonal/transient weights
    juce::SmoothedValue<float>& secondaryGain;
    float fastCoeff = 0.02f;                     // per-sample envelope coefficients
    float slowCoeff = 0.0003f;
    float& fastEnvelope;
    float& slowEnvelope;
};
