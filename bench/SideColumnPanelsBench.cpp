#include "ScaledStage.h"
#include "processor/ILufsSource.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/StereoMeteringPanel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    /** Loudness readings that all have values, so that every text of the panel is drawn. */
    struct SteadyReadings final : ILufsSource
    {
        float getMomentaryLufs() const override          { return -13.2f; }
        float getShortTermLufs() const override          { return -14.1f; }
        float getIntegratedLufs() const override         { return -15.3f; }
        float getShortTermPeakDb() const override        { return -2.4f; }
        float getPeakToShortTermRatio() const override   { return 11.7f; }
        float getShortTermPeakHeadroom() const override  { return 2.4f; }
        float getLoudnessRange() const override          { return 5.2f; }
        float getMaxMomentaryLufs() const override       { return -9.8f; }
        float getMaxShortTermLufs() const override       { return -11.6f; }
        float getMaxPeakDb() const override              { return -0.7f; }
        float getPeakToLoudnessRatio() const override    { return 14.6f; }
        int copyLufsHistory (float*, int) const override { return 0; }
        void requestLufsReset() override {}
    };

    /** Wide programme-like noise, 1024 frames a tick. */
    juce::AudioBuffer<float> tickOfAudio (juce::Random& random)
    {
        juce::AudioBuffer<float> buffer (2, 1024);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto shared = random.nextFloat() - 0.5f;
            buffer.setSample (0, i, 0.5f * shared + 0.2f * (random.nextFloat() - 0.5f));
            buffer.setSample (1, i, 0.5f * shared + 0.2f * (random.nextFloat() - 0.5f));
        }

        return buffer;
    }

    /** One 60 Hz tick of a panel: 1024 new frames, the timer's work, then the repaint it asks
        for, at the given UI scale and display scale.
    */
    struct PanelTick
    {
        PanelTick (AudioVisualizerBase& panelToTick, float uiScale, float displayScale)
            : panel (panelToTick)
        {
            panel.stopTimer();
            panel.setSize (180, 500);
            stage = std::make_unique<ScaledStage> (panel, uiScale, displayScale);
            panel.setSampleRate (48000.0);
        }

        void run (const juce::AudioBuffer<float>& audio)
        {
            panel.pushSamples (audio);
            panel.timerCallback();
            stage->paint();
        }

        AudioVisualizerBase& panel;
        std::unique_ptr<ScaledStage> stage;
    };

    enum class Panels { loudness, stereo, both };

    void tickPanels (benchmark::State& state, Panels which)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto lookAndFeel = getSharedLookAndFeel();
        const auto uiScale = static_cast<float> (state.range (0));
        const auto displayScale = static_cast<float> (state.range (1));

        SteadyReadings readings;
        LufsMeterPanel loudness (readings);
        StereoMeteringPanel stereo;
        PanelTick loudnessTick (loudness, uiScale, displayScale), stereoTick (stereo, uiScale, displayScale);

        juce::Random random (1);
        std::vector<juce::AudioBuffer<float>> audio;
        for (int i = 0; i < 16; ++i)
            audio.push_back (tickOfAudio (random));

        size_t next = 0;
        for (int i = 0; i < 8; ++i) // images and caches made, goniometer picture built up
        {
            loudnessTick.run (audio[next]);
            stereoTick.run (audio[next]);
            next = (next + 1) % audio.size();
        }

        for (auto _ : state)
        {
            if (which != Panels::stereo)
                loudnessTick.run (audio[next]);

            if (which != Panels::loudness)
                stereoTick.run (audio[next]);

            next = (next + 1) % audio.size();
            benchmark::DoNotOptimize (loudnessTick.stage->screen.getPixelAt (0, 0));
        }
    }
}

// One 60 Hz tick of the loudness panel: poll and repaint (its queue's frames are not used).
static void BM_LufsMeterPanelTick (benchmark::State& state)     { tickPanels (state, Panels::loudness); }

// One 60 Hz tick of the stereo panel with 1024 new frames: goniometer, correlation, two
// 1024-point transforms for the band widths, and the repaint.
static void BM_StereoMeteringPanelTick (benchmark::State& state) { tickPanels (state, Panels::stereo); }

// Both side-column panels in the same tick, 180 x 500 each.
static void BM_SideColumnPanelsTick (benchmark::State& state)   { tickPanels (state, Panels::both); }

BENCHMARK (BM_LufsMeterPanelTick)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StereoMeteringPanelTick)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SideColumnPanelsTick)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
