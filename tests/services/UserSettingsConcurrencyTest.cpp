#include "services/TemporaryUserHome.h"

#include "services/ScopedSettings.h"
#include "services/UserSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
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

TEST_F (UserSettingsConcurrency, TwoProcessesWritingDistinctKeysLoseNothing)
{
    constexpr int helperKeys = 200;

    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (juce::StringArray { QUARVANE_SETTINGS_WRITER, "writer", juce::String (helperKeys) }));

    // Keep writing for as long as the other process does, so that the two really interleave.
    int written = 0;

    while (helper.isRunning() || written < helperKeys)
        writeKeys ("parent" + juce::String (written++), 1);

    ASSERT_TRUE (helper.waitForProcessToFinish (60000));
    ASSERT_EQ (helper.getExitCode(), 0u);

    const auto stored = home.readStoredValues();
    expectKeys (stored, "writer", helperKeys);

    int missing = 0;
    for (int i = 0; i < written; ++i)
        missing += stored.count ("parent" + juce::String (i) + "0") == 1 ? 0 : 1;

    EXPECT_EQ (missing, 0) << "keys of this process lost";
}

// Another process stopped while it holds the file's lock: the store waits a little, then reads
// and writes without the lock instead of freezing whatever thread asked.
TEST_F (UserSettingsConcurrency, AProcessStoppedHoldingTheLockDoesNotFreezeTheStore)
{
    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (juce::StringArray { QUARVANE_SETTINGS_WRITER, "hold" }));

    char said[5] {};
    ASSERT_EQ (helper.readProcessOutput (said, 5), 5);
    ASSERT_EQ (std::string (said, 4), "held");

    auto store = std::async (std::launch::async, []
    {
        UserSettings::saveUiTheme (0);
        return UserSettings::getUiTheme();
    });

    // A watchdog only: a store that waits for ever is released by ending the helper.
    const bool finished = store.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
    helper.kill();

    EXPECT_TRUE (finished) << "the store waited for the lock without a limit";
    EXPECT_EQ (store.get(), 0);
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("0"));
}
