#include "services/HeldSettingsLock.h"
#include "services/TemporaryUserHome.h"

#include "services/ScopedSettings.h"
#include "services/SettingsStore.h"
#include "services/UserSettings.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    void writeKeys (const juce::String& prefix, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const ScopedSettings settings;

            if (auto* file = settings.getFile())
                file->setValue (prefix + juce::String (i), i);
        }
    }

    void expectKeys (const std::map<juce::String, juce::String>& stored, const juce::String& prefix, int count)
    {
        int missing = 0;

        for (int i = 0; i < count; ++i)
        {
            const auto found = stored.find (prefix + juce::String (i));
            missing += found == stored.end() || found->second != juce::String (i) ? 1 : 0;
        }

        EXPECT_EQ (missing, 0) << "keys of " << prefix << " lost";
    }

    class UserSettingsConcurrency : public testing::Test
    {
    protected:
        TemporaryUserHome home;
    };
}

TEST_F (UserSettingsConcurrency, ThreadsWritingDistinctKeysAllLand)
{
    constexpr int numThreads = 6;
    constexpr int keysPerThread = 40;

    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([t] { writeKeys ("thread" + juce::String (t) + "_", keysPerThread); });

    // Typed setters of distinct keys at the same time, as the editor and the worker threads do.
    threads.emplace_back ([] { for (int i = 0; i < 20; ++i) UserSettings::saveUiTheme (i % 2); });
    threads.emplace_back ([] { for (int i = 0; i < 20; ++i) UserSettings::saveUpdateCheckResult ("2026-12-13", "1.3." + juce::String (i)); });
    threads.emplace_back ([] { for (int i = 0; i < 20; ++i) UserSettings::saveEditorSize (1100 + i, 600 + i); });

    for (auto& thread : threads)
        thread.join();

    const auto stored = home.readStoredValues();

    for (int t = 0; t < numThreads; ++t)
        expectKeys (stored, "thread" + juce::String (t) + "_", keysPerThread);

    EXPECT_EQ (stored.at ("uiTheme"), "1");
    EXPECT_EQ (stored.at ("latestKnownVersion"), "1.3.19");
    EXPECT_EQ (stored.at ("editorWidth"), "1119");
    EXPECT_EQ (stored.at ("editorHeight"), "619");
}

namespace
{
    /** Writes keys of this process, one handle each, while the other process writes its own,
        then checks that both sets are on disk.
    */
    void writeAlongsideHelper (const TemporaryUserHome& home, juce::ChildProcess& helper, int helperKeys)
    {
        // A key a millisecond, for as long as the other process runs: each side's writer then
        // merges into the file many times while the other does.
        int written = 0;

        while (helper.isRunning() || written < helperKeys)
        {
            writeKeys ("parent" + juce::String (written++), 1);
            juce::Thread::sleep (1);
        }

        ASSERT_TRUE (helper.waitForProcessToFinish (60000));
        ASSERT_EQ (helper.getExitCode(), 0u) << "the other process could not store its keys";

        const auto stored = home.readStoredValues();
        expectKeys (stored, "writer", helperKeys);

        int missing = 0;
        for (int i = 0; i < written; ++i)
            missing += stored.count ("parent" + juce::String (i) + "0") == 1 ? 0 : 1;

        EXPECT_EQ (missing, 0) << "keys of this process lost";
    }

    juce::StringArray writerArguments (int keys)
    {
        return { QUARVANE_SETTINGS_WRITER, "writer", juce::String (keys) };
    }
}

TEST_F (UserSettingsConcurrency, TwoProcessesWritingDistinctKeysLoseNothing)
{
    constexpr int helperKeys = 200;

    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (writerArguments (helperKeys)));

    writeAlongsideHelper (home, helper, helperKeys);
}

// A third process holds the lock for 3 s while both write: each side keeps its keys until the
// lock is free again, and neither writes over the other's.
TEST_F (UserSettingsConcurrency, TwoProcessesLoseNothingWhileAThirdHoldsTheLock)
{
    constexpr int helperKeys = 200;

    writeKeys ("before", 10);
    ASSERT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));

    HeldSettingsLock lock (3000);
    ASSERT_TRUE (lock.isHeld());

    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (writerArguments (helperKeys)));

    writeAlongsideHelper (home, helper, helperKeys);
    EXPECT_TRUE (lock.waitForRelease());
    expectKeys (home.readStoredValues(), "before", 10);
}

// Another process stopped while it holds the file's lock: reads and writes go on at once from
// this process's copy, and nothing is written to the file without the lock.
TEST_F (UserSettingsConcurrency, AProcessHoldingTheLockStopsNoAccessAndKeepsTheFileUnwritten)
{
    home.writeStoredValues ({ { "uiTheme", "1" }, { "bandHints", "0" } });
    const auto before = home.getSettingsFile().loadFileAsString();

    auto lock = std::make_unique<HeldSettingsLock>();
    ASSERT_TRUE (lock->isHeld());

    int theme = -1;
    bool bandHints = true;

    EXPECT_TRUE (lock->actionEndsWhileHeld ([&]
    {
        UserSettings::saveUiTheme (0);
        theme = UserSettings::getUiTheme();
        bandHints = UserSettings::getBandHints();
    }));
    EXPECT_EQ (theme, 0);
    EXPECT_FALSE (bandHints);

    // The writer tries again every few milliseconds; it must not give up and write regardless.
    EXPECT_TRUE (SettingsStore::getInstance().waitUntilRefusedByTheLock (10, 60000));
    EXPECT_EQ (home.getSettingsFile().loadFileAsString(), before);

    // The process ends, so does its lock: the value reaches the file, beside the other key.
    lock.reset();
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("0"));
    EXPECT_EQ (home.readStoredValue ("bandHints"), juce::String ("0"));
}

// One process stalls under the lock between its read and its write (a debugger, a slow disk)
// while another changes a key and quits: the one quitting leaves its change beside the file
// instead of writing without the lock, the stalled one's write loses nothing of it, and the
// next writer under the lock merges it.
TEST_F (UserSettingsConcurrency, AProcessQuittingWhileAnotherStallsUnderTheLockLosesNothing)
{
    home.writeStoredValues ({ { "keyZ", "0" } });
    const auto go = home.getHome().getChildFile ("go");

    juce::ChildProcess stalled;
    ASSERT_TRUE (stalled.start (juce::StringArray { QUARVANE_SETTINGS_WRITER, "stall", "keyA", "1", go.getFullPathName() }));
    char said[5] {};
    ASSERT_EQ (stalled.readProcessOutput (said, 5), 5);
    ASSERT_EQ (std::string (said, 4), "read");

    juce::ChildProcess quitting;
    ASSERT_TRUE (quitting.start (juce::StringArray { QUARVANE_SETTINGS_WRITER, "quit-after", "keyB", "1" }));
    ASSERT_TRUE (quitting.waitForProcessToFinish (60000));
    EXPECT_EQ (quitting.getExitCode(), 0u);

    ASSERT_TRUE (go.create());
    ASSERT_TRUE (stalled.waitForProcessToFinish (60000));
    EXPECT_EQ (stalled.getExitCode(), 0u);

    writeKeys ("next", 1);
    const auto stored = home.readStoredValues();

    for (const auto* key : { "keyZ", "keyA", "keyB", "next0" })
        EXPECT_TRUE (stored.count (key) == 1) << key << " lost";

    EXPECT_EQ (home.getSettingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.pending"), 0);
}
