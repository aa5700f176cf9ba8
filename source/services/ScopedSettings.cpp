#include "services/ScopedSettings.h"

#include "processor/HostStateValidation.h"
#include "services/UserSettings.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
    // Past this, another process holding the file (stopped, or hung) is not waited for.
    constexpr juce::uint32 processLockTimeoutMs = 2000;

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

    /** Tries for the lock every fifth of a millisecond, for at most processLockTimeoutMs. A
        process that writes in a loop holds the lock almost all the time and leaves it only for
        a few microseconds: JUCE's own wait, which looks every 10 ms, would mostly miss those.
    */
    bool enterProcessLock()
    {
        const auto giveUpAt = juce::Time::getMillisecondCounter() + processLockTimeoutMs;

        while (! getProcessLock().enter (0))
        {
            if (juce::Time::getMillisecondCounter() >= giveUpAt)
                return false;

            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }

        return true;
    }

    /** An absent or empty file holds nothing to read; any other reaches JUCE's XML reader only
        when it holds markup of the kind JUCE writes.
    */
    bool isSafeToRead (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() == 0)
            return true;

        juce::MemoryBlock content;
        return file.loadFileAsData (content) && HostStateValidation::isPlainMarkup (content.getData(), content.getSize(),
                                                                                   HostStateValidation::TextContent::admitted);
    }

    /** Moves a settings file that cannot be read to "<name>.corrupt" beside it (in place of an
        older one), so that the store starts from its defaults and never writes over what the
        user may still want back. True when the file is out of the way.
    */
    bool keepAside (const juce::File& file)
    {
        return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".corrupt"));
    }
}

ScopedSettings::ScopedSettings()
    : lock (&getSettingsLock())
{
    lock->enter();
    holdsProcessLock = enterProcessLock();

    // Without the lock the file is still read and written, only not guarded against another
    // process (the properties file would otherwise wait for the lock without a limit).
    auto options = UserSettings::makeOptions();
    options.processLock = holdsProcessLock ? &getProcessLock() : nullptr;

    const auto path = UserSettings::getSettingsFile();

    if (! isSafeToRead (path) && ! keepAside (path))
    {
        // A damaged file that cannot be moved is neither read nor written over.
        file = std::make_unique<juce::PropertiesFile> (juce::File(), options);
        return;
    }

    file = std::make_unique<juce::PropertiesFile> (path, options);

    // Plain markup that is no settings file (another root element, say) reads as the defaults
    // too, and is kept the same way before anything is written.
    if (! file->isValidFile() && path.existsAsFile() && path.getSize() > 0 && ! keepAside (path))
        file = std::make_unique<juce::PropertiesFile> (juce::File(), options);
}

ScopedSettings::~ScopedSettings()
{
    file.reset();

    if (holdsProcessLock)
        getProcessLock().exit();

    lock->exit();
}
