#include "processor/LoudnessMeter.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "processor/QuarvaneDSP.h"
#include "processor/TestSignals.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <functional>
#include <malloc.h>
#include <vector>

// Loudness measurement side by side with libebur128, and the whole listening chain, on the same
// 60 s of stereo 48 kHz material in 512-frame blocks. Each reports its time per frame.
namespace
{
    constexpr double materialRate = 48000.0;
    constexpr int materialFrames = 60 * 48000;
    constexpr int blockFrames = 512;

    /** Programme-like material: noise and a tone whose level steps every few seconds. */
    struct Material
    {
        Material() : planar (2, materialFrames), interleaved (static_cast<size_t> (materialFrames) * 2)
        {
            juce::Random random (1234);
            const float levels[] { 0.3f, 0.05f, 0.5f, 0.01f, 0.2f };

            for (int i = 0; i < materialFrames; ++i)
            {
                const float level = levels[(i / (7 * 48000)) % 5];
                const float tone = 0.3f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * static_cast<float> (i) / 48000.0f);
                const float left = level * (random.nextFloat() * 2.0f - 1.0f + tone);
                const float right = level * (random.nextFloat() * 2.0f - 1.0f - tone);
                planar.setSample (0, i, left);
                planar.setSample (1, i, right);
                interleaved[static_cast<size_t> (i) * 2] = left;
                interleaved[static_cast<size_t> (i) * 2 + 1] = right;
            }
        }

        juce::AudioBuffer<float> planar;
        std::vector<float> interleaved;
    };

    const Material& material()
    {
        static const Material instance;
        return instance;
    }

    void reportPerFrame (benchmark::State& state)
    {
        state.SetItemsProcessed (state.iterations() * materialFrames);
        state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (materialFrames),
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    template <typename ProcessBlock>
    void forEachBlock (ProcessBlock&& processBlock)
    {
        for (int start = 0; start < materialFrames; start += blockFrames)
            processBlock (start, juce::jmin (blockFrames, materialFrames - start));
    }
}

static void BM_LoudnessMeter (benchmark::State& state)
{
    const auto& source = material();
    LoudnessMeter meter;

    for (auto _ : state)
    {
        meter.prepare (materialRate);

        forEachBlock ([&] (int start, int length)
        {
            const juce::AudioBuffer<float> block (const_cast<float* const*> (source.planar.getArrayOfReadPointers()), 2, start, length);
            meter.process (block);
        });

        benchmark::DoNotOptimize (meter.getIntegratedLufs());
        benchmark::DoNotOptimize (meter.getLoudnessRange());
    }

    reportPerFrame (state);
}
BENCHMARK (BM_LoudnessMeter)->Unit (benchmark::kMillisecond);

static void BM_Libebur128 (benchmark::State& state)
{
    const auto& source = material();

    for (auto _ : state)
    {
        auto* meter = ebur128_init (2, static_cast<unsigned long> (materialRate),
                                    EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK);

        forEachBlock ([&] (int start, int length)
        {
            ebur128_add_frames_float (meter, source.interleaved.data() + static_cast<size_t> (start) * 2, static_cast<size_t> (length));
        });

        double integrated = 0.0, loudnessRange = 0.0, peak = 0.0;
        ebur128_loudness_global (meter, &integrated);
        ebur128_loudness_range (meter, &loudnessRange);
        ebur128_sample_peak (meter, 0, &peak);
        benchmark::DoNotOptimize (integrated + loudnessRange + peak);
        ebur128_destroy (&meter);
    }

    reportPerFrame (state);
}
BENCHMARK (BM_Libebur128)->Unit (benchmark::kMillisecond);

// The chain as the plug-in runs it at its heaviest: Tonal/Transient, both audition stages on.
static void BM_ListeningChain (benchmark::State& state)
{
    const auto& source = material();
    QuarvaneDSP chain;
    chain.setChannelModeStrategy (2);
    chain.setAuditionBandPass (true, 1000.0f, 2.0f);
    chain.setAuditionFilter (true, 3000.0f, 1.0f, true);
    juce::AudioBuffer<float> block (2, blockFrames);

    for (auto _ : state)
    {
        chain.prepare ({ materialRate, static_cast<juce::uint32> (blockFrames), 2 });

        forEachBlock ([&] (int start, int length)
        {
            block.setSize (2, length, false, false, true);

            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, source.planar, channel, start, length);

            chain.process (block);
        });

        benchmark::DoNotOptimize (chain.getLoudnessMeter().getIntegratedLufs());
    }

    reportPerFrame (state);
}
BENCHMARK (BM_ListeningChain)->Unit (benchmark::kMillisecond);

//==============================================================================
// The meter's cost per 512-frame block on a programme whose level sweeps again and again across
// the whole loudness range, so that the gated measurements walk a widely used histogram; and the
// cost of the block that takes a Reset after one sweep. Times are taken block by block: the walk
// runs in the blocks that finish a tenth momentary or short-term value.
namespace
{
    constexpr int sweepBlocks = 60;   // 100 ms blocks from -65 to +25 dBFS

    /** Noise whose level rises 1.5 dB every 100 ms from -65 to +25 dBFS, then starts again. */
    juce::AudioBuffer<float> sweepingProgramme (int numBlocks)
    {
        juce::AudioBuffer<float> buffer (2, numBlocks * 4800);
        juce::Random random (99);

        for (int block = 0; block < numBlocks; ++block)
        {
            const float level = juce::Decibels::decibelsToGain (-65.0f + 1.5f * static_cast<float> (block % sweepBlocks));

            for (int i = block * 4800; i < (block + 1) * 4800; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, level * (random.nextFloat() * 2.0f - 1.0f));
        }

        return buffer;
    }

    double microsecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
    }

    /** Whether the host block starting at a frame finishes a tenth momentary or short-term value. */
    bool sweepBlockWalks (int start)
    {
        const int finishedBefore = start / 4800, finishedAfter = (start + blockFrames) / 4800;
        return finishedAfter > finishedBefore && (finishedAfter % 10 == 3 || finishedAfter % 10 == 9);
    }

    double medianOf (std::vector<double> values)
    {
        std::nth_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (values.size() / 2), values.end());
        return values[values.size() / 2];
    }
}

static void BM_LoudnessMeterSweepingProgrammePerBlock (benchmark::State& state)
{
    const auto programme = sweepingProgramme (10 * sweepBlocks);
    LoudnessMeter meter;
    std::vector<double> walking, others;

    for (auto _ : state)
    {
        meter.prepare (materialRate);
        double iterationTotal = 0.0;

        for (int start = 0; start + blockFrames <= programme.getNumSamples(); start += blockFrames)
        {
            const juce::AudioBuffer<float> block (const_cast<float* const*> (programme.getArrayOfReadPointers()), 2, start, blockFrames);
            const double us = microsecondsOf ([&] { meter.process (block); });
            iterationTotal += us;
            (sweepBlockWalks (start) ? walking : others).push_back (us);
        }

        state.SetIterationTime (iterationTotal * 1.0e-6);
        benchmark::DoNotOptimize (meter.getLoudnessRange());
    }

    state.counters["median_block_us"] = medianOf (others);
    state.counters["median_walking_block_us"] = medianOf (walking);
}
BENCHMARK (BM_LoudnessMeterSweepingProgrammePerBlock)->UseManualTime()->Unit (benchmark::kMillisecond);

static void BM_LoudnessMeterBlockWithReset (benchmark::State& state)
{
    const auto programme = sweepingProgramme (sweepBlocks);
    LoudnessMeter meter;
    meter.prepare (materialRate);
    const juce::AudioBuffer<float> first (const_cast<float* const*> (programme.getArrayOfReadPointers()), 2, 0, blockFrames);

    for (auto _ : state)
    {
        TestSignals::forEachBlock (programme, blockFrames, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });
        meter.requestLufsReset();
        state.SetIterationTime (microsecondsOf ([&] { meter.process (first); }) * 1.0e-6);
    }
}
BENCHMARK (BM_LoudnessMeterBlockWithReset)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);

// The heap and size of one meter, and of one whole processor instance (glibc's count of bytes
// in use, small and mapped blocks, before and after building it).
static void BM_LoudnessMeterMemoryPerInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto inUse = []
    {
        const auto info = mallinfo2();
        return static_cast<double> (info.uordblks + info.hblkhd);
    };
    double meterBytes = 0.0, processorBytes = 0.0;

    for (auto _ : state)
    {
        const double beforeMeter = inUse();
        auto meter = std::make_unique<LoudnessMeter>();
        meterBytes = inUse() - beforeMeter;

        const double beforeProcessor = inUse();
        auto processor = std::make_unique<QuarvaneAudioProcessor> (NetworkEndpoints::Services::offline());
        processorBytes = inUse() - beforeProcessor;
        benchmark::DoNotOptimize (meter.get());
        benchmark::DoNotOptimize (processor.get());
    }

    state.counters["meter_bytes"] = meterBytes;
    state.counters["processor_bytes"] = processorBytes;
}
BENCHMARK (BM_LoudnessMeterMemoryPerInstance)->Iterations (3);
