#include "ui/editor/DisplayStateSync.h"

#include "processor/StateIds.h"

DisplayStateSync::DisplayStateSync (QuarvaneAudioProcessor& processorToSync, PresetManager& presetManager)
    : processor (processorToSync), presets (presetManager)
{
}

void DisplayStateSync::open()
{
    applyProcessorState();
    presets.setCurrentPresetName (processor.getDisplayState()[StateIds::presetName].toString());
    seenStateGeneration = processor.stateGeneration.load();
}

void DisplayStateSync::flush()
{
    if (! presets.getDisplayState || ! hasSeenLatestState())
        return;

    auto state = presets.getDisplayState();
    state.setProperty (StateIds::presetName, presets.getCurrentPresetName(), nullptr);
    processor.setDisplayState (state);
}

void DisplayStateSync::takeUpRestoredState()
{
    seenStateGeneration = processor.stateGeneration.load();
    applyProcessorState();

    if (const auto& restored = processor.getDisplayState(); restored.hasProperty (StateIds::presetName))
        presets.setCurrentPresetName (restored[StateIds::presetName].toString());
}

bool DisplayStateSync::hasSeenLatestState() const noexcept
{
    return processor.stateGeneration.load() == seenStateGeneration;
}

void DisplayStateSync::applyProcessorState()
{
    if (presets.applyDisplayState)
        presets.applyDisplayState (processor.getDisplayState().createCopy()); // the controls write into the live tree
}
