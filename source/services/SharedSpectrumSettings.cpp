#include "services/SharedSpectrumSettings.h"

#include "services/ScopedSettings.h"
#include "services/UserSettings.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
    /** Every analyser of the process, in the order they were made (message thread only). */
    std::vector<SharedSpectrumSettings*>& sharedSpectrumSettings()
    {
        static std::vector<SharedSpectrumSettings*> all;
        return all;
    }

    /** The keys that are stored and taken only together. */
    juce::String unitOf (const juce::String& key)
    {
        if (key.startsWith ("refLine"))
            return "guidelines";

        if (key == "minDb" || key == "maxDb")
            return "levelRange";

        if (key == "minFreq" || key == "maxFreq")
            return "frequencyRange";

        return key;
    }

    std::optional<juce::String> storedValue (const juce::PropertySet& file, const juce::String& key)
    {
        if (file.containsKey (key))
            return file.getValue (key);

        return std::nullopt;
    }
}

SharedSpectrumSettings::SharedSpectrumSettings (const SpectrumSettingsInterfaces& analyserToShare)
    : analyser (analyserToShare)
{
    sharedSpectrumSettings().push_back (this);
}

SharedSpectrumSettings::~SharedSpectrumSettings()
{
    auto& all = sharedSpectrumSettings();
    all.erase (std::remove (all.begin(), all.end(), this), all.end());
}

void SharedSpectrumSettings::load()
{
    UserSettings::loadSpectrumSettings (analyser);
    see (UserSettings::spectrumSettingsOf (analyser));
}

void SharedSpectrumSettings::store()
{
    const auto shown = UserSettings::spectrumSettingsOf (analyser);
    std::set<juce::String> changedUnits, missingUnits;

    {
        const ScopedSettings settings;

        for (const auto& [key, value] : shown)
        {
            const auto stored = storedValue (*settings.getFile(), key);
            const auto found = seen.find (key);

            if ((found != seen.end() ? found->second : stored) != value)
                changedUnits.insert (unitOf (key));
            else if (value.has_value() && ! stored.has_value())
                missingUnits.insert (unitOf (key));
        }
    }

    const auto entriesOf = [&shown] (const std::set<juce::String>& units)
    {
        SettingsChanges entries;
        std::copy_if (shown.begin(), shown.end(), std::back_inserter (entries),
                      [&units] (const auto& entry) { return units.count (unitOf (entry.first)) > 0; });
        return entries;
    };

    const auto changes = entriesOf (changedUnits);
    see (shown);

    // What the file lacks altogether is filled in, as a first save of the group always did:
    // no one's setting is there to be erased. Only the changes reach the other analysers.
    missingUnits.insert (changedUnits.begin(), changedUnits.end());
    UserSettings::storeSpectrumSettings (entriesOf (missingUnits));

    if (changes.empty())
        return;

    // A copy: an editor that a change reaches may open or close another meanwhile.
    for (auto* other : std::vector<SharedSpectrumSettings*> (sharedSpectrumSettings()))
        if (other != this
            && std::find (sharedSpectrumSettings().begin(), sharedSpectrumSettings().end(), other) != sharedSpectrumSettings().end())
            other->take (changes);
}

void SharedSpectrumSettings::takeShownAnalysis()
{
    see (UserSettings::analysisSettingsOf (analyser.fft));
}

void SharedSpectrumSettings::see (const SettingsChanges& entries)
{
    for (const auto& [key, value] : entries)
        seen[key] = value;
}

void SharedSpectrumSettings::take (const SettingsChanges& changes)
{
    UserSettings::applySpectrumSettings (changes, analyser);

    // What the analyser shows of them now is seen, so they are not stored again from here.
    const auto shown = UserSettings::spectrumSettingsOf (analyser);

    for (const auto& entry : shown)
        if (std::any_of (changes.begin(), changes.end(), [&entry] (const auto& change) { return change.first == entry.first; }))
            seen[entry.first] = entry.second;

    if (onChangedElsewhere)
        onChangedElsewhere();
}
