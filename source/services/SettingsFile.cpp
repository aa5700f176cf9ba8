#include "services/SettingsFile.h"

#include "services/FileReplacement.h"
#include "services/PendingSettingsChanges.h"
#include "services/RealPath.h"
#include "services/RegularFile.h"
#include "services/SettingsText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace SettingsFile
{

namespace
{
    // Names for damaged files kept aside: ".corrupt", then ".corrupt.2" up to this number.
    constexpr int maxKeptAside = 1000;

    // How long a file that reads as cut, refused or empty must have been left alone before it
    // counts as such: another program may be writing it in place (a text editor truncates and
    // rewrites it, pausing on the way).
    constexpr auto settleTime = std::chrono::milliseconds (500);

    struct Loaded
    {
        State state;
        SettingsText::Entries entries;
        juce::MemoryBlock content;
        bool settled = true; ///< Neither refused nor empty: no other program is writing it.
    };

    /** The keys the file holds: none when it is absent, empty or no regular file (a folder, a
        pipe). A link is read through.
    */
    Loaded load (const juce::File& file)
    {
        if (const auto found = FileSignature::of (file); ! found.isRegularFile())
            return { State::read, {}, {} };

        Loaded loaded { State::read, {}, {}, false };

        switch (RegularFile::load (file, static_cast<juce::int64> (SettingsText::maxBytes), RegularFile::Links::followed, loaded.content))
        {
            case RegularFile::Outcome::read:
                if (auto entries = SettingsText::parse (loaded.content.getData(), loaded.content.getSize()))
                    return { State::read, std::move (*entries), std::move (loaded.content) };

                loaded.state = State::damaged;
                break;

            case RegularFile::Outcome::tooLarge:    loaded.state = State::damaged; break;
            case RegularFile::Outcome::failed:      loaded.state = State::unreadable; break;
            case RegularFile::Outcome::empty:       break;
            case RegularFile::Outcome::notRegular:  loaded.settled = true; break;
        }

        return loaded;
    }

    /** How much longer the file must stay as it is before it has been left alone for
        settleTime: nothing for a file modified that long ago.
    */
    std::chrono::milliseconds timeToSettle (const juce::File& file)
    {
        // To the nanosecond: JUCE's modification times are whole seconds.
        struct stat info {};

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return {};

        const auto modified = std::chrono::system_clock::time_point (std::chrono::duration_cast<std::chrono::system_clock::duration> (
            std::chrono::seconds (info.st_mtim.tv_sec) + std::chrono::nanoseconds (info.st_mtim.tv_nsec)));
        const auto age = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now() - modified);
        return std::clamp (settleTime - age, std::chrono::milliseconds (0), settleTime);
    }

    /** The file as load reads it, but a file that reads as cut, refused or empty is read again
        once it has been left alone for a short time: when it changed meanwhile, another program
        is writing it, and it is left to that program.
    */
    Loaded loadSettled (const juce::File& file)
    {
        auto first = load (file);
        const auto wait = timeToSettle (file);

        if (first.settled || first.state == State::unreadable || wait.count() == 0)
            return first;

        const auto before = FileSignature::of (file);
        std::this_thread::sleep_for (wait);
        auto second = load (file);

        if (FileSignature::of (file) != before || second.content != first.content)
            return { State::changing, {}, {} };

        return second;
    }

    juce::StringPairArray toValues (const SettingsText::Entries& entries)
    {
        // One sorted insertion (StringPairArray::set looks through every key it holds).
        juce::StringPairArray values (false);
        values.addMap (std::map<juce::String, juce::String> (entries.begin(), entries.end()));
        return values;
    }

    /** Sets or removes each changed key; a new key joins the end, in the order of the changes. */
    void applyChanges (SettingsText::Entries& entries, const SettingsChanges& changes)
    {
        std::unordered_map<juce::String, std::size_t> places;

        for (std::size_t i = 0; i < entries.size(); ++i)
            places.emplace (entries[i].first, i);

        std::vector<bool> removed (entries.size(), false);

        for (const auto& [key, value] : changes)
        {
            if (const auto found = places.find (key); found != places.end())
            {
                removed[found->second] = ! value.has_value();
                entries[found->second].second = value.value_or (juce::String());
            }
            else if (value.has_value())
            {
                places.emplace (key, entries.size());
                entries.emplace_back (key, *value);
                removed.push_back (false);
            }
        }

        std::size_t kept = 0;

        for (std::size_t i = 0; i < entries.size(); ++i)
            if (! removed[i])
                entries[kept++] = std::move (entries[i]);

        entries.resize (kept);
    }

    /** The entries with each change that keeps the file within its bounds, one at a time; the
        keys of the others are left out.
    */
    SettingsText::Entries applyWhatFits (SettingsText::Entries entries, const SettingsChanges& changes,
                                         std::vector<juce::String>& leftOut)
    {
        for (const auto& change : changes)
        {
            auto tried = entries;
            applyChanges (tried, { change });

            if (SettingsText::format (tried).has_value())
                entries = std::move (tried);
            else
                leftOut.push_back (change.first);
        }

        return entries;
    }

    /** Renames the file unless the new name is taken, which is never replaced. */
    bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
    {
        const auto fromName = from.getFullPathName(), toName = to.getFullPathName();

        if (::renameat2 (AT_FDCWD, fromName.toRawUTF8(), AT_FDCWD, toName.toRawUTF8(), RENAME_NOREPLACE) == 0)
            return true;

        // A file system that cannot rename so (NFS, say) can still link the file to a new name.
        if ((errno != EINVAL && errno != ENOSYS) || ::link (fromName.toRawUTF8(), toName.toRawUTF8()) != 0)
            return false;

        ::unlink (fromName.toRawUTF8());
        return true;
    }

    juce::File keptAsideName (const juce::File& file, int index)
    {
        return file.getSiblingFile (file.getFileName() + ".corrupt" + (index > 1 ? "." + juce::String (index) : juce::String()));
    }

    /** The damaged file kept aside longest (the oldest modification time) under the names. */
    std::optional<juce::File> oldestKeptAside (const juce::File& file)
    {
        std::optional<juce::File> oldest;
        juce::Time oldestTime;

        for (int i = 1; i <= maxKeptAside; ++i)
        {
            const auto name = keptAsideName (file, i);

            if (! name.existsAsFile())
                continue;

            if (const auto time = name.getLastModificationTime(); ! oldest.has_value() || time < oldestTime)
            {
                oldest = name;
                oldestTime = time;
            }
        }

        return oldest;
    }
}

/** Moves a damaged file aside under a name that no file beside it holds; when every name is
    taken, the oldest damaged file gives its name to this one, so that the file is always
    written again.
*/
bool keepAside (const juce::File& file)
{
    for (int i = 1; i <= maxKeptAside; ++i)
    {
        if (renameWithoutReplacing (file, keptAsideName (file, i)))
            return true;

        if (errno != EEXIST)
            return false;
    }

    const auto oldest = oldestKeptAside (file);
    return oldest.has_value() && ::rename (file.getFullPathName().toRawUTF8(), oldest->getFullPathName().toRawUTF8()) == 0;
}

Contents read (const juce::File& file)
{
    auto loaded = load (file);
    return { loaded.state, toValues (loaded.entries) };
}

std::optional<Stored> merge (const juce::File& file, const SettingsChanges& changes)
{
    // A link stays a link: the file the system reaches through it is read, kept aside when
    // damaged, and replaced.
    const auto target = RealPath::of (file);

    if (! target.has_value())
        return std::nullopt;

    auto loaded = loadSettled (*target);
    auto& entries = loaded.entries;

    if (loaded.state == State::unreadable || loaded.state == State::changing
        || (loaded.state == State::damaged && ! keepAside (*target)))
        return std::nullopt;

    // The changes processes that could not take the lock left beside the file come first, the
    // oldest first, then this process's own.
    auto [merged, all] = PendingSettingsChanges::collect (*target);

    for (const auto& [key, value] : changes)
        SettingsChangeList::add (all, key, value);

    std::vector<juce::String> leftOut;

    if (! all.empty())
    {
        // Something else at the path (a folder, a pipe) is neither read nor replaced.
        if (const auto found = FileSignature::of (*target); found.exists() && ! found.isRegularFile())
            return std::nullopt;

        auto changed = entries;
        applyChanges (changed, all);
        auto text = SettingsText::format (changed);

        // Past the bounds (a file edited by hand up to them, say): what fits is stored all the
        // same, so that one change never holds back the others.
        if (! text.has_value())
        {
            changed = applyWhatFits (entries, all, leftOut);
            text = SettingsText::format (changed);
        }

        // When nothing that fits changes the file, it is not written again.
        if (changed != entries)
        {
            if (! text.has_value() || ! target->getParentDirectory().createDirectory()
                || ! FileReplacement::replace (*target, text->data(), text->size(), FileReplacement::Writers::locked))
                return std::nullopt;

            entries = std::move (changed);
        }
    }

    for (const auto& pending : merged)
        pending.deleteFile();

    return Stored { toValues (entries), FileSignature::of (file), std::move (leftOut) };
}

bool hasPendingChanges (const juce::File& file)
{
    const auto target = RealPath::of (file);
    return target.has_value() && PendingSettingsChanges::anyBeside (*target);
}

bool leavePending (const juce::File& file, const SettingsChanges& changes)
{
    const auto target = RealPath::of (file);
    return target.has_value() && PendingSettingsChanges::leave (*target, changes);
}

} // namespace SettingsFile
