#include "services/ScopedSettings.h"
#include "services/SettingsFile.h"
#include "services/SettingsFileLock.h"
#include "services/SettingsStore.h"
#include "services/SettingsText.h"
#include "services/UserSettings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
    /** HOME points at a fresh folder of this run's own, so the settings file fuzzed is never a
        user's and its lock is no other process's. The folder goes when the run ends, after the
        store (made later) is gone.
    */
    struct FuzzHome
    {
        FuzzHome()
        {
            folder.createDirectory();
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~FuzzHome()
        {
            folder.deleteRecursively();
        }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("quarvane-settings-fuzz-" + juce::Uuid().toString());
    };

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** What the reader admits, the writer writes so that it reads back the same. */
    void checkRoundTrip (const SettingsText::Entries& entries)
    {
        const auto text = SettingsText::format (entries);
        check (text.has_value() && SettingsText::parse (text->data(), text->size()) == entries);
    }

    /** Every file the reader admits takes a new key, unless the file is at its bounds, and reads
        back with it and every key it had.
    */
    void checkNewKeyLands (const juce::File& settingsFile, const SettingsText::Entries& entries)
    {
        const juce::String key ("fuzzedNewKey"), value ("new & \"fuzzed\"");

        auto expected = entries;
        const auto found = std::find_if (expected.begin(), expected.end(), [&] (const auto& entry) { return entry.first == key; });

        if (found != expected.end())
            found->second = value;
        else
            expected.emplace_back (key, value);

        const auto fits = SettingsText::format (expected).has_value();

        const SettingsFileLock lock (settingsFile, 60000);
        const auto stored = SettingsFile::merge (settingsFile, { { key, value } });
        const auto readBack = SettingsFile::read (settingsFile);

        check (stored.has_value() && stored->leftOut.empty() == fits && readBack.state == SettingsFile::State::read);

        const auto& keys = fits ? expected : entries;
        check (readBack.values.size() == static_cast<int> (keys.size()));

        for (const auto& [name, text] : keys)
            check (readBack.values.getValue (name, {}) == text && readBack.values.containsKey (name));
    }
}

// Whatever bytes the settings file holds, every reader must give a value or the default without
// hanging or crashing, and a setter must still store; a file the reader admits is written back.
// JUCE lives until the process ends, as in the host-state fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static const FuzzHome home;
    juce::ignoreUnused (juce, home);

    // Damaged files kept aside by earlier inputs go, so that each input's has the first name.
    const auto settingsFile = UserSettings::getSettingsFile();
    settingsFile.getParentDirectory().createDirectory();

    for (const auto& kept : settingsFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.corrupt*"))
        kept.deleteFile();

    // Each input is a file as a user left it, not one another program is writing now.
    const auto writeInput = [&]
    {
        settingsFile.replaceWithData (data, size);
        settingsFile.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
    };

    writeInput();

    if (const auto entries = SettingsText::parse (data, size))
    {
        checkRoundTrip (*entries);
        checkNewKeyLands (settingsFile, *entries);
        writeInput();
    }

    {
        const ScopedSettings settings;

        if (auto* file = settings.getFile())
            for (const auto& key : file->getAllProperties().getAllKeys())
                juce::ignoreUnused (file->getValue (key).length());
    }

    std::array<int, UserSettings::numKeyRemaps> codes {};
    UserSettings::loadKeyRemaps (codes);
    juce::ignoreUnused (UserSettings::getUiScale (1.0f), UserSettings::getEditorSize().width, UserSettings::loadCurveDrawOrder());
    UserSettings::saveUiTheme (1);

    // The writer merges into the same bytes (or moves them aside) before the next input replaces them.
    SettingsStore::getInstance().waitUntilWritten (60000);
    return 0;
}
