#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** Keys a process changed in the settings, each with its new text, or nothing when the key was
    removed, in the order they were first changed (a new key joins the file in that order). The
    store keeps them until they are on disk and merges them into the file as it is there, so that
    keys other processes changed meanwhile stay.
*/
using SettingsChanges = std::vector<std::pair<juce::String, std::optional<juce::String>>>;

namespace SettingsChangeList
{
    /** The keys whose text differs between two sets of values (keys are case-sensitive). */
    SettingsChanges between (const juce::StringPairArray& before, const juce::StringPairArray& after);

    /** Records a change of a key, in place of an earlier change of the same key. */
    void add (SettingsChanges& changes, const juce::String& key, const std::optional<juce::String>& value);

    /** Sets or removes each changed key in the values. */
    void applyTo (juce::StringPairArray& values, const SettingsChanges& changes);
}
