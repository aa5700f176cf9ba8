#include "services/FileReplacement.h"

#include "services/RealPath.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplacement
{

namespace
{
    bool writeAll (int descriptor, const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto written = ::write (descriptor, bytes, size);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            size -= static_cast<std::size_t> (written);
        }

        return true;
    }

    /** Opens a new temporary file beside the target (see Writers); -1 when none can be made. */
    int openTemporary (const juce::File& target, Writers writers, juce::String& name)
    {
        constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

        if (writers == Writers::locked)
        {
            // A leftover of a process killed mid-write goes first; O_EXCL then never opens a link.
            name = target.getSiblingFile (target.getFileName() + ".tmp").getFullPathName();
            ::unlink (name.toRawUTF8());
            return ::open (name.toRawUTF8(), flags, 0666);
        }

        std::random_device random;

        for (int attempt = 0; attempt < 64; ++attempt)
        {
            const auto suffix = juce::String::toHexString (static_cast<juce::int64> (random())).paddedLeft ('0', 8);
            name = target.getSiblingFile (target.getFileName() + "." + suffix + ".tmp").getFullPathName();

            if (const auto descriptor = ::open (name.toRawUTF8(), flags, 0666); descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    bool holdsSize (int descriptor, std::size_t size)
    {
        struct stat written {};
        return ::fstat (descriptor, &written) == 0 && written.st_size == static_cast<off_t> (size);
    }

    /** Makes the rename itself durable; a folder that cannot be flushed changes nothing. */
    void flushFolder (const juce::File& folder)
    {
        const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (descriptor >= 0)
        {
            ::fsync (descriptor);
            ::close (descriptor);
        }
    }
}

bool replace (const juce::File& file, const void* data, std::size_t size, Writers writers)
{
    const auto resolved = writers == Writers::locked ? RealPath::of (file) : std::optional<juce::File> (file);

    if (! resolved.has_value())
        return false;

    const auto& target = *resolved;
    const auto targetName = target.getFullPathName();
    const auto* targetPath = targetName.toRawUTF8();
    juce::String temporaryName;
    const auto descriptor = openTemporary (target, writers, temporaryName);
    const auto* temporaryPath = temporaryName.toRawUTF8();

    if (descriptor < 0)
        return false;

    // A link in the file's place is replaced as it stands, so its target's mode is not taken.
    struct stat existing {};
    const auto keepsMode = ::lstat (targetPath, &existing) == 0 && S_ISREG (existing.st_mode);

    auto ok = writeAll (descriptor, data, size) && (! keepsMode || ::fchmod (descriptor, existing.st_mode & 07777) == 0)
              && ::fsync (descriptor) == 0 && holdsSize (descriptor, size);
    ok = ::close (descriptor) == 0 && ok;
    ok = ok && ::rename (temporaryPath, targetPath) == 0;

    if (! ok)
    {
        ::unlink (temporaryPath);
        return false;
    }

    flushFolder (target.getParentDirectory());
    return true;
}

} // namespace FileReplacement
