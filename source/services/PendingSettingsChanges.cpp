/*
 * Writes and reads the pending-change files beside the settings file. leave() turns a change list
 * into settings text, '=' plus the value or '-' alone, keeping only changes that
 * SettingsText::format accepts, and writes it under a name made of the process id and a random
 * number. collect() finds the settings file's pending files, reads them in order of modification
 * time and adds their changes in that order. It returns the files it read so the caller can remove
 * them once the merge is stored.
 */
#include "services/PendingSettingsChanges.h"

#include "services/FileReplacement.h"
#include "services/RegularFile.h"
#include "services/SettingsText.h"

#include <algorithm>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace PendingSettingsChanges
{

namespace
{
    constexpr juce::juce_wchar setMark = '=', removedMark = '-';

    /** The pending files beside the settings file, oldest first (to the nanosecond). */
    std::vector<juce::File> pendingFiles (const juce::File& settingsFile)
    {
        std::vector<std::pair<timespec, juce::File>> found;

        // Plain files ending in ".pending" directly in the settings folder.
        for (const auto& entry : juce::RangedDirectoryIterator (settingsFile.getParentDirectory(), false, "*.pending", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            struct stat info {};

            // The name must start with the settings file's name and a dot: for "s",
            // "s.12-ab.pending" matches and "s2.12-ab.pending" does not. lstat judges a symbolic
            // link itself, so links and other non-regular entries are skipped.
            if (file.getFileName().startsWith (settingsFile.getFileName() + ".")
                && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
                found.emplace_back (info.st_mtim, file);
        }

        // Seconds first, then nanoseconds within the same second.
        std::sort (found.begin(), found.end(), [] (const auto& a, const auto& b)
                   { return std::tie (a.first.tv_sec, a.first.tv_nsec) < std::tie (b.first.tv_sec, b.first.tv_nsec); });

        std::vector<juce::File> files;

        for (const auto& [time, file] : found)
            files.push_back (file);

        return files;
    }

    /** The changes a pending file holds; nothing when it could not be read this time. */
    std::optional<SettingsChanges> read (const juce::File& pending)
    {
        juce::MemoryBlock content;
        // Read with the settings reader's byte bound and with symbolic links refused.
        const auto outcome = RegularFile::load (pending, static_cast<juce::int64> (SettingsText::maxBytes), RegularFile::Links::refused, content);

        // Only a failed read leaves the file out; any other outcome than read gives an empty
        // change list, and the file is still collected.
        if (outcome == RegularFile::Outcome::failed)
            return std::nullopt;

        SettingsChanges changes;

        // An entry is taken only when its text starts with '=' or is '-' alone; "-x" or an empty
        // text is skipped.
        if (outcome == RegularFile::Outcome::read)
            if (const auto entries = SettingsText::parse (content.getData(), content.getSize()))
                for (const auto& [key, text] : *entries)
                    if (text[0] == setMark || text == juce::String::charToString (removedMark))
                        SettingsChangeList::add (changes, key, text[0] == setMark ? std::optional<juce::String> (text.substring (1)) : std::nullopt);

        return changes;
    }

    SettingsText::Entries entriesOf (const SettingsChanges& changes)
    {
        SettingsText::Entries entries;

        for (const auto& [key, value] : changes)
            entries.emplace_back (key, value.has_value() ? juce::String::charToString (setMark) + *value : juce::String::charToString (removedMark));

        return entries;
    }

    /** The text of the changes, or, past the reader's bounds, of each one that keeps it within them. */
    std::optional<std::string> textOf (const SettingsChanges& changes)
    {
        // The whole list when it formats within the bounds.
        if (auto text = SettingsText::format (entriesOf (changes)))
            return text;

        SettingsText::Entries fitting;

        // Greedy: each entry is kept only if the list so far still formats, so a too-long third
        // entry is dropped and the fourth is still tried.
        for (const auto& entry : entriesOf (changes))
        {
            fitting.push_back (entry);

            if (! SettingsText::format (fitting).has_value())
                fitting.pop_back();
        }

        return SettingsText::format (fitting);
    }
}

Collected collect (const juce::File& settingsFile)
{
    Collected collected;

    for (const auto& pending : pendingFiles (settingsFile))
    {
        // A file that could not be read is not listed, so it stays on disk for a later writer.
        if (const auto changes = read (pending))
        {
            for (const auto& [key, value] : *changes)
                SettingsChangeList::add (collected.changes, key, value);

            // A refused file is listed with no changes, so the caller removes it.
            collected.files.push_back (pending);
        }
    }

    return collected;
}

bool anyBeside (const juce::File& settingsFile)
{
    return ! pendingFiles (settingsFile).empty();
}

bool leave (const juce::File& settingsFile, const SettingsChanges& changes)
{
    const auto text = textOf (changes);

    if (! text.has_value())
        return false;

    std::random_device random;
    // The process id and a random number make the name unique across processes and across calls of
    // one process.
    const auto name = settingsFile.getFileName() + "." + juce::String (::getpid()) + "-"
                    + juce::String::toHexString (static_cast<juce::int64> (random())) + ".pending";

    // Written whole through FileReplacement, so collect never reads part of it.
    return FileReplacement::replace (settingsFile.getSiblingFile (name), text->data(), text->size(), FileReplacement::Writers::unlocked);
}

} // namespace PendingSettingsChanges
