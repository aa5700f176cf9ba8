/*
 * Takes an exclusive open-file-description lock on a lock file beside the settings file's real
 * path, polling until it is held or the wait runs out. lockFileFor picks the place, openLockFile
 * opens and checks it, tryLock makes one non-blocking attempt, and the destructor releases the
 * lock by closing the descriptor.
 */
#include "services/SettingsFileLock.h"

#include "services/RealPath.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    // How often a wait looks again while another holder has the lock.
    constexpr auto lockPollInterval = std::chrono::milliseconds (2);

    int openLockFile (const std::optional<juce::File>& place)
    {
        if (! place.has_value())
            return -1;

        const auto& lockFile = *place;
        // The result is not checked: a folder that cannot be made shows up as a failed open below.
        lockFile.getParentDirectory().createDirectory();

        // Without blocking, so that a pipe put in its place never waits for a writer.
        const auto descriptor = ::open (lockFile.getFullPathName().toRawUTF8(),
                                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);

        if (descriptor < 0)
            return -1;

        struct stat info {};

        // A file that is not regular, or that another account owns, is closed and refused, so the
        // constructor reports unavailable.
        if (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::geteuid())
        {
            ::close (descriptor);
            return -1;
        }

        return descriptor;
    }

    SettingsFileLock::State tryLock (int descriptor)
    {
        // l_start and l_len stay zero, which covers the whole file however it grows; F_OFD_SETLK
        // also needs l_pid zero, which the zeroed struct gives.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;

        if (::fcntl (descriptor, F_OFD_SETLK, &whole) == 0)
            return SettingsFileLock::State::held;

        // Only contention or an interrupted call is retried; any other error is final.
        return errno == EAGAIN || errno == EACCES || errno == EINTR ? SettingsFileLock::State::heldElsewhere
                                                                     : SettingsFileLock::State::unavailable;
    }
}

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile, int waitMs)
    : descriptor (openLockFile (lockFileFor (settingsFile)))
{
    // state keeps its default, unavailable.
    if (descriptor < 0)
        return;

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (waitMs);

    // With waitMs 0, end is already reached, so there is exactly one try.
    for (state = tryLock (descriptor); state == State::heldElsewhere && std::chrono::steady_clock::now() < end;
         state = tryLock (descriptor))
        std::this_thread::sleep_for (lockPollInterval);
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing the only descriptor of the open file releases its lock.
    if (descriptor >= 0)
        ::close (descriptor);
}

std::optional<juce::File> SettingsFileLock::lockFileFor (const juce::File& settingsFile)
{
    if (const auto target = RealPath::of (settingsFile))
        return target->getSiblingFile (target->getFileName() + ".lock");

    return std::nullopt;
}
