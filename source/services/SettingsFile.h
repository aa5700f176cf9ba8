#pragma once

#include "services/FileSignature.h"
#include "services/SettingsChanges.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/** The settings file on disk, in JUCE's properties format, read and written by the program's
    own code (see SettingsText); a symbolic link in its place is read and written through, to the
    file the system reaches through it (see RealPath).

    A file that was read whole and that SettingsText refuses (not markup of the kind JUCE writes or
    people add by hand, not a settings file, beyond the size or key bounds) is damaged: it is
    never handed to JUCE's reader, and a writer first moves it aside, to
    "Quarvane.settings.corrupt" or, when an earlier damaged file holds that name, to the first of
    "Quarvane.settings.corrupt.2", ".3" ... ".1000" that none holds, so that nothing the user may
    still want back is written over. When all of them are taken, the oldest of those files gives
    its name to the new one: a new setting always lands. A file that could not be opened or read
    (no permission, no descriptor free, an I/O error) is no damage: it is neither moved nor
    written. A path that is not a regular file (a folder, say) holds no settings and is never
    replaced. A writer reads a file that reads as cut, refused or empty again once it has been
    left alone for half a second, before it counts as damaged or empty: one that changed meanwhile is being written by another
    program (a text editor rewriting it in place), and is neither moved aside nor written over.

    A process that cannot take the lock when it must store (at exit) leaves its changes in a
    pending file of its own beside the file (see PendingSettingsChanges); the next writer under
    the lock merges every such file, the oldest first and its own changes last, and removes it.

    None of these take the lock shared with other processes (SettingsFileLock); the store's writer
    does.
*/
namespace SettingsFile
{
    /** What a read found. */
    enum class State
    {
        read,       ///< The values, none for an absent, empty or irregular file.
        damaged,    ///< A file read whole and refused.
        unreadable, ///< A file that could not be opened or read this time.
        changing    ///< A file another program was writing meanwhile (only a writer tells).
    };

    struct Contents
    {
        State state;
        juce::StringPairArray values;
    };

    /** The file's values as they would be written back (see SettingsText::parse). */
    Contents read (const juce::File& file);

    /** Moves a damaged file aside, under the first of the names above that no file beside it
        holds (when every name is taken, the oldest copy gives its name to this one); false when
        it could not be moved.
    */
    bool keepAside (const juce::File& file);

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

    /** Reads the file as it is now, applies the pending files' changes and then these, and
        replaces it whole (see FileReplacement), moving a damaged file aside first; the pending
        files merged are removed. With no changes, only the damaged file is moved; when the
        changes that fit change nothing, the file is left as it is. A change that would take the
        file past the bounds its reader sets is left out, and the others are stored. Nothing when
        the file could not be read or written, or another program was writing it: it is then as
        it was. Call with the lock held.
    */
    std::optional<Stored> merge (const juce::File& file, const SettingsChanges& changes);

    /** Whether pending files wait beside the file for the next writer. */
    bool hasPendingChanges (const juce::File& file);

    /** Leaves the changes in a new pending file beside the file, without the lock (each change
        that keeps it within the reader's bounds); false when it could not be written.
    */
    bool leavePending (const juce::File& file, const SettingsChanges& changes);
}
