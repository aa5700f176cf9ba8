#pragma once

#include "services/FileSignature.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

/** Saves, lists, loads and deletes the user's presets, offers the built-in preset "Init", and
    tells whether the current settings still match the current preset (see PresetReference).

    A preset holds the twelve parameter values and the editor's "Display" tree. Presets are the
    "*.xml" files directly in one per-user folder that both deliverables share:
    Pellucorde/Quarvane/Presets in the user's application-data folder (~/.config on Linux). Only
    regular files count: a symbolic link, a pipe or a device there is neither listed nor read.
    A file "Init.xml" is left out too, so that only the built-in preset goes by that name.

    The disk is the truth: a current preset whose file changed or went since it was loaded or
    saved counts as modified, also across closing the window, a restart or a host's restore (the
    reference keeps the file's signature), and a delete tells whether the file was there. Message thread
    only (parameters may change on any thread; their values are read as they are).
*/
class PresetManager
{
public:
    /** A preset as listed: its name and its file. */
    struct Entry
    {
        juce::String name;
        juce::File file;
    };

    /** What a delete did. */
    enum class DeleteResult
    {
        deleted,
        missing,   // no such preset in the folder (another program may have deleted it)
        failed     // the file is there but could not be deleted
    };

    /** What a load did. */
    enum class LoadResult
    {
        loaded,        // parameters and display state applied
        displayOnly,   // the file holds no parameter state: only its display state was applied
        refused        // not a preset that can be read safely: nothing changed
    };

    /** The name of the built-in preset, which resets everything to its defaults. */
    static inline const juce::String initName { "Init" };

    /** Preset names are at most this many characters long. */
    static constexpr int maxNameLength = 100;

    /** The longest file name the file system takes, in bytes. */
    static constexpr int maxFileNameBytes = 255;

    /** The most bytes a name may take in UTF-8: its file name and the temporary file that a save
        writes beside it first (the name, ".xml", a dot, eight hex digits and ".tmp") must both
        fit maxFileNameBytes.
    */
    static constexpr int maxNameBytes = maxFileNameBytes - 17;

    /** Creates the preset folder when it is missing. */
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterState);

    /** Set by the editor: the current "Display" tree of its controls. */
    std::function<juce::ValueTree()> getDisplayState;

    /** Set by the editor: applies a "Display" tree to its controls. */
    std::function<void (const juce::ValueTree&)> applyDisplayState;

    /** Set by the editor: called after a preset has replaced the parameter state. */
    std::function<void()> onParametersReplaced;

    //==============================================================================
    /** The folder the presets live in. */
    static juce::File getPresetFolder();

    /** The presets directly in the folder, sorted with comparePresetNames; empty when the folder
        cannot be read.
    */
    juce::Array<Entry> getPresetList() const;

    /** The listed preset of exactly this name, if there is one. */
    std::optional<Entry> findPreset (const juce::String& name) const;

    /** The current preset as an entry: its name and the file it has, or would have, in the folder. */
    Entry getCurrentEntry() const;

    /** Case-sensitive, by code point: upper-case letters sort before lower-case ones. */
    static bool comparePresetNames (const juce::String& a, const juce::String& b);

    /** Why a (trimmed) name cannot be saved: empty when it can. Names are refused when they are
        empty, "Init", longer than maxNameLength characters or maxNameBytes bytes, begin with a
        dot or a "~" (which JUCE reads as the home folder), or hold a path separator or a
        control character.
    */
    static juce::String describeNameProblem (const juce::String& name);

    //==============================================================================
    /** Applies a preset file from the folder. The test signal never starts from a preset; the
        display state of a file without parameters is still applied. The preset becomes current
        and clean unless the load is refused, which changes nothing.
    */
    LoadResult loadPreset (const Entry& preset);

    /** Writes the current parameters and display state under the trimmed name, replacing a
        preset of that name, and makes it current and clean. The file is always one that
        loadPreset takes back (see PresetFile::write). A name that describeNameProblem refuses,
        or a write that fails, returns false with nothing changed. Nothing is ever written
        outside the folder.
    */
    bool savePreset (const juce::String& name);

    /** Deletes a preset's file, only when it sits directly in the folder. When the current
        preset is deleted, or found gone, the settings are named "Init" again (without resetting
        them), modified unless they are Init's.
    */
    DeleteResult deletePreset (const Entry& preset);

    /** Every parameter to its default (the host is told; the test signal turns off), the
        default display state applied, the name "Init", clean.
    */
    void resetToInit();

    /** Takes a name (empty means "Init") for the current settings and marks them clean, as after
        a host restore that carries a preset name but no reference.
    */
    void setCurrentPresetName (const juce::String& name);

    /** Takes a name (empty means "Init") with the reference stored beside it (see
        PresetReference, read as outside data), with the file as it was loaded or saved when the
        reference keeps its signature; without a valid reference, as setCurrentPresetName.
    */
    void takeCurrentPreset (const juce::String& name, const juce::ValueTree& storedReference);

    const juce::String& getCurrentPresetName() const noexcept { return currentName; }

    /** What the current preset holds, to be stored beside its name. */
    const juce::ValueTree& getReference() const noexcept { return reference; }

    /** True when a parameter or the editor's display state differs from the current preset, or
        the preset's file changed or went since it was loaded or saved.
    */
    bool isModified() const;

    /** True when the current preset's file is not as it was last loaded or saved. */
    bool hasChangedOnDisk() const;

    /** A "Display" tree with the sixteen properties at their defaults (no "presetName"). */
    static juce::ValueTree makeDefaultDisplayState();

private:
    juce::ValueTree currentDisplayState() const;
    void markClean (const juce::String& name, const juce::ValueTree& displayState);
    void becomeInit();
    void takeFileAsItIs();
    bool isCurrentFileInFolder() const;
    bool isInFolder (const juce::File& file) const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::String currentName { initName };
    const juce::File folder;
    juce::ValueTree reference;
    std::optional<FileSignature> fileAsKnown; // the current preset's file as last loaded or saved (also kept in the reference)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
