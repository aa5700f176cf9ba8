#include "processor/QuarvaneAudioProcessor.h"
#include "services/PresetManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whatever bytes a preset file holds must be refused or applied without crashing. Each input
// goes through the whole road a user's click takes: a file in the preset folder, read, checked,
// parsed and applied to one long-lived processor. HOME points at a folder of the run's own.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static const auto home = []
    {
        auto folder = juce::File::createTempFile ("quarvane-preset-fuzz");
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        return folder;
    }();
    static auto* processor = new QuarvaneAudioProcessor (NetworkEndpoints::Services::offline());
    static auto* presets = new PresetManager (processor->parameters);
    juce::ignoreUnused (juce, home);

    const auto file = PresetManager::getPresetFolder().getChildFile ("Fuzzed.xml");
    file.replaceWithData (data, size);
    presets->loadPreset ({ "Fuzzed", file });
    return 0;
}
