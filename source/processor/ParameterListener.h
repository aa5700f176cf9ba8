#pragma once

#include "processor/IDSPProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Forwards the six listening-chain parameters to the chain.

    Registers itself for "gain", "dryWet", "bypass", "outputPrimaryEnable",
    "outputSecondaryEnable" and "transientLength" and unregisters in its destructor. Parameter
    callbacks run on whichever thread changed the parameter (the audio thread under host
    automation); the chain's setters are safe from either.
*/
class ParameterListener final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterListener (juce::AudioProcessorValueTreeState& parameterState, IDSPProcessor& chain);
    ~ParameterListener() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Pushes the current value of all six parameters into the chain. */
    void syncAllParameters();

private:
    juce::AudioProcessorValueTreeState& parameters;
    IDSPProcessor& dsp;

    JUCE_DECLARE_NON_COPYABLE (ParameterListener)
};
