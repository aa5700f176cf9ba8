#include "services/ScopedSettings.h"
#include "services/SettingsFile.h"
#include "services/SettingsStore.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

// Usage: quarvane_settings_writer <key prefix> <count>
// Writes the keys <prefix>0 .. <prefix><count - 1> one handle each, as any part of the program
// does, a key a millisecond so that its writer stores many times, and ends once the store has
// them all on disk (exit code 1 when that took over a minute).
//
// Usage: quarvane_settings_writer hold [<milliseconds>]
// Takes the settings file's lock and says "held" on its output. Given a time, it leaves the lock
// after that long and ends; without one it stops itself while holding the lock, as a process
// stopped in a debugger (or by the system) would.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc >= 2 && juce::String (argv[1]) == "hold")
    {
        juce::InterProcessLock lock (SettingsFile::processLockName());

        if (! lock.enter (-1))
            return 1;

        std::cout << "held" << std::endl;

        if (argc == 3)
            juce::Thread::sleep (juce::String (argv[2]).getIntValue());
        else
            std::raise (SIGSTOP);

        lock.exit();
        return 0;
    }

    if (argc != 3)
        return 2;

    const juce::String prefix (argv[1]);
    const auto count = juce::String (argv[2]).getIntValue();

    for (int i = 0; i < count; ++i)
    {
        {
            const ScopedSettings settings;
            settings.getFile()->setValue (prefix + juce::String (i), i);
        }

        juce::Thread::sleep (1);
    }

    return SettingsStore::getInstance().waitUntilWritten (60000) ? 0 : 1;
}
