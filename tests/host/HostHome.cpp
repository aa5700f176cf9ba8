/*
 * Builds the settings file as a PROPERTIES element of VALUE children with name and val attributes,
 * the update-check date first, and writes it under the home folder's config path.
 */
#include "HostHome.h"

bool writePluginSettings (const juce::File& home, std::initializer_list<std::pair<const char*, juce::String>> values)
{
    juce::XmlElement settings ("PROPERTIES");

    const auto add = [&settings] (const char* key, const juce::String& value)
    {
        auto* e = settings.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", value);
    };

    add ("lastUpdateCheckDate", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));

    for (const auto& [key, value] : values)
        add (key, value);

    const auto file = home.getChildFile (".config/Pellucorde/Quarvane/Quarvane.settings");
    // False if the folder cannot be made or the text cannot be written.
    return file.getParentDirectory().createDirectory() && file.replaceWithText (settings.toString());
}
