#include "services/ScopedSettings.h"
#include "services/SettingsStore.h"
#include "services/UserSettings.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
    /** HOME points at a folder of this run's own, so the settings file fuzzed is never a user's. */
    juce::File makeFuzzHome()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("quarvane-settings-fuzz-" + juce::String (::getpid()));
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return home;
    }
}

// Whatever bytes the settings file holds, every reader must give a value or the default without
// hanging or crashing, and a setter must still store. JUCE lives until the process ends, as in
// the host-state fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static const auto home = makeFuzzHome();
    juce::ignoreUnused (juce, home);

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
