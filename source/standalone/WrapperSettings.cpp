#include "standalone/WrapperSettings.h"

#include "services/SettingsChanges.h"
#include "services/SettingsFile.h"
#include "services/SettingsFileLock.h"
#include "standalone/WrapperSettingsFile.h"

namespace
{
    // How long after a change the values are stored, and how often a store that failed is tried again.
    constexpr int storeDelayMs = 3000;

    // The one wait for the lock at exit.
    constexpr int lockWaitAtExitMs = 1000;
}

WrapperSettings::WrapperSettings (const juce::File& fileToUse)
    : file (fileToUse)
{
    if (const auto values = WrapperSettingsFile::read (file))
    {
        stored = *values;
        writable = true;
    }

    getAllProperties().addArray (stored);
}

WrapperSettings::~WrapperSettings()
{
    stopTimer();
}

juce::File WrapperSettings::fileOf (const juce::String& applicationName)
{
    return juce::File ("~/.config").getChildFile (applicationName + ".settings");
}

bool WrapperSettings::store (int lockWaitMs)
{
    return storeChanges (lockWaitMs, false);
}

bool WrapperSettings::storeAtExit()
{
    stopTimer();
    return storeChanges (lockWaitAtExitMs, true);
}

void WrapperSettings::propertyChanged()
{
    startTimer (storeDelayMs);
}

void WrapperSettings::timerCallback()
{
    if (store())
        stopTimer();
}

bool WrapperSettings::storeChanges (int lockWaitMs, bool atExit)
{
    const auto values = getAllProperties();
    const auto changes = SettingsChangeList::between (stored, values);

    if (changes.empty())
        return true;

    if (! writable)
        return false;

    const SettingsFileLock fileLock (file, lockWaitMs);

    if (! fileLock.isHeld())
    {
        if (! atExit || ! SettingsFile::leavePending (file, changes))
            return false;

        stored = values;
        return true;
    }

    const auto written = SettingsFile::merge (file, changes);

    if (! written.has_value())
        return false;

    // A value beyond the file's bounds stays out; the file keeps its earlier one.
    stored = values;
    return written->leftOut.empty();
}
