#include "services/FileReplacement.h"

#include "services/RealPath.h"

#include <cerrno>
#include <fcntl.h>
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

bool replace (const juce::File& file, const void* data, std::size_t size)
{
    const auto resolved = RealPath::of (file);

    if (! resolved.has_value())
        return false;

    const auto& target = *resolved;
    const auto targetName = target.getFullPathName();
    const auto temporaryName = target.getSiblingFile (target.getFileName() + ".tmp").getFullPathName();
    const auto* targetPath = targetName.toRawUTF8();
    const auto* temporaryPath = temporaryName.toRawUTF8();

    if (! target.getParentDirectory().createDirectory())
        return false;

    // A leftover of a process killed mid-write goes first; O_EXCL then never opens a link.
    ::unlink (temporaryPath);
    const auto descriptor = ::open (temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (descriptor < 0)
        return false;

    struct stat existing {};
    const auto keepsMode = ::stat (targetPath, &existing) == 0 && S_ISREG (existing.st_mode);

    auto ok = writeAll (descriptor, data, size) && (! keepsMode || ::fchmod (descriptor, existing.st_mode & 07777) == 0)
              && ::fsync (descriptor) == 0;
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
