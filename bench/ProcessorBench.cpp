/*
 * Times the processor's processBlock on a 512-frame stereo buffer at 48 kHz with the test signal
 * enabled, with one case for each signal type from 0 to 4. Two queue sinks stand in for registered
 * views, so every block is also copied twice. The sinks are emptied after each block so that their
 * queues never fill.
 */
#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "ui/views/StereoSampleFifo.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A sink that does what a view does on the audio thread: copy the block into its queue. */
    struct QueueSink final : IAudioDataSink
    {
        StereoSampleFifo fifo { 32768, 8192 };
        void pushSamples (const juce::AudioBuffer<float>& buffer) override { fifo.pushBuffer (buffer); }
        void setSampleRate (double) override {}
        void setTransportState (double, bool, double) override {}
    };

    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
}

// processBlock with the test signal on and two views registered, reported per frame.
static void BM_ProcessBlockWithTestSignal (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
    processor.setPlayConfigDetails (2, 2, benchRate, benchBlock);
    processor.prepareToPlay (benchRate, benchBlock);

    QueueSink first, second;
    processor.addAudioDataSink (&first);
    processor.addAudioDataSink (&second);
    processor.parameters.getParameter (ParameterIds::testSignalEnable)->setValueNotifyingHost (1.0f);
    // The type index is converted into the parameter's 0 to 1 range before it is set, because
    // setValueNotifyingHost takes a normalised value.
    processor.parameters.getParameter (ParameterIds::testSignalType)
        ->setValueNotifyingHost (processor.parameters.getParameterRange (ParameterIds::testSignalType).convertTo0to1 (static_cast<float> (state.range (0))));

    juce::AudioBuffer<float> buffer (2, benchBlock);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        first.fifo.discardAvailable();
        second.fifo.discardAvailable();
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
    // Items are frames, so the item rate is frames per second. This counter reports the inverse,
    // seconds per frame: for example, 5 µs per iteration gives 5e-6 / 512, about 9.8 ns per frame.
    state.counters["time_per_frame"] = benchmark::Counter (benchBlock, benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessBlockWithTestSignal)->ArgName ("type")->DenseRange (0, 4);
