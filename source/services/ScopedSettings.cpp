#include "services/ScopedSettings.h"

#include "services/UserSettings.h"

#include <unistd.h>

namespace
{
    juce::CriticalSection& getSettingsLock()
    {
        static juce::CriticalSection settingsLock;
        return settingsLock;
    }

    // A lock file per user id (not per name, which comes from the environment) in the system's
    // temporary folder. The properties file takes it again around its own read and write; the
    // lock counts re-entries, so that only nests.
    juce::InterProcessLock& getProcessLock()
    {
        static juce::InterProcessLock processLock ("Pellucorde.Quarvane.settings." + juce::String (::getuid()));
        return processLock;
    }
}

ScopedSettings::ScopedSettings()
    : lock (&getSettingsLock())
{
    lock->enter();
    holdsProcessLock = getProcessLock().enter();

    auto options = UserSettings::makeOptions();
    options.processLock = &getProcessLock();
    file = std::make_unique<juce::PropertiesFile> (UserSettings::getSettingsFile(), options);
}

ScopedSettings::~ScopedSettings()
{
    file.reset();

    if (holdsProcessLock)
        getProcessLock().exit();

    lock->exit();
}
