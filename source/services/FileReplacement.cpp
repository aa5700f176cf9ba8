#include "services/FileReplacement.h"

#include "services/RealPath.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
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

    constexpr int suffixDigits = 8;

    // A temporary file untouched this long belongs to a writer that is gone: a write takes
    // well under a second.
    constexpr std::time_t staleAfterSeconds = 15 * 60;

    /** Opens a new temporary file beside the target, under a name of this write's own; -1 when
        none can be made.
    */
    int openTemporary (const juce::File& target, juce::String& name)
    {
        constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        std::random_device random;

        for (int attempt = 0; attempt < 64; ++attempt)
        {
            const auto suffix = juce::String::toHexString (static_cast<juce::int64> (random())).paddedLeft ('0', suffixDigits);
            name = target.getSiblingFile (target.getFileName() + "." + suffix + ".tmp").getFullPathName();

            if (const auto descriptor = ::open (name.toRawUTF8(), flags, 0666); descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    /** Whether the name is one of this writer's temporary files for a file of the target's
        extension (NAME.EXTENSION, a dot, eight hex digits and ".tmp"), or the one fixed name
        that earlier versions gave the target's (its name and ".tmp").
    */
    bool isTemporaryName (const juce::String& name, const juce::File& target)
    {
        const auto extension = target.getFileExtension();

        if (name == target.getFileName() + ".tmp")
            return true;

        if (! name.endsWith (".tmp") || extension.isEmpty())
            return false;

        const auto stem = name.dropLastCharacters (4);
        const auto suffixStart = stem.length() - suffixDigits;

        return suffixStart > 1 && stem[suffixStart - 1] == '.' && stem.substring (suffixStart).containsOnly ("0123456789abcdef")
            && stem.dropLastCharacters (suffixDigits + 1).endsWith (extension) && ! stem.startsWithChar ('.');
    }

    /** Removes the temporary files that writers which are gone left beside the target. */
    void removeStaleTemporaries (const juce::File& target)
    {
        const auto folderName = target.getParentDirectory().getFullPathName();
        auto* folder = ::opendir (folderName.toRawUTF8());

        if (folder == nullptr)
            return;

        const auto now = std::time (nullptr);

        while (const auto* entry = ::readdir (folder))
        {
            const auto name = juce::String::fromUTF8 (entry->d_name);
            struct stat info {};

            if (isTemporaryName (name, target) && ::fstatat (::dirfd (folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG (info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > staleAfterSeconds)
                ::unlinkat (::dirfd (folder), entry->d_name, 0);
        }

        ::closedir (folder);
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
    removeStaleTemporaries (target);

    juce::String temporaryName;
    const auto descriptor = openTemporary (target, temporaryName);
    const auto* temporaryPath = temporaryName.toRawUTF8();

    if (descriptor < 0)
        return false;

    // A link in the file's place is replaced as it stands, so its target's mode is not taken.
    // The owner may always read and write the new file, whatever the old one allowed.
    struct stat existing {};
    const auto keepsMode = ::lstat (targetPath, &existing) == 0 && S_ISREG (existing.st_mode);
    const auto mode = (existing.st_mode & 07777) | S_IRUSR | S_IWUSR;

    auto ok = writeAll (descriptor, data, size) && (! keepsMode || ::fchmod (descriptor, mode) == 0)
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
