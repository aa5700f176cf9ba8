#include "processor/KnownStateContent.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "services/PresetManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
    /** A processor with its preset manager, whose display state stands in for the editor's
        controls: what a load applies is what a save writes.
    */
    struct Instance
    {
        Instance()
        {
            presets.getDisplayState = [this] { return display.createCopy(); };
            presets.applyDisplayState = [this] (const juce::ValueTree& tree) { display = tree.createCopy(); };
        }

        QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
        PresetManager presets { processor.parameters };
        juce::ValueTree display = PresetManager::makeDefaultDisplayState();
    };

    float valueOf (Instance& instance, const juce::String& id)
    {
        return instance.processor.parameters.getRawParameterValue (id)->load();
    }
}

// Whatever bytes a preset file holds must be refused or applied without crashing. Each input
// goes through the whole road a user's click takes: a file in the preset folder, read, checked,
// parsed and applied to one long-lived processor. What is applied, "Save Preset" then writes,
// and a second instance loads it back and agrees in every parameter value and display setting
// the program reads. HOME points at a folder of the run's own.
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
    static auto* given = new Instance();
    static auto* reader = new Instance();
    juce::ignoreUnused (juce, home);

    const auto file = PresetManager::getPresetFolder().getChildFile ("Fuzzed.xml");
    file.replaceWithData (data, size);

    if (given->presets.loadPreset ({ "Fuzzed", file }) == PresetManager::LoadResult::refused)
        return 0;

    if (! given->presets.savePreset ("Saved"))
        std::abort();

    const auto saved = reader->presets.findPreset ("Saved");

    if (! saved.has_value() || reader->presets.loadPreset (*saved) != PresetManager::LoadResult::loaded)
        std::abort();

    for (auto* parameter : given->processor.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && valueOf (*reader, ranged->paramID) != valueOf (*given, ranged->paramID))
            std::abort();

    if (! KnownStateContent::of (reader->display).isEquivalentTo (KnownStateContent::of (given->display)))
        std::abort();

    return 0;
}
