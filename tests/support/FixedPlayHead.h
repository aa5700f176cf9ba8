#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host play head with a fixed position, which the test sets. */
struct FixedPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    juce::Optional<PositionInfo> info;
};
