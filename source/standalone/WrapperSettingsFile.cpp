#include "standalone/WrapperSettingsFile.h"

#include "processor/HostStateValidation.h"
#include "services/DecimalNumber.h"
#include "services/SettingsFile.h"
#include "services/SettingsFileLock.h"
#include "services/XmlMarkupGate.h"

#include <charconv>

namespace
{
    /** Whole numbers as JUCE's getIntValue reads them without overflowing an int. */
    bool isWholeNumber (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        int value = 0;
        const auto [end, error] = std::from_chars (utf8.data(), utf8.data() + utf8.size(), value);
        return error == std::errc() && end == utf8.data() + utf8.size();
    }

    /** The audio setup: markup through the gate, its numbers read by JUCE as whole numbers or
        decimals of the bounded form.
    */
    bool isAudioSetup (const juce::String& text)
    {
        if (text.isEmpty())
            return true;

        const auto utf8 = text.toStdString();

        if (! XmlMarkupGate::admits (reinterpret_cast<const unsigned char*> (utf8.data()), utf8.size(), false))
            return false;

        const auto setup = juce::parseXML (text);

        if (setup == nullptr)
            return false;

        for (const auto* name : { "audioDeviceRate", "audioDeviceBufferSize" })
            if (setup->hasAttribute (name) && ! DecimalNumber::hasBoundedForm (setup->getStringAttribute (name).toStdString()))
                return false;

        return true;
    }

    /** JUCE's base64 text of a block: its size, a point, then at most the characters that size
        takes.
    */
    bool isStateText (const juce::String& text)
    {
        const auto point = text.indexOfChar ('.');

        if (point <= 0 || ! text.substring (0, point).containsOnly ("0123456789") || point > 9)
            return false;

        const auto size = text.substring (0, point).getLargeIntValue();
        const auto characters = text.substring (point + 1);
        const auto alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+.";

        return size <= HostStateValidation::maxStateBytes && characters.containsOnly (alphabet)
            && characters.length() <= (size * 8 + 5) / 6;
    }
}

bool WrapperSettingsFile::admitsValues (const juce::StringPairArray& values)
{
    for (int i = 0; i < values.size(); ++i)
    {
        const auto& key = values.getAllKeys()[i];
        const auto& value = values.getAllValues()[i];
        const auto admitted = key == "audioSetup" ? isAudioSetup (value)
                            : key == "filterState" ? value.isEmpty() || isStateText (value)
                            : key == "windowX" || key == "windowY" || key == "shouldMuteInput" ? isWholeNumber (value)
                            : true;

        if (! admitted)
            return false;
    }

    return true;
}

std::optional<juce::StringPairArray> WrapperSettingsFile::read (const juce::File& file)
{
    // Changes an earlier run left beside the file, when it could not take the lock, join it first.
    if (SettingsFile::hasPendingChanges (file))
        if (const SettingsFileLock lock (file); lock.isHeld())
            SettingsFile::merge (file, {});

    switch (auto contents = SettingsFile::read (file); contents.state)
    {
        case SettingsFile::State::read:
            if (admitsValues (contents.values))
                return std::move (contents.values);

            break;

        case SettingsFile::State::damaged:
            break;

        case SettingsFile::State::unreadable:
        case SettingsFile::State::changing:
            return std::nullopt;
    }

    if (SettingsFile::keepAside (file))
        return juce::StringPairArray (false);

    return std::nullopt;
}
