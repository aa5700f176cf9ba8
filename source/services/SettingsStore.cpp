#include "services/SettingsStore.h"

#include "services/SettingsFileLock.h"
#include "services/UserSettings.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // How often the writer looks again while another process holds the lock.
    constexpr auto retryInterval = std::chrono::milliseconds (20);

    // How often changes the file refused are tried again while no newer change comes.
    constexpr auto retryAfterRefusal = std::chrono::seconds (1);

    // The one wait for the lock when the store goes.
    constexpr int lockWaitAtCloseMs = 1000;
}

SettingsStore& SettingsStore::getInstance()
{
    // Destroyed at program exit or when the plug-in's library is unloaded, so the writer never
    // outlives the code it runs.
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore()
{
    {
        const std::lock_guard<std::recursive_mutex> held (mutex);
        closing = true;
    }

    wake.notify_all();

    if (writer.joinable())
        writer.join();
}

std::unique_lock<std::recursive_mutex> SettingsStore::lockCopy()
{
    return std::unique_lock<std::recursive_mutex> (mutex);
}

const juce::StringPairArray& SettingsStore::currentValues()
{
    followSettingsFile();

    if (const auto found = FileSignature::of (file); signature != found)
    {
        signature = found;

        switch (auto contents = SettingsFile::read (file); contents.state)
        {
            case SettingsFile::State::read:
                onDisk = std::move (contents.values);
                break;

            case SettingsFile::State::damaged:
                // Read as the defaults; the writer moves it aside under the lock (once it has
                // seen that no other program is writing it).
                onDisk.clear();
                fileNeedsWriter = true;
                wakeWriter();
                break;

            case SettingsFile::State::unreadable:
            case SettingsFile::State::changing:
                // The values stay as they were, and the next access reads the file again.
                signature.reset();
                break;
        }

        // Changes that a process which could not take the lock left go in with the next write.
        if (SettingsFile::hasPendingChanges (file))
        {
            fileNeedsWriter = true;
            wakeWriter();
        }

        rebuildCopy();
    }

    return copy;
}

void SettingsStore::change (const SettingsChanges& changes)
{
    for (const auto& [key, value] : changes)
    {
        SettingsChangeList::add (pending, key, value);
        pendingGenerations[key] = nextGeneration++;
    }

    SettingsChangeList::applyTo (copy, changes);
    wakeWriter();
}

bool SettingsStore::waitUntilWritten (int timeoutMs)
{
    std::unique_lock<std::recursive_mutex> held (mutex);
    const auto lastChange = nextGeneration - 1;

    if (! written.wait_for (held, std::chrono::milliseconds (timeoutMs), [this] { return ! hasUntriedWork() && ! writing; }))
        return false;

    // Tried, but a change made until now may still wait: the file refused it.
    return std::none_of (pendingGenerations.begin(), pendingGenerations.end(),
                         [lastChange] (const auto& change) { return change.second <= lastChange; });
}

bool SettingsStore::waitUntilRefusedByTheLock (int times, int timeoutMs)
{
    std::unique_lock<std::recursive_mutex> held (mutex);
    const auto until = lockRefusals + static_cast<juce::uint64> (times);
    return written.wait_for (held, std::chrono::milliseconds (timeoutMs), [this, until] { return lockRefusals >= until; });
}

//==============================================================================
void SettingsStore::followSettingsFile()
{
    // The file's place follows the home folder, which only tests change; looking it up costs a
    // file read of its own, so it is done again only when the home folder differs.
    const auto* home = std::getenv ("HOME");
    const juce::String currentHome (home != nullptr ? home : "");

    if (currentHome == homeFolder && file != juce::File())
        return;

    homeFolder = currentHome;

    if (const auto located = UserSettings::getSettingsFile(); located != file)
    {
        // Another user's file: nothing of the last one applies to it.
        file = located;
        signature.reset();
        onDisk.clear();
        copy.clear();
        pending.clear();
        pendingGenerations.clear();
        fileNeedsWriter = false;
    }
}

void SettingsStore::rebuildCopy()
{
    copy = onDisk;
    SettingsChangeList::applyTo (copy, pending);
}

bool SettingsStore::hasWork() const noexcept
{
    return ! pending.empty() || fileNeedsWriter;
}

bool SettingsStore::hasUntriedWork() const noexcept
{
    return fileNeedsWriter || (! pending.empty() && triedThrough + 1 < nextGeneration);
}

void SettingsStore::wakeWriter()
{
    // A change made while the store goes stays in the copy only.
    if (closing)
        return;

    if (! writer.joinable())
        writer = std::thread ([this] { runWriter(); });

    wake.notify_one();
}

SettingsStore::Job SettingsStore::takeJob()
{
    writing = true;
    return { file, pending, pendingGenerations, nextGeneration - 1 };
}

void SettingsStore::finish (const Job& job, const std::optional<SettingsFile::Stored>& stored)
{
    writing = false;
    fileNeedsWriter = false;

    if (job.file == file)
    {
        triedThrough = std::max (triedThrough, job.lastGeneration);

        // Changes the file refused stay for the next try. Of the stored ones, keys changed again
        // while the job ran stay for the next one too.
        if (stored.has_value())
        {
            for (const auto& [key, generation] : job.generations)
            {
                if (std::find (stored->leftOut.begin(), stored->leftOut.end(), key) != stored->leftOut.end())
                    continue;

                if (const auto found = pendingGenerations.find (key); found != pendingGenerations.end() && found->second == generation)
                {
                    pendingGenerations.erase (found);
                    pending.erase (std::find_if (pending.begin(), pending.end(), [&key = key] (const auto& change) { return change.first == key; }));
                }
            }

            onDisk = stored->values;
            signature = stored->signature;
            rebuildCopy();
        }
    }

    written.notify_all();
}

SettingsStore::Attempt SettingsStore::writeOnce (std::unique_lock<std::recursive_mutex>& held, int lockWaitMs, bool atExit)
{
    const auto job = takeJob();
    held.unlock();

    auto state = SettingsFileLock::State::unavailable;
    std::optional<SettingsFile::Stored> stored;

    {
        const SettingsFileLock lock (job.file, lockWaitMs);
        state = lock.getState();

        if (lock.isHeld())
            stored = SettingsFile::merge (job.file, job.changes);
        else if (atExit && ! job.changes.empty())
            SettingsFile::leavePending (job.file, job.changes);
    }

    held.lock();

    if (state == SettingsFileLock::State::heldElsewhere && ! atExit)
    {
        writing = false;
        ++lockRefusals;
        written.notify_all();
        return Attempt::lockHeldElsewhere;
    }

    finish (job, stored);
    return stored.has_value() && stored->leftOut.empty() ? Attempt::stored : Attempt::refused;
}

void SettingsStore::runWriter()
{
    std::unique_lock<std::recursive_mutex> held (mutex);

    for (;;)
    {
        wake.wait (held, [this] { return closing || hasWork(); });

        if (closing)
            break;

        const auto attempt = writeOnce (held, 0, false);

        if (attempt == Attempt::lockHeldElsewhere)
            wake.wait_for (held, retryInterval, [this] { return closing; });
        else if (attempt == Attempt::refused)
            wake.wait_for (held, retryAfterRefusal, [this] { return closing || hasUntriedWork(); });
    }

    // Closing: one bounded try at the lock; failing that, the changes wait in a pending file for
    // the next holder of the lock.
    if (hasWork())
        writeOnce (held, lockWaitAtCloseMs, true);
}
