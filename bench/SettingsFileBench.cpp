#include "BenchUserHome.h"
#include "services/LargestSettingsFile.h"
#include "services/ScopedSettings.h"
#include "services/SettingsStore.h"
#include "services/UserSettings.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A home whose settings file is the largest the program reads. */
    struct LargestFileHome : BenchUserHome
    {
        LargestFileHome()
        {
            UserSettings::getSettingsFile().getParentDirectory().createDirectory();
            rewrite();
        }

        /** A new file of the same text: the store reads it again at its next access. */
        void rewrite() const
        {
            UserSettings::getSettingsFile().replaceWithData (text.data(), text.size());
        }

        /** The number of keys the store read. */
        static int keysRead()
        {
            const ScopedSettings settings;
            return settings.getFile()->getAllProperties().size();
        }

        const std::string text = largestSettingsText();
    };

    /** The first access of a process: the whole file read, checked and parsed. */
    void firstRead (benchmark::State& state)
    {
        const LargestFileHome home;

        for (auto _ : state)
        {
            state.PauseTiming();
            home.rewrite();
            state.ResumeTiming();

            benchmark::DoNotOptimize (UserSettings::getUiTheme());
        }

        if (LargestFileHome::keysRead() != SettingsText::maxKeys)
            state.SkipWithError ("the largest file was not read");
    }

    /** A change of one of the file's keys (to a text of the same length, so the file stays
        within its bounds) until it is on disk: the file read again, merged, written and renamed.
    */
    void storedChange (benchmark::State& state)
    {
        const LargestFileHome home;
        juce::String texts[2];
        texts[0] = ScopedSettings().getFile()->getValue ("key0000");
        texts[1] = juce::String::repeatedString ("w", texts[0].length());
        size_t next = 0;

        for (auto _ : state)
        {
            ScopedSettings().getFile()->setValue ("key0000", texts[next = 1 - next]);
            SettingsStore::getInstance().waitUntilWritten (60000);
        }

        if (SettingsFile::read (UserSettings::getSettingsFile()).values["key0000"] != texts[next])
            state.SkipWithError ("the change was not stored");
    }
}

static void BM_SettingsFirstReadOfTheLargestFile (benchmark::State& state) { firstRead (state); }
static void BM_SettingsChangeStoredInTheLargestFile (benchmark::State& state) { storedChange (state); }

BENCHMARK (BM_SettingsFirstReadOfTheLargestFile)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_SettingsChangeStoredInTheLargestFile)->Unit (benchmark::kMillisecond)->UseRealTime();
