#include "processor/KnownStateContent.h"
#include "processor/QuarvaneAudioProcessor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whatever a host hands back is refused or applied without hanging or crashing, and what the
// plug-in then saves reads back: a second instance restores it and agrees in every parameter
// value and every display setting the program reads. Both processors live for the whole run,
// as a host keeps its plug-in instances, and until the process ends: libFuzzer leaves through
// exit(), where JUCE's own statics may already be gone.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = new QuarvaneAudioProcessor (NetworkEndpoints::Services::offline());
    static auto* reader = new QuarvaneAudioProcessor (NetworkEndpoints::Services::offline());
    juce::ignoreUnused (juce);

    processor->setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    const auto generation = reader->stateGeneration.load();
    reader->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    if (reader->stateGeneration.load() != generation + 1)
        std::abort();

    for (auto* parameter : processor->getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && reader->parameters.getRawParameterValue (ranged->paramID)->load()
                                     != processor->parameters.getRawParameterValue (ranged->paramID)->load())
            std::abort();

    if (! KnownStateContent::of (reader->getDisplayState()).isEquivalentTo (KnownStateContent::of (processor->getDisplayState())))
        std::abort();

    return 0;
}
