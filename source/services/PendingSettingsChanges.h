#pragma once

#include "services/SettingsChanges.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** Changes that a process could not store under the settings file's lock (at exit, while another
    process held it), left beside the file for the next writer under the lock to merge.

    Each lies in a file of that process's own, "Quarvane.settings.PID-ID.pending" beside the file
    the settings are written to, in the settings file's form (see SettingsText): each changed
    key's value is "=" and its new text, or "-" alone for a removed key. It is written whole, as
    every file is (see FileReplacement), so a reader never sees a part of it.
*/
namespace PendingSettingsChanges
{
    struct Collected
    {
        std::vector<juce::File> files; ///< The pending files read, to be removed once merged.
        SettingsChanges changes;       ///< Their changes, the oldest file's first.
    };

    /** The changes of every pending file beside the settings file; a file that could not be read
        this time is left for a later writer, and one refused holds none.
    */
    Collected collect (const juce::File& settingsFile);

    /** Whether any pending file lies beside the settings file. */
    bool anyBeside (const juce::File& settingsFile);

    /** Leaves the changes in a new pending file beside the settings file (each change that keeps
        it within the reader's bounds); false when it could not be written.
    */
    bool leave (const juce::File& settingsFile, const SettingsChanges& changes);
}
