#include "BenchUserHome.h"
#include "ScaledStage.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/views/OscilloscopeView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
    // The view's size in the editor's default layout: 1100 x 600 less the margins, the header,
    // the footer and the hint bar, no side column.
    constexpr int viewWidth = 1076, viewHeight = 484;
    constexpr int framesPerTick = 512;
    constexpr double sampleRate = 48000.0;

    /** A sine with a little noise, a block of the given frames at a time, phase continuous. */
    struct Signal
    {
        explicit Signal (int frames) : block (2, frames) {}

        juce::AudioBuffer<float> block;
        double phase = 0.0;
        juce::Random random { 3 };

        const juce::AudioBuffer<float>& next()
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                phase += juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
                const auto v = static_cast<float> (0.6 * std::sin (phase));
                block.setSample (0, i, v + 0.05f * random.nextFloat());
                block.setSample (1, i, 0.8f * v);
            }

            return block;
        }
    };

    /** The view at the default size, at the UI scale and display scale asked for. */
    struct Stage
    {
        Stage (float uiScale, float displayScale, int tickFrames = framesPerTick)
            : signal (tickFrames)
        {
            view.stopTimer();
            view.setSize (viewWidth, viewHeight);
            stage = std::make_unique<ScaledStage> (view, uiScale, displayScale);
            view.setSampleRate (sampleRate);
            view.timerCallback();

            // A full window and a first paint build the caches.
            for (int i = 0; i < 60; ++i)
                tick();

            paint();
        }

        void tick()
        {
            view.pushSamples (signal.next());
            view.timerCallback();
        }

        void paint() { stage->paint(); }
        void paintRepainted() { stage->paintRepainted(); }

        BenchUserHome home;
        const juce::ScopedJuceInitialiser_GUI juce;
        std::shared_ptr<QuarvaneLnfHolder> lookAndFeel = getSharedLookAndFeel();
        OscilloscopeView view;
        std::unique_ptr<ScaledStage> stage;
        Signal signal;
    };

    void run (benchmark::State& state, bool spectral, bool withPaint)
    {
        Stage stage (static_cast<float> (state.range (0)), static_cast<float> (state.range (1)));
        stage.view.setSpectralColoring (spectral);
        stage.paint();

        for (auto _ : state)
        {
            stage.tick();

            if (withPaint)
                stage.paint();

            benchmark::DoNotOptimize (stage.view.getWritePosition());
        }
    }
}

// One timer tick with 512 new frames: drain, split, and redraw the columns they cover.
static void BM_ScopeTick (benchmark::State& state) { run (state, false, false); }

// The same tick followed by the paint of the whole view (both caches blitted, write head).
static void BM_ScopeTickAndPaint (benchmark::State& state) { run (state, false, true); }

// What the message thread does for the view per frame with a live tone: a 16 ms tick of 768
// frames at 48 kHz, then the paint of what the tick asked to have repainted, as a window paints.
// The same as BM_SpectrumViewFrame with the spectrum in the scope's place.
static void BM_ScopeFrame (benchmark::State& state)
{
    Stage stage (static_cast<float> (state.range (0)), static_cast<float> (state.range (1)), 768);
    stage.paintRepainted();

    for (auto _ : state)
    {
        stage.tick();
        stage.paintRepainted();
        benchmark::DoNotOptimize (stage.view.getWritePosition());
    }
}

// A tick with spectral colouring: one centroid transform per 512 frames and trace.
static void BM_ScopeTickSpectral (benchmark::State& state) { run (state, true, false); }

BENCHMARK (BM_ScopeTick)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScopeTickAndPaint)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScopeFrame)->Args ({ 1, 1 })->Args ({ 2, 1 })->ArgNames ({ "ui", "display" })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScopeTickSpectral)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
