#pragma once

#include "services/FileSignature.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** What the current preset holds, kept to tell whether the settings still match it: every
    parameter's value (normalised, by parameter ID) and the display tree of that moment.

    It travels in the processor's "Display" tree as the child "PresetReference" (the parameters
    as attributes, the display as its child "Display"), so that closing the editor and a host's
    save and restore keep it, and parameters changed meanwhile still count. It also keeps the
    signature of the preset's file as loaded or saved (the attribute "fileSignature"), so that a
    file changed or deleted while the window or the program was closed is seen as such.
*/
namespace PresetReference
{
    inline const juce::Identifier type { "PresetReference" };

    /** The parameters as they are now, and the display given. */
    juce::ValueTree capture (juce::AudioProcessor& processor, const juce::ValueTree& display);

    /** The built-in preset's: every parameter at its default, and the display given. */
    juce::ValueTree ofDefaults (juce::AudioProcessor& processor, const juce::ValueTree& display);

    /** A stored reference, read as outside data: valid only when it holds a number for every
        parameter of the processor (kept within 0..1) and a "Display" child, of which only the
        properties are kept; its file signature is kept only when it reads back whole.
    */
    juce::ValueTree read (const juce::ValueTree& stored, juce::AudioProcessor& processor);

    /** True when a parameter lies away from the reference by more than a rounding, or, for a
        valid display, when a display property differs from the reference's, as text and as a
        number ("presetName" and children aside).
    */
    /** Keeps the signature of the preset's file in the reference, or removes it. */
    void setFile (juce::ValueTree& reference, const std::optional<FileSignature>& file);

    /** The signature of the preset's file that the reference keeps, if any. */
    std::optional<FileSignature> fileOf (const juce::ValueTree& reference);

    bool differs (const juce::ValueTree& reference, juce::AudioProcessor& processor, const juce::ValueTree& display);
}
