#include "ScaledStage.h"
#include "processor/Drand48.h"
#include "processor/PinkNoiseFilter.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// The spectrum view's frame on the message thread: one 16 ms tick (drain, analysis, easing and
// path rebuild), then the paint (curve layer rebuilt, grid and layer copied, overlays), into an
// opaque image of the device size as the X11 window's back buffer is. Material: pink noise plus a
// sine at 48 kHz, 800 frames per tick, peak hold and two guidelines on.
//
// Arguments: FFT order, overlap, width, height, UI scale, display scale (see ScaledStage).
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int framesPerTick = 800;

    struct Source
    {
        void fill (juce::AudioBuffer<float>& block)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto sine = 0.25f * static_cast<float> (std::sin (phase));
                phase += juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
                block.setSample (0, i, sine + 0.3f * left.process (noise.nextWhite()));
                block.setSample (1, i, sine + 0.3f * right.process (noise.nextWhite()));
            }
        }

        double phase = 0.0;
        Drand48 noise { 42 };
        PinkNoiseFilter left, right;
    };

    int argument (const benchmark::State& state, int index)
    {
        return static_cast<int> (state.range (index));
    }

    /** A spectrum at the UI scale and on a display of the scale asked for. */
    struct Bench
    {
        explicit Bench (const benchmark::State& state)
            : Bench (argument (state, 0), argument (state, 1), argument (state, 2), argument (state, 3),
                     argument (state, 4), argument (state, 5))
        {
        }

        Bench (int order, int overlap, int width, int height, int uiScale, int displayScale)
        {
            view.stopTimer();
            view.setFftOrder (order);
            view.setOverlapFactor (overlap);
            view.setBounds (0, 0, width, height);
            view.setPeakHold (true);
            view.setLineEnabled (0, true);
            view.setLineEnabled (1, true);
            stage = std::make_unique<ScaledStage> (view, static_cast<float> (uiScale), static_cast<float> (displayScale));
            view.setSampleRate (sampleRate);

            for (int i = 0; i < 200; ++i)
                tick();

            paint();
        }

        void tick()
        {
            source.fill (block);
            view.pushSamples (block);

            if (withGhost)
                view.pushGhostSamples (block);

            view.timerCallback();
        }

        void paint() { stage->paint(); }

        const juce::Image& screen() const noexcept { return stage->screen; }

        const juce::ScopedJuceInitialiser_GUI juce;
        const std::shared_ptr<QuarvaneLnfHolder> lookAndFeel = getSharedLookAndFeel();
        SpectrumAnalyzer view;
        std::unique_ptr<ScaledStage> stage;
        Source source;
        bool withGhost = false;
        juce::AudioBuffer<float> block { 2, framesPerTick };
    };

    void addCases (benchmark::internal::Benchmark* b)
    {
        for (const auto& [order, overlap] : { std::pair { 13, 4 }, std::pair { 14, 16 } })
        {
            ScaledStage::addScaleCases (b, { order, overlap, 1100, 600 });
            b->Args ({ order, overlap, 2200, 1200, 1, 1 });
        }

        b->ArgNames ({ "order", "overlap", "w", "h", "ui", "display" })->Unit (benchmark::kMillisecond);
    }
}

// A whole frame: tick, then paint with the curve layer rebuilt.
static void BM_SpectrumFrame (benchmark::State& state)
{
    Bench bench (state);

    for (auto _ : state)
    {
        bench.tick();
        bench.paint();
        benchmark::DoNotOptimize (bench.screen().getPixelAt (0, 0));
    }
}

// The spectrum in the scope's place in BM_ScopeFrame: the main view's size in the editor's default
// layout (1076 x 484), at UI scale 1 and 2, a tick and the paint of what it asked to have
// repainted, as a window paints. Arguments: UI scale, display scale.
static void BM_SpectrumViewFrame (benchmark::State& state)
{
    Bench bench (13, 4, 1076, 484, argument (state, 0), argument (state, 1));
    bench.stage->paintRepainted();

    for (auto _ : state)
    {
        bench.tick();
        bench.stage->paintRepainted();
        benchmark::DoNotOptimize (bench.screen().getPixelAt (0, 0));
    }
}

// The tick alone: drain, analysis, easing and paths.
static void BM_SpectrumTick (benchmark::State& state)
{
    Bench bench (state);

    for (auto _ : state)
        bench.tick();
}

// The paint alone after new curves: curve layer rebuilt, grid and layer copied, overlays.
static void BM_SpectrumPaint (benchmark::State& state)
{
    Bench bench (state);

    for (auto _ : state)
    {
        bench.view.setPrimaryVisible (true); // marks the curve layer dirty, as a tick does
        bench.paint();
        benchmark::DoNotOptimize (bench.screen().getPixelAt (0, 0));
    }
}

// A repaint with nothing new (the hover readout moving): only the cached images are copied.
static void BM_SpectrumPaintCached (benchmark::State& state)
{
    Bench bench (state);

    for (auto _ : state)
    {
        bench.paint();
        benchmark::DoNotOptimize (bench.screen().getPixelAt (0, 0));
    }
}

// The paint after new curves in every look: each fill mode, with and without the ghost curves,
// with and without split lanes, at 1100 x 600 at UI scale 1 and 2 and on a display of scale 2,
// and at 2200 x 1200. Arguments: fill mode, ghost, split, width, height, UI scale, display scale.
static void BM_SpectrumPaintLook (benchmark::State& state)
{
    Bench bench (13, 4, argument (state, 3), argument (state, 4), argument (state, 5), argument (state, 6));
    bench.view.setFillMode (argument (state, 0));
    bench.withGhost = state.range (1) != 0;
    bench.view.setGhostVisible (bench.withGhost);
    bench.view.setSplitSpectrum (state.range (2) != 0);

    for (int i = 0; i < 100; ++i)
        bench.tick();

    for (auto _ : state)
    {
        bench.view.setPrimaryVisible (true);
        bench.paint();
        benchmark::DoNotOptimize (bench.screen().getPixelAt (0, 0));
    }
}

static void addLooks (benchmark::internal::Benchmark* b)
{
    for (const auto fill : { 0, 1, 2 })
        for (const auto ghost : { 0, 1 })
            for (const auto split : { 0, 1 })
            {
                ScaledStage::addScaleCases (b, { fill, ghost, split, 1100, 600 });
                b->Args ({ fill, ghost, split, 2200, 1200, 1, 1 });
            }

    b->ArgNames ({ "fill", "ghost", "split", "w", "h", "ui", "display" })->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_SpectrumFrame)->Apply (addCases);
BENCHMARK (BM_SpectrumPaintLook)->Apply (addLooks);
BENCHMARK (BM_SpectrumViewFrame)->Args ({ 1, 1 })->Args ({ 2, 1 })->ArgNames ({ "ui", "display" })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SpectrumTick)->Apply (addCases);
BENCHMARK (BM_SpectrumPaint)->Apply (addCases);
BENCHMARK (BM_SpectrumPaintCached)->Apply (addCases);
