#include "services/SettingsFile.h"

#include "services/FileReplacement.h"
#include "services/RegularFile.h"
#include "services/SettingsText.h"

#include <map>
#include <unordered_map>

namespace SettingsFile
{

namespace
{
    /** The keys the file holds: none when it is absent, empty or no regular file (a folder, a
        pipe), nothing when it is damaged. A link is read through.
    */
    std::optional<SettingsText::Entries> load (const juce::File& file)
    {
        if (const auto found = FileSignature::of (file); ! found.isRegularFile())
            return SettingsText::Entries {};

        juce::MemoryBlock content;

        if (! RegularFile::read (file, static_cast<juce::int64> (SettingsText::maxBytes), RegularFile::Links::followed, content))
            return file.getSize() == 0 ? std::optional<SettingsText::Entries> (SettingsText::Entries {}) : std::nullopt;

        return SettingsText::parse (content.getData(), content.getSize());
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

    bool keepAside (const juce::File& file)
    {
        return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".corrupt"));
    }
}

std::optional<juce::StringPairArray> read (const juce::File& file)
{
    if (const auto entries = load (file))
        return toValues (*entries);

    return std::nullopt;
}

std::optional<Stored> merge (const juce::File& file, const SettingsChanges& changes)
{
    // A link stays a link: its target is read, kept aside when damaged, and replaced.
    const auto target = FileReplacement::followLinks (file);
    auto entries = load (target);

    if (! entries.has_value())
    {
        if (! keepAside (target))
            return std::nullopt;

        entries.emplace();
    }

    std::vector<juce::String> leftOut;

    if (! changes.empty())
    {
        // Something else at the path (a folder, a pipe) is neither read nor replaced.
        if (const auto found = FileSignature::of (target); found.exists() && ! found.isRegularFile())
            return std::nullopt;

        auto changed = *entries;
        apply (changed, changes);
        auto text = SettingsText::format (changed);

        // Past the bounds (a file edited by hand up to them, say): what fits is stored all the
        // same, so that one change never holds back the others.
        if (! text.has_value())
        {
            changed = applyWhatFits (*entries, changes, leftOut);
            text = SettingsText::format (changed);
        }

        if (! text.has_value() || ! FileReplacement::replace (target, text->data(), text->size()))
            return std::nullopt;

        entries = std::move (changed);
    }

    return Stored { toValues (*entries), FileSignature::of (file), std::move (leftOut) };
}

} // namespace SettingsFile
