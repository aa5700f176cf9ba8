#include "services/ScopedSettings.h"

#include "services/UserSettings.h"

namespace
{
    juce::CriticalSection& getSettingsLock()
    {
        static juce::CriticalSection settingsLock;
        return settingsLock;
    }

    // A lock file per user in the system's temporary folder. The properties file takes it again
    // around its own read and write; the lock counts re-entries, so that only nests.
    juce::InterProcessLock& getProcessLock()
    {
        static juce::InterProcessLock processLock ("Pellucorde.Quarvane.settings."
                                                   + juce::File::createLegalFileName (juce::SystemStats::getLogonName()));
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
