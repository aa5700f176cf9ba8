#include "ui/views/StereoSampleFifo.h"

#include <benchmark/benchmark.h>

#include <vector>

// One audio block pushed and drained into the history, as a view's queue sees every block;
// reported in frames per second.
static void BM_StereoSampleFifoPushAndDrain (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    StereoSampleFifo fifo (32768, 8192);
    const std::vector<float> left (static_cast<size_t> (blockSize), 0.25f), right (static_cast<size_t> (blockSize), -0.25f);

    for (auto _ : state)
    {
        fifo.push (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (fifo.drainToHistory());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_StereoSampleFifoPushAndDrain)->Arg (64)->Arg (512)->Arg (4096);

// The producer side alone, into a queue that the consumer empties by discarding.
static void BM_StereoSampleFifoPush (benchmark::State& state)
{
    constexpr int blockSize = 512;
    StereoSampleFifo fifo (32768, 8192);
    const std::vector<float> samples (blockSize, 0.5f);

    for (auto _ : state)
    {
        fifo.push (samples.data(), samples.data(), blockSize);
        fifo.discardAvailable();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_StereoSampleFifoPush);
