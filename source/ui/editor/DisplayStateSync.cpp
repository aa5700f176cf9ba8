/*
 * Carries the display state between the processor and the editor's controls, which the preset
 * manager reaches through its getDisplayState and applyDisplayState callbacks. open and
 * takeUpRestoredState record the processor's state generation, push a copy of its tree to the
 * controls and adopt the preset it names. flush reads the controls back and hands the tree to the
 * processor together with the generation it was built from, so a tree from controls that predate a
 * restore cannot replace it.
 */
#include "ui/editor/DisplayStateSync.h"

#include "processor/StateIds.h"
#include "services/PresetReference.h"

DisplayStateSync::DisplayStateSync (QuarvaneAudioProcessor& processorToSync, PresetManager& presetManager)
    : processor (processorToSync), presets (presetManager)
{
}

void DisplayStateSync::open()
{
    seenStateGeneration = processor.stateGeneration.load();
    applyProcessorState();
    takeCurrentPreset();
}

void DisplayStateSync::flush()
{
    // With no reader there is nothing to send, and once a restore has raised the generation, the
    // old controls must wait for takeUpRestoredState.
    if (! presets.getDisplayState || ! hasSeenLatestState())
        return;

    auto state = presets.getDisplayState();
    state.setProperty (StateIds::presetName, presets.getCurrentPresetName(), nullptr);
    state.appendChild (presets.getReference().createCopy(), nullptr);
    // The seen generation goes along so the processor can tell whether a restore has come in
    // since.
    processor.writeBackDisplayState (state, seenStateGeneration);
}

void DisplayStateSync::takeUpRestoredState()
{
    // The generation first: the display read after it is at least as new.
    seenStateGeneration = processor.stateGeneration.load();
    applyProcessorState();

    // A restored tree without presetName leaves the current preset as it is, whereas open always
    // takes one.
    if (processor.getDisplayState().hasProperty (StateIds::presetName))
        takeCurrentPreset();
}

bool DisplayStateSync::hasSeenLatestState() const noexcept
{
    return processor.stateGeneration.load() == seenStateGeneration;
}

void DisplayStateSync::takeCurrentPreset()
{
    const auto& state = processor.getDisplayState();
    presets.takeCurrentPreset (state[StateIds::presetName].toString(), state.getChildWithName (PresetReference::type));
}

void DisplayStateSync::applyProcessorState()
{
    if (presets.applyDisplayState)
        presets.applyDisplayState (processor.getDisplayState().createCopy()); // the controls write into the live tree
}
