#include "services/FileReplacement.h"
#include "services/ScopedSettings.h"
#include "services/SettingsFile.h"
#include "services/SettingsFileLock.h"
#include "services/SettingsStore.h"
#include "services/SettingsText.h"
#include "services/UserSettings.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <grp.h>
#include <iostream>
#include <unistd.h>

namespace
{
    // Usage: quarvane_settings_writer <key prefix> <count>
    // Writes the keys <prefix>0 .. <prefix><count - 1> one handle each, as any part of the
    // program does, a key a millisecond so that its writer stores many times, and ends once the
    // store has them all on disk (exit code 1 when that took over a minute).
    int writeKeys (const juce::String& prefix, int count)
    {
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

    // Usage: quarvane_settings_writer hold [<milliseconds>]
    // Takes the settings file's lock and says "held" on its output. Given a time, it leaves the
    // lock after that long and ends; without one it stops itself while holding the lock, as a
    // process stopped in a debugger (or by the system) would.
    int hold (const juce::String& milliseconds)
    {
        const SettingsFileLock lock (UserSettings::getSettingsFile(), 60000);

        if (! lock.isHeld())
            return 1;

        std::cout << "held" << std::endl;

        if (milliseconds.isNotEmpty())
            juce::Thread::sleep (milliseconds.getIntValue());
        else
            std::raise (SIGSTOP);

        return 0;
    }

    // Usage: quarvane_settings_writer stall <key> <value> <go file>
    // Takes the settings file's lock, reads the file and says "read", then stalls while holding
    // the lock, as a writer stopped between its read and its write (by a debugger, a slow disk),
    // until the go file exists; then writes what it read with the key set, and ends.
    int stallBetweenReadAndWrite (const juce::String& key, const juce::String& value, const juce::File& go)
    {
        const auto file = UserSettings::getSettingsFile();
        const SettingsFileLock lock (file, 60000);

        if (! lock.isHeld())
            return 1;

        auto values = SettingsFile::read (file).values;
        std::cout << "read" << std::endl;

        for (int waitedMs = 0; ! go.exists(); waitedMs += 2)
        {
            if (waitedMs > 60000)
                return 1;

            juce::Thread::sleep (2);
        }

        values.set (key, value);
        SettingsText::Entries entries;

        for (int i = 0; i < values.size(); ++i)
            entries.emplace_back (values.getAllKeys()[i], values.getAllValues()[i]);

        const auto text = SettingsText::format (entries);
        return text.has_value() && FileReplacement::replace (file, text->data(), text->size(), FileReplacement::Writers::locked) ? 0 : 1;
    }

    // Usage: quarvane_settings_writer quit-after <key> <value>
    // Sets the key through the store and ends at once: the store stores it as the process ends.
    int setAndQuit (const juce::String& key, const juce::String& value)
    {
        const ScopedSettings settings;
        settings.getFile()->setValue (key, value);
        return 0;
    }

    // Usage: quarvane_settings_writer as-user <uid> <key> <value>
    // Becomes that user (the caller must be root), then says whether it could take the settings
    // file's lock ("held", "elsewhere" or "unavailable"), sets the key through the store, waits
    // until the store has tried to write it, and says what the key reads as in this process and
    // in the file on disk (each "-" when absent): one line, the three words apart.
    int setAsUser (uid_t user, const juce::String& key, const juce::String& value)
    {
        const auto group = static_cast<gid_t> (user);

        if (::setgroups (0, nullptr) != 0 || ::setresgid (group, group, group) != 0 || ::setresuid (user, user, user) != 0)
            return 1;

        const auto file = UserSettings::getSettingsFile();
        const auto state = SettingsFileLock (file).getState();

        {
            const ScopedSettings settings;
            settings.getFile()->setValue (key, value);
        }

        // False when the file was not written, which is what the caller looks at.
        SettingsStore::getInstance().waitUntilWritten (60000);

        const auto shown = ScopedSettings().getFile()->getValue (key, "-");
        const auto stored = SettingsFile::read (file).values.getValue (key, "-");

        std::cout << (state == SettingsFileLock::State::held            ? "held"
                      : state == SettingsFileLock::State::heldElsewhere ? "elsewhere"
                                                                         : "unavailable")
                  << ' ' << shown << ' ' << stored << std::endl;
        return 0;
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray arguments (argv + 1, argc - 1);

    if (arguments[0] == "hold" && arguments.size() <= 2)
        return hold (arguments[1]);

    if (arguments[0] == "stall" && arguments.size() == 4)
        return stallBetweenReadAndWrite (arguments[1], arguments[2], juce::File (arguments[3]));

    if (arguments[0] == "quit-after" && arguments.size() == 3)
        return setAndQuit (arguments[1], arguments[2]);

    if (arguments[0] == "as-user" && arguments.size() == 4)
        return setAsUser (static_cast<uid_t> (arguments[1].getIntValue()), arguments[2], arguments[3]);

    if (arguments.size() == 2)
        return writeKeys (arguments[0], arguments[1].getIntValue());

    return 2;
}
