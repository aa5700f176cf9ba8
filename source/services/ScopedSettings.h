#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A short-lived handle on the user settings file: the only way in.

    Opening it enters the process-wide settings lock (recursive) and the lock shared with other
    processes (waiting at most 2 s for that one, then going on without it), then reads the whole
    file. A file that is not markup of the kind JUCE writes, or not a settings file, is moved
    aside to "Quarvane.settings.corrupt" unread, and the handle starts from the defaults.
    Closing it writes the file when anything changed and leaves both locks. Holding the locks for the whole read-change-write is what keeps two
    threads, or the plug-in and the standalone program, from writing back a stale copy over each
    other's keys.

    Nothing keeps the file open between accesses, so every handle sees what any other instance or
    process wrote last. Keep handles short and never open a second one on the same thread while
    one is open: the outer handle would later write back its older copy.
*/
class ScopedSettings
{
public:
    ScopedSettings();
    ~ScopedSettings();

    /** The open file, or nullptr when it could not be created; every caller tests it. */
    juce::PropertiesFile* getFile() const noexcept { return file.get(); }

private:
    juce::CriticalSection* lock;
    std::unique_ptr<juce::PropertiesFile> file;
    bool holdsProcessLock = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSettings)
};
