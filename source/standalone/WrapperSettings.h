#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

/** The values of JUCE's standalone wrapper (its audio setup, last state, window place), kept by
    the program: the wrapper reads and changes them here, as the property set it is given, and
    never reads or writes a file itself.

    They come from the wrapper's file through the program's reader (see WrapperSettingsFile), and
    go back to it through the program's writer (see SettingsFile::merge): the keys changed since
    the last store are merged into the file as it is on disk then, under the lock beside it, and
    the file is replaced whole, never cut, with a link kept a link and the file's mode kept. A
    store follows a few seconds after a change, again while it fails, and at exit, when a lock
    that another process holds for a second leaves the changes in a pending file beside the file
    (see SettingsFile::leavePending). A file whose place could not be read is never written.
*/
class WrapperSettings : public juce::PropertySet,
                        private juce::Timer
{
public:
    explicit WrapperSettings (const juce::File& file);
    ~WrapperSettings() override;

    /** The wrapper's file of a program: ~/.config/NAME.settings. */
    static juce::File fileOf (const juce::String& applicationName);

    /** Stores the values changed since the last store, waiting at most lockWaitMs for the lock;
        true when they are on disk, false when the file, its folder or the lock refused them
        (they are then tried again at the next store).
    */
    bool store (int lockWaitMs = 0);

    /** The store at exit: a second's wait for the lock, then the changes are left in a pending
        file; true when they are on disk or in that file.
    */
    bool storeAtExit();

private:
    void propertyChanged() override;
    void timerCallback() override;
    bool storeChanges (int lockWaitMs, bool atExit);

    const juce::File file;
    bool writable = false;
    juce::StringPairArray stored { false };

    JUCE_DECLARE_NON_COPYABLE (WrapperSettings)
};
