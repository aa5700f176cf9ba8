#include "processor/QuarvaneAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// One processor for the whole run, as a host keeps one plug-in instance. Both live until the
// process ends: libFuzzer leaves through exit(), where JUCE's own statics may already be gone.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = new QuarvaneAudioProcessor (NetworkEndpoints::Services::offline());
    juce::ignoreUnused (juce);

    processor->setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    return 0;
}
