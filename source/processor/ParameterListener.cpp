/*
 * Forwards host parameter changes into the chain. The constructor registers for the six chain
 * parameters, then pushes their current values, so the chain matches the state before any change
 * arrives. The destructor unregisters the same list.
 */
#include "processor/ParameterListener.h"

#include "processor/ParameterIds.h"

namespace
{
    // A single list drives registration, removal and syncing, so a parameter added here is handled
    // by all three.
    const juce::String* const chainParameters[] = {
        &ParameterIds::gain, &ParameterIds::dryWet, &ParameterIds::bypass,
        &ParameterIds::outputPrimaryEnable, &ParameterIds::outputSecondaryEnable, &ParameterIds::transientLength
    };
}

ParameterListener::ParameterListener (juce::AudioProcessorValueTreeState& parameterState, IDSPProcessor& chain)
    : parameters (parameterState), dsp (chain)
{
    for (const auto* id : chainParameters)
        parameters.addParameterListener (*id, this);

    syncAllParameters();
}

ParameterListener::~ParameterListener()
{
    for (const auto* id : chainParameters)
        parameters.removeParameterListener (*id, this);
}

void ParameterListener::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Bool parameters arrive as 0 or 1, and the 0.5 threshold turns them into on or off.
    const bool on = newValue > 0.5f;

    if (parameterID == ParameterIds::gain)                       dsp.setGainDb (newValue);
    else if (parameterID == ParameterIds::dryWet)                dsp.setMix (newValue / 100.0f);
    else if (parameterID == ParameterIds::bypass)                dsp.setBypass (on);
    else if (parameterID == ParameterIds::outputPrimaryEnable)   dsp.setPrimaryOutputEnabled (on);
    else if (parameterID == ParameterIds::outputSecondaryEnable) dsp.setSecondaryOutputEnabled (on);
    else if (parameterID == ParameterIds::transientLength)       dsp.setTransientLengthMs (newValue);
}

void ParameterListener::syncAllParameters()
{
    for (const auto* id : chainParameters)
        if (const auto* value = parameters.getRawParameterValue (*id))
            parameterChanged (*id, value->load());
}
