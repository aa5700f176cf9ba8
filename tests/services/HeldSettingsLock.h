#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Another process holding the settings file's lock for this object's lifetime (or, given a
    time, for that long), as a hung plug-in instance or one stopped in a debugger would. The
    process is the settings writer helper; the lock is its own until it ends.
*/
class HeldSettingsLock
{
public:
    explicit HeldSettingsLock (int milliseconds = -1)
    {
        juce::StringArray arguments { QUARVANE_SETTINGS_WRITER, "hold" };

        if (milliseconds >= 0)
            arguments.add (juce::String (milliseconds));

        char said[5] {};
        held = holder.start (arguments) && holder.readProcessOutput (said, 5) == 5 && std::string (said, 4) == "held";
    }

    ~HeldSettingsLock()
    {
        if (holder.isRunning())
            holder.kill();
    }

    /** True once the other process has said it holds the lock. */
    bool isHeld() const noexcept { return held; }

    /** Waits (generously) for a timed hold to end on its own. */
    bool waitForRelease() { return holder.waitForProcessToFinish (60000) && holder.getExitCode() == 0; }

private:
    juce::ChildProcess holder;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (HeldSettingsLock)
};
