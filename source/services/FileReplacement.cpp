#include "services/FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplacement
{

namespace
{
    // As the system itself allows (its limit on links followed in one path).
    constexpr int maxLinksFollowed = 40;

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

juce::File followLinks (const juce::File& file)
{
    auto target = file;

    for (int i = 0; i < maxLinksFollowed && target.isSymbolicLink(); ++i)
        target = target.getLinkedTarget();

    return target;
}

juce::File temporaryFileFor (const juce::File& file)
{
    const auto target = followLinks (file);
    return target.getSiblingFile (target.getFileName() + ".tmp");
}

bool replace (const juce::File& file, const void* data, std::size_t size)
{
    const auto target = followLinks (file);
    const auto targetName = target.getFullPathName(), temporaryName = temporaryFileFor (file).getFullPathName();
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
