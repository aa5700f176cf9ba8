/*
 * Computes, merges and applies lists of key changes, in which nullopt stands for a removal.
 */
#include "services/SettingsChanges.h"

#include <algorithm>
#include <map>

namespace SettingsChangeList
{

SettingsChanges between (const juce::StringPairArray& before, const juce::StringPairArray& after)
{
    // Keys that are also found in after are erased from this map, so whatever is left at the end
    // was removed.
    std::map<juce::String, juce::String> previous;

    for (int i = 0; i < before.size(); ++i)
        previous.emplace (before.getAllKeys()[i], before.getAllValues()[i]);

    SettingsChanges changes;

    for (int i = 0; i < after.size(); ++i)
    {
        const auto& key = after.getAllKeys()[i];
        const auto& value = after.getAllValues()[i];
        const auto found = previous.find (key);

        // With before {a=1, b=2} and after {a=1, c=3}, the result is (c, 3) followed by (b,
        // removed).
        if (found == previous.end() || found->second != value)
            changes.emplace_back (key, value);

        if (found != previous.end())
            previous.erase (found);
    }

    for (const auto& removed : previous)
        changes.emplace_back (removed.first, std::nullopt);

    return changes;
}

void add (SettingsChanges& changes, const juce::String& key, const std::optional<juce::String>& value)
{
    // A later change to the same key overwrites the earlier entry, so each key appears once and
    // the last value given wins.
    const auto earlier = std::find_if (changes.begin(), changes.end(), [&] (const auto& change) { return change.first == key; });

    if (earlier != changes.end())
        earlier->second = value;
    else
        changes.emplace_back (key, value);
}

void applyTo (juce::StringPairArray& values, const SettingsChanges& changes)
{
    // Changes are applied in list order; removing a key that is absent does nothing.
    for (const auto& [key, value] : changes)
    {
        if (value.has_value())
            values.set (key, *value);
        else
            values.remove (juce::StringRef (key));
    }
}

} // namespace SettingsChangeList
