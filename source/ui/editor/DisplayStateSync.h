#pragma once

#include "processor/QuarvaneAudioProcessor.h"
#include "services/PresetManager.h"

#include <juce_data_structures/juce_data_structures.h>

/** Keeps the processor's "Display" tree and the editor's controls in step, through the
    preset manager's two display callbacks (read the controls, apply a tree to them).

    The controls are the truth while the editor is open: flush() writes them into the processor,
    with the current preset's name as "presetName" and what that preset holds as a
    "PresetReference" child (so the processor knows whether the settings still match it while no
    editor is open), but only while the editor has taken up the processor's latest state
    generation. A state the host restores (on any thread) raises the
    generation together with its display, and the processor checks the generation a write-back
    was made for under the same lock, so until takeUpRestoredState() has run, nothing the old
    controls hold can overwrite it.

    The processor's tree is written only through its setter, never through the handle it hands
    out, so the copy a host reads off the message thread is always current. Message thread only.
*/
class DisplayStateSync
{
public:
    DisplayStateSync (QuarvaneAudioProcessor& processor, PresetManager& presets);

    /** At the editor's opening: the generation is taken, the processor's tree goes to the
        controls (a tree without properties changes nothing), and its "presetName" becomes the
        current preset (none: "Init") with its reference (none: clean as the settings are).
    */
    void open();

    /** The controls into the processor, when the editor has seen the latest generation. */
    void flush();

    /** After a restore: takes the generation, applies the restored tree to the controls and,
        when the tree names a preset, makes it current with its reference.
    */
    void takeUpRestoredState();

    bool hasSeenLatestState() const noexcept;

private:
    void applyProcessorState();
    void takeCurrentPreset();

    QuarvaneAudioProcessor& processor;
    PresetManager& presets;
    int seenStateGeneration = 0;
};
