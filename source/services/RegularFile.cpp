/*
 * Opens a path once and makes every decision on that single descriptor. load opens it read-only
 * and without blocking, refusing a final symbolic link when asked to, then check classifies it
 * with fstat and readExactly pulls in its bytes. The content is cleared first and sized again at
 * the end, so bytes are left only for Outcome::read. read is a thin wrapper around load;
 * isRegularItself uses lstat instead, so a link is judged as itself rather than by its target.
 */
#include "services/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

namespace
{
    /** What the opened descriptor is, before anything is read from it. */
    Outcome check (int descriptor, juce::int64 maxBytes, struct stat& info)
    {
        if (::fstat (descriptor, &info) != 0)
            return Outcome::failed;

        if (! S_ISREG (info.st_mode))
            return Outcome::notRegular;

        // A size of 0 is reported as empty before the limit is checked; with maxBytes 100, a size
        // of 150 gives tooLarge.
        return info.st_size == 0 ? Outcome::empty : info.st_size > maxBytes ? Outcome::tooLarge : Outcome::read;
    }

    /** Reads exactly the expected bytes, asking for one more: a file that changed meanwhile fails. */
    bool readExactly (int descriptor, std::size_t expected, juce::MemoryBlock& content)
    {
        // The spare byte lets a file that grew fill expected + 1 bytes and fail the final test,
        // while one that shrank reaches end of file early.
        content.setSize (expected + 1);
        std::size_t total = 0;

        while (total < content.getSize())
        {
            const auto got = ::read (descriptor, static_cast<char*> (content.getData()) + total, content.getSize() - total);

            // Zero bytes means end of file.
            if (got == 0)
                break;

            if (got > 0)
                total += static_cast<std::size_t> (got);
            else if (errno != EINTR)
                return false;
        }

        return total == expected;
    }
}

Outcome load (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content)
{
    content.reset();
    const auto flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refused ? O_NOFOLLOW : 0);
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), flags);

    // With O_NOFOLLOW, opening a link fails with ELOOP; that case is reported as notRegular rather
    // than failed.
    if (descriptor < 0)
        return errno == ELOOP && links == Links::refused ? Outcome::notRegular : Outcome::failed;

    struct stat info {};
    auto outcome = check (descriptor, maxBytes, info);

    if (outcome == Outcome::read && ! readExactly (descriptor, static_cast<std::size_t> (info.st_size), content))
        outcome = Outcome::failed;

    // Drops the spare byte after a good read, and empties the content for every other outcome.
    content.setSize (outcome == Outcome::read ? static_cast<std::size_t> (info.st_size) : 0);
    ::close (descriptor);
    return outcome;
}

bool read (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content)
{
    return load (file, maxBytes, links, content) == Outcome::read;
}

bool isRegularItself (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

} // namespace RegularFile
