/*
 * Times how long it takes to paint a preferences page into a software image at scales 1 and 2. The
 * pages are the traces tab, the guidelines tab, and the curve-order panel inside the traces tab.
 * Both tabs are built on a spectrum whose timer is stopped and which has one added line, then laid
 * out and themed, and only then is the page to measure picked. Each timed iteration paints the
 * whole page through a scale transform into an image sized in device pixels.
 */
#include "BenchUserHome.h"

#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/TracesTab.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

namespace
{
    // A whole page painted as the panel shows it (496 x 464): what a theme switch, a scale
    // change or a first showing costs; a drag in the stacking list repaints only the list.
    enum class Page { traces, guidelines, stackingList };

    void paintPage (benchmark::State& state, Page which)
    {
        const BenchUserHome home;
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto lookAndFeel = getSharedLookAndFeel();
        const auto scale = static_cast<float> (state.range (0));

        SpectrumAnalyzer spectrum;
        // The spectrum's timer is stopped so that it does not run during setup or the timed loop.
        spectrum.stopTimer();
        spectrum.addLine();
        std::function<void()> noCallback;
        TracesTab traces (&spectrum, &noCallback, &spectrum, nullptr);
        RefLinesTab guidelines (&spectrum);

        juce::Component* page = &traces;

        if (which == Page::guidelines)
            page = &guidelines;

        // Both tabs are sized and shown whichever page is measured, so every case goes through the
        // same setup.
        for (auto* each : { static_cast<juce::Component*> (&traces), static_cast<juce::Component*> (&guidelines) })
        {
            each->setBounds (0, 0, 496, 464);
            each->setVisible (true);
        }

        traces.applyTheme();
        guidelines.applyTheme();

        // The stacking list is chosen only after the traces tab has been sized and themed, so its
        // bounds are read from the laid-out tab.
        if (which == Page::stackingList)
            page = traces.getCurveOrderPanel();

        // The image is in device pixels: at scale 2 a 496 x 464 page needs 992 x 928. The stacking
        // list uses its own bounds instead.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) page->getWidth() * scale),
                           juce::roundToInt ((float) page->getHeight() * scale), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            page->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
    }

    void BM_TracesPagePaint (benchmark::State& state)       { paintPage (state, Page::traces); }
    void BM_GuidelinesPagePaint (benchmark::State& state)   { paintPage (state, Page::guidelines); }
    void BM_StackingListPaint (benchmark::State& state)     { paintPage (state, Page::stackingList); }
}

BENCHMARK (BM_TracesPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GuidelinesPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StackingListPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
