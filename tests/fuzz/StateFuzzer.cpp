#include "processor/QuarvaneAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// One processor for the whole run, as a host keeps one plug-in instance.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::ScopedJuceInitialiser_GUI juce;
    static QuarvaneAudioProcessor processor;

    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return 0;
}
