#include "processor/QuarvaneAudioProcessor.h"
#include "support/ForeignHostState.h"

#include <benchmark/benchmark.h>

// The host's save (autosave, undo) of a project that reopened a state of another version with
// the given bytes of content this version keeps but does not use: 800 kB, which JUCE's writer
// makes far longer than it was read, against none. Every save after the first, as a host makes
// them while the project stays open.
static void BM_HostStateSaveAfterForeignRestore (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
    const auto foreign = foreignHostState (static_cast<int> (state.range (0)));
    processor.setStateInformation (foreign.getData(), static_cast<int> (foreign.getSize()));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    for (auto _ : state)
    {
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }

    state.counters["state_bytes"] = static_cast<double> (saved.getSize());
}
BENCHMARK (BM_HostStateSaveAfterForeignRestore)->ArgName ("foreign_bytes")->Arg (0)->Arg (800 * 1024)->Unit (benchmark::kMillisecond);
