#include "services/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

bool read (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content)
{
    content.reset();
    const auto flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refused ? O_NOFOLLOW : 0);
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), flags);

    if (descriptor < 0)
        return false;

    struct stat info {};
    auto ok = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_size > 0 && info.st_size <= maxBytes;

    if (ok)
    {
        // One byte more than fstat gave is asked for: a file that changed meanwhile is refused.
        const auto expected = static_cast<size_t> (info.st_size);
        content.setSize (expected + 1);
        size_t total = 0;

        while (ok && total < content.getSize())
        {
            const auto got = ::read (descriptor, static_cast<char*> (content.getData()) + total, content.getSize() - total);

            if (got == 0)
                break;

            if (got > 0)
                total += static_cast<size_t> (got);
            else
                ok = errno == EINTR;
        }

        ok = ok && total == expected;
        content.setSize (ok ? total : 0);
    }

    ::close (descriptor);
    return ok;
}

bool isRegularItself (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

} // namespace RegularFile
