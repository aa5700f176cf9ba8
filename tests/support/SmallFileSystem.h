#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

/** A small file system (a 64 KiB tmpfs) mounted over a folder for its lifetime, where the disk
    really runs full and a rename is really refused. Mounting needs root, as the tests run; where
    it is impossible, isMounted() is false and getProblem() says why.
*/
class SmallFileSystem
{
public:
    explicit SmallFileSystem (const juce::File& folderToCover) : folder (folderToCover)
    {
        folder.createDirectory();
        mounted = ::mount ("tmpfs", path (folder), "tmpfs", 0, "size=64k") == 0;
        problem = mounted ? juce::String() : juce::String (std::strerror (errno));
    }

    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2 (path (folder), MNT_DETACH);
    }

    bool isMounted() const noexcept { return mounted; }
    const juce::String& getProblem() const noexcept { return problem; }

    /** Gives the file in the folder the text "old", then has the write replace it twice: on a
        disk with one page left (the write must need more), and with the file a mount point, over
        which the system refuses a rename (as for a file shared into a container). Each write must
        fail and leave the file's old text and no other file behind.
    */
    void expectFailedWritesKeepTheOldFile (const juce::File& file, const std::function<bool()>& write) const
    {
        {
            SCOPED_TRACE ("nearly full disk");
            ASSERT_TRUE (file.replaceWithText ("old"));
            const auto filler = fillAllButOnePage();
            EXPECT_FALSE (write());
            EXPECT_EQ (file.loadFileAsString(), "old");
            EXPECT_EQ (fileNames(), (std::vector<juce::String> { file.getFileName(), filler.getFileName() })) << "no temporary file left";
            filler.deleteFile();
        }

        {
            SCOPED_TRACE ("refused rename");
            const auto shared = folder.getSiblingFile (folder.getFileName() + ".shared");
            ASSERT_TRUE (shared.replaceWithText ("old"));
            ASSERT_EQ (::mount (path (shared), path (file), nullptr, MS_BIND, nullptr), 0) << std::strerror (errno);
            EXPECT_FALSE (write());
            EXPECT_EQ (file.loadFileAsString(), "old");
            EXPECT_EQ (fileNames(), (std::vector<juce::String> { file.getFileName() })) << "no temporary file left";
            ::umount2 (path (file), MNT_DETACH);
            shared.deleteFile();
        }
    }

private:
    static const char* path (const juce::File& file) { return file.getFullPathName().toRawUTF8(); }

    /** A file of whole pages that leaves one page free. */
    juce::File fillAllButOnePage() const
    {
        constexpr int pageSize = 4096;
        constexpr off_t mostPages = 64 * 1024 / pageSize;
        const auto filler = folder.getChildFile ("filler");
        const auto descriptor = ::open (path (filler), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string page (pageSize, 'f');
        off_t pages = 0;

        while (pages <= mostPages && ::write (descriptor, page.data(), page.size()) == static_cast<ssize_t> (page.size()))
            ++pages;

        EXPECT_EQ (::ftruncate (descriptor, (pages - 1) * pageSize), 0);
        ::close (descriptor);

        struct statvfs space {};
        EXPECT_EQ (::statvfs (path (folder), &space), 0);
        EXPECT_LE (static_cast<std::uint64_t> (space.f_bavail) * space.f_frsize, static_cast<std::uint64_t> (pageSize));
        return filler;
    }

    std::vector<juce::String> fileNames() const
    {
        std::vector<juce::String> names;

        for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.push_back (child.getFileName());

        std::sort (names.begin(), names.end());
        return names;
    }

    const juce::File folder;
    bool mounted = false;
    juce::String problem;
};
