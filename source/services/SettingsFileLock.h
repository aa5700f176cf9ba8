#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The lock that every process of a user takes around a change of the settings file, held for
    this object's lifetime.

    It is an fcntl lock on "Quarvane.settings.lock" beside the settings file, in the user's own
    folder, so processes with another home never share it and no other account can take its name.
    A settings file that is a symbolic link has its lock beside the file the system reaches through
    it (see RealPath), which the writes replace: two homes whose settings files link to one file
    share one lock.
    The lock belongs to the open file itself (an open-file-description lock), so two holders in
    one process exclude each other as two processes do, and no other descriptor's closing drops
    it. Closing this object releases it; so does the end of the process, however it ends.

    A lock that cannot be had is not held: a lock file that cannot be opened or created (an
    unwritable or missing folder that cannot be made), that is not a regular file (a folder, a
    link) or that another account owns is unavailable, and no wait changes that; so is the lock
    of a settings file linked into a folder that does not exist.
*/
class SettingsFileLock
{
public:
    enum class State
    {
        held,          ///< This object holds the lock.
        heldElsewhere, ///< Another holder had it for the whole wait.
        unavailable    ///< The lock file cannot serve as a lock.
    };

    /** Takes the lock of this settings file, waiting at most waitMs while another holder has it
        (0: one try).
    */
    explicit SettingsFileLock (const juce::File& settingsFile, int waitMs = 0);
    ~SettingsFileLock();

    State getState() const noexcept { return state; }
    bool isHeld() const noexcept { return state == State::held; }

    /** The lock file of a settings file (beside a link's target); nothing when the link leads
        into a folder that does not exist.
    */
    static std::optional<juce::File> lockFileFor (const juce::File& settingsFile);

private:
    int descriptor = -1;
    State state = State::unavailable;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
