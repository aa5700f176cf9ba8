#include "services/ScopedSettings.h"
#include "services/SettingsStore.h"
#include "services/SettingsText.h"
#include "services/UserSettings.h"

#include <juce_events/juce_events.h>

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

    /** What the reader accepts, the writer writes so that it reads back the same. */
    void checkRoundTrip (const uint8_t* data, size_t size)
    {
        const auto entries = SettingsText::parse (data, size);

        if (! entries.has_value())
            return;

        // An older file's values held as markup grow when escaped: past the bounds, the writer
        // refuses rather than write what the reader would refuse.
        if (const auto text = SettingsText::format (*entries))
            if (SettingsText::parse (text->data(), text->size()) != entries)
                std::abort();
    }
}

// Whatever bytes the settings file holds, every reader must give a value or the default without
// hanging or crashing, and a setter must still store. JUCE lives until the process ends, as in
// the host-state fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static const FuzzHome home;
    juce::ignoreUnused (juce, home);

    checkRoundTrip (data, size);

    const auto settingsFile = UserSettings::getSettingsFile();
    settingsFile.getParentDirectory().createDirectory();
    settingsFile.replaceWithData (data, size);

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
