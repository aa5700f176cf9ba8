#include "services/SettingsFile.h"

#include "services/FileReplacement.h"
#include "services/RealPath.h"
#include "services/RegularFile.h"
#include "services/SettingsText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <unordered_map>

namespace SettingsFile
{

namespace
{
    // Names for damaged files kept aside: ".corrupt", then ".corrupt.2" up to this number.
    constexpr int maxKeptAside = 1000;

    struct Loaded
    {
        State state;
        SettingsText::Entries entries;
    };

    /** The keys the file holds: none when it is absent, empty or no regular file (a folder, a
        pipe). A link is read through.
    */
    Loaded load (const juce::File& file)
    {
        if (const auto found = FileSignature::of (file); ! found.isRegularFile())
            return { State::read, {} };

        juce::MemoryBlock content;

        switch (RegularFile::load (file, static_cast<juce::int64> (SettingsText::maxBytes), RegularFile::Links::followed, content))
        {
            case RegularFile::Outcome::read:
                if (auto entries = SettingsText::parse (content.getData(), content.getSize()))
                    return { State::read, std::move (*entries) };

                return { State::damaged, {} };

            case RegularFile::Outcome::tooLarge:    return { State::damaged, {} };
            case RegularFile::Outcome::failed:      return { State::unreadable, {} };
            case RegularFile::Outcome::empty:
            case RegularFile::Outcome::notRegular:  break;
        }

        return { State::read, {} };
    }

    juce::StringPairArray toValues (const SettingsText::Entries& entries)
    {
        // One sorted insertion (StringPairArray::set looks through every key it holds).
        juce::StringPairArray values (false);
        values.addMap (std::map<juce::String, juce::String> (entries.begin(), entries.end()));
        return values;
    }

    /** Sets or removes each changed key; a new key joins the end, in the order of the changes. */
    void apply (SettingsText::Entries& entries, const SettingsChanges& changes)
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
            apply (tried, { change });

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

    auto [state, entries] = load (*target);

    if (state == State::unreadable || (state == State::damaged && ! keepAside (*target)))
        return std::nullopt;

    std::vector<juce::String> leftOut;

    if (! changes.empty())
    {
        // Something else at the path (a folder, a pipe) is neither read nor replaced.
        if (const auto found = FileSignature::of (*target); found.exists() && ! found.isRegularFile())
            return std::nullopt;

        auto changed = entries;
        apply (changed, changes);
        auto text = SettingsText::format (changed);

        // Past the bounds (a file edited by hand up to them, say): what fits is stored all the
        // same, so that one change never holds back the others.
        if (! text.has_value())
        {
            changed = applyWhatFits (entries, changes, leftOut);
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

    return Stored { toValues (entries), FileSignature::of (file), std::move (leftOut) };
}

} // namespace SettingsFile
