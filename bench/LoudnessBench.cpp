#include "processor/LoudnessMeter.h"
#include "processor/QuarvaneDSP.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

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
