#pragma once

#include "services/FileSignature.h"
#include "services/SettingsChanges.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/** The settings file on disk, in JUCE's properties format, read and written by the program's
    own code (see SettingsText); a symbolic link in its place is read and written through.

    A file that SettingsText refuses (not markup of the kind JUCE writes or people add by hand,
    not a settings file, beyond the size or key bounds) is damaged: it is never handed to JUCE's
    reader, and a writer first moves it aside to "Quarvane.settings.corrupt" (in place of an
    older one) so that nothing the user may still want back is written over. A path that is not
    a regular file (a folder, say) holds no settings and is never replaced.

    None of these take the lock shared with other processes (SettingsFileLock); the store's writer
    does.
*/
namespace SettingsFile
{
    /** The file's values (empty for an absent, empty or irregular file), or nothing when it is
        damaged.
    */
    std::optional<juce::StringPairArray> read (const juce::File& file);

    /** What a merge left on disk. */
    struct Stored
    {
        juce::StringPairArray values;
        FileSignature signature;

        /** Changed keys left out because they would have taken the file past the bounds that
            its reader sets; every other change is in the file.
        */
        std::vector<juce::String> leftOut;
    };

    /** Reads the file as it is now, applies the changes and replaces it whole (see
        FileReplacement), moving a damaged file aside first. With no changes, only the damaged
        file is moved. A change that would take the file past the bounds its reader sets is left
        out, and the others are stored. Nothing when the file could not be written: it is then
        as it was.
    */
    std::optional<Stored> merge (const juce::File& file, const SettingsChanges& changes);
}
