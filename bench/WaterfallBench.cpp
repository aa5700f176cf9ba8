#include "ScaledStage.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/views/WaterfallView.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The waterfall's message-thread work per 16 ms tick at the size it has in the default editor
// window: draining one hop of new frames, analysing the newest FFT frame and adding its row
// (WaterfallTick), painting the view with a full picture (WaterfallPaint), and both together
// (WaterfallFrame), whose counter "coreAt60Hz" is the share of one core that 60 such frames a
// second take.
namespace
{
    constexpr int viewWidth = 1100, viewHeight = 500;
    constexpr double sampleRate = 48000.0;

    /** A shown view at 48 kHz whose ticks the benchmark drives, with its picture full of a sweep. */
    struct BenchView
    {
        explicit BenchView (int order, bool reassign = true)
        {
            view.stopTimer();
            view.setVisible (true);
            view.setSize (viewWidth, viewHeight);
            view.setSampleRate (sampleRate);
            view.timerCallback();
            view.setFftOrder (order);
            view.setReassign (reassign);

            for (int i = 0; i < viewHeight + (1 << order) / view.getHopSize() + 1; ++i)
                tick();
        }

        void tick()
        {
            const int hop = view.getHopSize();
            block.setSize (2, hop, false, false, true);

            for (int i = 0; i < hop; ++i, ++frame)
            {
                // A sweep of 30 Hz to 18 kHz every two seconds, over a little noise.
                const double t = std::fmod ((double) frame / sampleRate, 2.0);
                const double k = std::log (600.0) / 2.0;
                const auto x = (float) (0.5 * std::sin (6.283185307 * 30.0 * (std::exp (k * t) - 1.0) / k)
                                        + 1.0e-3 * random.nextFloat());
                block.setSample (0, i, x);
                block.setSample (1, i, x);
            }

            view.pushSamples (block);
            view.timerCallback();
        }


        const juce::ScopedJuceInitialiser_GUI juce;
        const std::shared_ptr<QuarvaneLnfHolder> lookAndFeel = getSharedLookAndFeel();
        WaterfallView view;
        juce::AudioBuffer<float> block { 2, 4096 };
        juce::Random random { 1 };
        long long frame = 0;
    };
}

// Arguments: FFT order, reassigned (1) or plain (0) rows.
static void BM_WaterfallTick (benchmark::State& state)
{
    BenchView bench ((int) state.range (0), state.range (1) != 0);

    for (auto _ : state)
        bench.tick();
}

// Arguments: UI scale, display scale.
static void BM_WaterfallPaint (benchmark::State& state)
{
    BenchView bench (12);
    ScaledStage stage (bench.view, (float) state.range (0), (float) state.range (1));

    for (auto _ : state)
    {
        stage.paint();
        benchmark::DoNotOptimize (stage.screen.getPixelAt (0, 0));
    }
}

// Arguments: FFT order, UI scale, display scale.
static void BM_WaterfallFrame (benchmark::State& state)
{
    BenchView bench ((int) state.range (0));
    ScaledStage stage (bench.view, (float) state.range (1), (float) state.range (2));

    for (auto _ : state)
    {
        bench.tick();
        stage.paint();
        benchmark::DoNotOptimize (stage.screen.getPixelAt (0, 0));
    }

    // Seconds per frame times 60 frames a second.
    state.counters["coreAt60Hz"] = benchmark::Counter (1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}

BENCHMARK (BM_WaterfallTick)->ArgsProduct ({ { 11, 12, 13 }, { 1, 0 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WaterfallPaint)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WaterfallFrame)->Apply ([] (benchmark::internal::Benchmark* b)
{
    for (const auto order : { 11, 12, 13 })
        ScaledStage::addScaleCases (b, { order });
})->Unit (benchmark::kMicrosecond);
