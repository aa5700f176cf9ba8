#include "BenchUserHome.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "services/HeldSettingsLock.h"
#include "services/UserSettings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    /** Another process holds the settings file's lock for the whole measurement (arg 1), as a
        hung plug-in instance would, or nobody does (arg 0): the difference is what the lock
        costs, which should be nothing.
    */
    std::unique_ptr<HeldSettingsLock> holdLockIf (benchmark::State& state)
    {
        auto lock = state.range (0) != 0 ? std::make_unique<HeldSettingsLock>() : nullptr;

        if (lock != nullptr && ! lock->isHeld())
            state.SkipWithError ("no other process could take the settings lock");

        return lock;
    }

    /** Opening the editor (its constructor reads some twenty settings) and closing it again. */
    void openEditor (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const BenchUserHome home;
        QuarvaneAudioProcessor processor (NetworkEndpoints::Services::offline());
        const auto lock = holdLockIf (state);

        for (auto _ : state)
            std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()).reset();
    }

    /** A setter and a getter on the calling thread, as a preference control does. */
    void readAndWrite (benchmark::State& state)
    {
        const BenchUserHome home;
        const auto lock = holdLockIf (state);
        int theme = 0;

        for (auto _ : state)
        {
            UserSettings::saveUiTheme (theme);
            benchmark::DoNotOptimize (theme = 1 - UserSettings::getUiTheme());
        }
    }
}

static void BM_EditorOpenAndClose (benchmark::State& state) { openEditor (state); }
static void BM_SettingsWriteAndRead (benchmark::State& state) { readAndWrite (state); }

BENCHMARK (BM_EditorOpenAndClose)->ArgName ("lockHeldElsewhere")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_SettingsWriteAndRead)->ArgName ("lockHeldElsewhere")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->UseRealTime();
