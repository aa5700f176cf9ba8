#pragma once

#include "services/SettingsFile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

/** The process's one copy of the user settings, and the writer that stores its changes.

    Every thread reads and changes the copy; none waits for another process. The copy is read
    from the file at first use and again whenever the file on disk has changed (one stat per
    access tells). A change is in the copy at once and goes to disk from a background writer:
    under the lock shared with other processes it merges this process's changed keys into the
    file as it is on disk then, and replaces the file whole. While another process holds the
    lock the writer tries again every few milliseconds, keeping the changes; it never writes
    the file without the lock (see SettingsFileLock). When the store goes, at program exit or
    when the plug-in's library is unloaded, changes still waiting get one try at the lock of at
    most a second; failing that they are left in a pending file of this process's own beside
    the file, which the next writer under the lock merges (see SettingsFile). A file read that
    finds such pending files wakes the writer to merge them.

    A change that cannot be stored (a full disk, an unwritable folder, a lock that cannot be had,
    a damaged file that cannot be moved aside, a file that cannot be read, a file at its bounds)
    stays waiting and keeps showing in the copy. It is tried again with the next change, about
    once a second while it fails, and when the store goes. A file that cannot be read leaves the
    copy as it was, and is read again at the next access.

    ScopedSettings is the way in; tests and tools may wait for the writer.
*/
class SettingsStore
{
public:
    static SettingsStore& getInstance();

    ~SettingsStore();

    /** Held while a thread reads or changes the copy; never while the writer touches the disk. */
    std::unique_lock<std::recursive_mutex> lockCopy();

    /** The values as this process sees them, after the one stat that tells whether the file
        changed. Call with the copy locked.
    */
    const juce::StringPairArray& currentValues();

    /** Puts changes into the copy and hands them to the writer. Call with the copy locked. */
    void change (const SettingsChanges& changes);

    /** Waits until the writer has tried every change made so far, and tells whether each is
        on disk: false when the file refused one (it stays waiting) or the try took longer than
        the limit, as while another process holds the lock.
    */
    bool waitUntilWritten (int timeoutMs);

    /** Waits until the writer has found the lock held by another holder the given number of
        times more, trying again each time, and tells whether it has within the limit.
    */
    bool waitUntilRefusedByTheLock (int times, int timeoutMs);

private:
    SettingsStore() = default;

    struct Job
    {
        juce::File file;
        SettingsChanges changes;
        std::map<juce::String, juce::uint64> generations;
        juce::uint64 lastGeneration;
    };

    enum class Attempt { stored, refused, lockHeldElsewhere };

    void followSettingsFile();
    void rebuildCopy();
    bool hasWork() const noexcept;
    bool hasUntriedWork() const noexcept;
    void wakeWriter();
    void runWriter();

    /** Takes the changes waiting, waits at most lockWaitMs for the lock and merges them into the
        file; at exit, without the lock, leaves them in a pending file.
    */
    Attempt writeOnce (std::unique_lock<std::recursive_mutex>& held, int lockWaitMs, bool atExit);
    Job takeJob();
    void finish (const Job& job, const std::optional<SettingsFile::Stored>& stored);

    std::recursive_mutex mutex;
    std::condition_variable_any wake, written;

    juce::String homeFolder;
    juce::File file;
    std::optional<FileSignature> signature;
    juce::StringPairArray onDisk { false }, copy { false };
    SettingsChanges pending;
    std::map<juce::String, juce::uint64> pendingGenerations;
    juce::uint64 nextGeneration = 1, triedThrough = 0, lockRefusals = 0;
    bool fileNeedsWriter = false, writing = false, closing = false;
    std::thread writer;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
