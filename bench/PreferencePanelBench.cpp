/*
 * Times a full repaint of the preference panel, built on a spectrum and on a real processor's
 * parameters, into a software image. The arguments are the scale (1 or 2) and whether the panel is
 * buffered to an image (0 or 1), which gives four cases.
 */
#include "BenchUserHome.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

namespace
{
    /** The open panel painted again, as it is whenever the spectrum under it repaints (60 Hz),
        on the "Analyzer" page, with (arg 1) or without its image cache.
    */
    void repaintPanel (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const BenchUserHome home;
        const auto lookAndFeel = getSharedLookAndFeel();
        const auto scale = static_cast<float> (state.range (0));

        QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
        SpectrumAnalyzer spectrum;
        PreferencePanel panel (&spectrum, processor.parameters, &spectrum, nullptr, {});
        // With argument 1, JUCE keeps a cached image of the panel, so iterations after the first
        // can reuse it instead of redrawing every child. Comparing this with argument 0 shows what
        // the cache saves.
        panel.setBufferedToImage (state.range (1) != 0);

        // The image size is the panel's size as set by its constructor, multiplied by the scale.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) panel.getWidth() * scale),
                           juce::roundToInt ((float) panel.getHeight() * scale), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            panel.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
    }
}

static void BM_PreferencePanelRepaint (benchmark::State& state) { repaintPanel (state); }

BENCHMARK (BM_PreferencePanelRepaint)->ArgsProduct ({ { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
