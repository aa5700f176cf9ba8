#include "BenchUserHome.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/preferences/KeysTab.h"

#include <benchmark/benchmark.h>

namespace
{
    // The "Keys" page painted whole as the panel shows it (496 x 464), with a shared key and a
    // capture running: what a first showing, a theme switch or a scale change costs. A capture
    // or a conflict repaints only the key buttons involved.
    void BM_KeysPagePaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const BenchUserHome home;
        const auto lookAndFeel = getSharedLookAndFeel();
        const auto scale = static_cast<float> (state.range (0));

        UIController controller;
        controller.keyCodes[5] = 'G';
        KeysTab page;
        page.setController (&controller);
        page.loadBindings();
        page.setBounds (0, 0, 496, 464);
        page.setVisible (true);
        page.applyTheme();
        page.beginCapture (2);

        juce::Image image (juce::Image::ARGB, juce::roundToInt (496.0f * scale), juce::roundToInt (464.0f * scale),
                           true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            page.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
    }
}

BENCHMARK (BM_KeysPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
