#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <mutex>

/** A short-lived handle on the user settings: the only way in.

    Opening it locks this process's copy of the settings (see SettingsStore), refreshed first
    when the file on disk has changed, and gives the handle a working set of its values. Closing
    it hands the keys it changed to the store: they are in the copy at once, so every thread
    sees them, and on disk shortly after. Neither waits for another process. Holding the copy
    for the whole read-change-write keeps two threads from interleaving, as in a read of a key
    followed by its creation.

    Keep handles short: every other thread's settings wait for the open one.
*/
class ScopedSettings
{
public:
    ScopedSettings();
    ~ScopedSettings();

    /** The handle's working set of values, never nullptr (a pointer, as callers have always
        held it).
    */
    juce::PropertySet* getFile() const noexcept { return &values; }

private:
    /** Notes whether anything was set or removed, so that a handle that only read costs no
        comparison.
    */
    struct Values : juce::PropertySet
    {
        Values() : juce::PropertySet (false) {}
        void propertyChanged() override { changed = true; }
        bool changed = false;
    };

    std::unique_lock<std::recursive_mutex> copyLock;
    juce::StringPairArray opened { false };
    mutable Values values;

    JUCE_DECLARE_NON_COPYABLE (ScopedSettings)
};
