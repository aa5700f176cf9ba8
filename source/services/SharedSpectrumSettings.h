#pragma once

#include "services/SettingsChanges.h"
#include "services/SpectrumSettingsInterfaces.h"

#include <functional>
#include <map>
#include <optional>

/** One spectrum analyser's part in the spectrum group of the user settings, which every editor
    of the process shows.

    An editor stores only what the person changed in it: the keys whose text differs from what
    this analyser last loaded, stored or took from another, each key on its own, a range (both
    ends) or the guidelines (the count with every slot) as one unit. A key it has not seen yet
    counts as changed only when it differs from what the file holds. So a stale value of another
    instance's setting is never written back over it; only what the file lacks altogether is
    filled in from the analyser. What one analyser changes reaches every other analyser of the
    process at once.

    Message thread only.
*/
class SharedSpectrumSettings
{
public:
    explicit SharedSpectrumSettings (const SpectrumSettingsInterfaces& analyser);
    ~SharedSpectrumSettings();

    /** Applies the stored group to the analyser and takes what it then shows as seen. */
    void load();

    /** Stores what changed in the analyser since it was last seen; the other analysers of the
        process take it at once.
    */
    void store();

    /** Takes the analysis settings the analyser shows now as seen, without storing them: a
        display state applied to the editor belongs to its instance, not to the user settings.
    */
    void takeShownAnalysis();

    /** Runs when a change stored by another analyser of the process has reached this one. */
    std::function<void()> onChangedElsewhere;

private:
    void see (const SettingsChanges& entries);
    void take (const SettingsChanges& changes);

    SpectrumSettingsInterfaces analyser;
    std::map<juce::String, std::optional<juce::String>> seen;

    JUCE_DECLARE_NON_COPYABLE (SharedSpectrumSettings)
};
