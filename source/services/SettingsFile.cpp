#include "services/SettingsFile.h"

#include "processor/HostStateValidation.h"
#include "services/UserSettings.h"

namespace SettingsFile
{

namespace
{
    /** An empty file holds nothing to read; any other reaches JUCE's XML reader only when it
        holds markup of the kind JUCE writes.
    */
    bool isSafeToRead (const juce::File& file)
    {
        if (file.getSize() == 0)
            return true;

        juce::MemoryBlock content;
        return file.loadFileAsData (content) && HostStateValidation::isPlainMarkup (content.getData(), content.getSize(),
                                                                                   HostStateValidation::TextContent::admitted);
    }

    /** The file opened through JUCE, without JUCE's own process lock; nullptr when it is damaged. */
    std::unique_ptr<juce::PropertiesFile> open (const juce::File& file)
    {
        const auto found = FileSignature::of (file);

        // Something else at the path (a folder, a pipe) is neither read nor replaced: a
        // properties file without a file holds nothing and saves nowhere.
        if (found.exists() && ! found.isRegularFile())
            return std::make_unique<juce::PropertiesFile> (juce::File(), UserSettings::makeOptions());

        if (found.exists() && ! isSafeToRead (file))
            return nullptr;

        auto properties = std::make_unique<juce::PropertiesFile> (file, UserSettings::makeOptions());

        // Plain markup that is no settings file (another root element, say) is damaged too.
        if (! properties->isValidFile() && file.getSize() > 0)
            return nullptr;

        return properties;
    }

    bool keepAside (const juce::File& file)
    {
        return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".corrupt"));
    }
}

std::optional<juce::StringPairArray> read (const juce::File& file)
{
    if (const auto properties = open (file))
        return properties->getAllProperties();

    return std::nullopt;
}

std::optional<Stored> merge (const juce::File& file, const SettingsChanges& changes)
{
    auto properties = open (file);

    if (properties == nullptr)
    {
        if (! keepAside (file))
            return std::nullopt;

        properties = open (file);
    }

    if (! changes.empty())
    {
        // Straight into the values: a change through the property set would also announce
        // itself to the message thread, which has no business with this file.
        SettingsChangeList::applyTo (properties->getAllProperties(), changes);
        properties->setNeedsToBeSaved (true);

        if (! properties->save())
        {
            properties->setNeedsToBeSaved (false);
            return std::nullopt;
        }
    }

    return Stored { properties->getAllProperties(), FileSignature::of (file) };
}

} // namespace SettingsFile
