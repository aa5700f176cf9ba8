#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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

    /** Runs the action and tells whether it ended while the other process still held the lock.
        The other process ends before the action only when the action has not ended within a
        generous safety limit (as when it waits for this lock), so that the action ends then and
        the answer is false, instead of a run that hangs.
    */
    bool actionEndsWhileHeld (const std::function<void()>& action, std::chrono::milliseconds safetyLimit = std::chrono::minutes (1))
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool actionEnded = false, letGo = false;

        std::thread watchdog ([&]
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (! ended.wait_for (lock, safetyLimit, [&] { return actionEnded; }))
            {
                holder.kill();
                letGo = true;
            }
        });

        action();

        {
            const std::lock_guard<std::mutex> lock (mutex);
            actionEnded = true;
        }

        ended.notify_one();
        watchdog.join();
        return held && ! letGo && holder.isRunning();
    }

    /** Waits (generously) for a timed hold to end on its own. */
    bool waitForRelease() { return holder.waitForProcessToFinish (60000) && holder.getExitCode() == 0; }

private:
    juce::ChildProcess holder;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (HeldSettingsLock)
};
