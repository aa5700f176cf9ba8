/*
 * Times repainting one row of kit widgets (five dropdowns, four pill buttons, three toggles)
 * through a ScaledStage at the scale pairs that ScaledStage::addScaleCases supplies. Each child is
 * buffered to an image unless the case is uncached. A first paint builds those images before
 * timing starts. Each iteration marks nothing, one pill or every child dirty, then paints the
 * whole stage. The four registered benchmarks differ only in the Dirt value they pass.
 */
#include "ScaledStage.h"
#include "ui/kit/DropdownPill.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/kit/ThemePalette.h"
#include "ui/kit/ToggleButton.h"

#include <benchmark/benchmark.h>

namespace
{
    // One stroked path used as the icon of every dropdown and toggle, so icon drawing is part of
    // each widget's cost.
    const juce::String waveIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#000000" stroke-width="2.5" d="M2 12c3-8 5-8 7 0s4 8 7 0 4-8 6 0"/></svg>)";

    /** A bar-sized row like the analyser-settings bar: five dropdowns, four pills, three toggles. */
    struct BarRow : juce::Component
    {
        BarRow()
        {
            setSize (1100, 32);
            int x = 8;

            // Lays children out left to right in one 24-pixel-high line at y 4 with an 8-pixel
            // gap: the first dropdown goes at x 8, the second at 8 + 110 + 8 = 126.
            const auto place = [&] (juce::Component& c, int w)
            {
                c.setBounds (x, 4, w, 24);
                addAndMakeVisible (c);
                x += w + 8;
            };

            for (const auto& items : { juce::StringArray { "4096", "8192", "16384" }, juce::StringArray { "50%", "75%", "87.5%" },
                                       juce::StringArray { "FAST", "MEDIUM", "SLOW" }, juce::StringArray { "3.0", "4.5" },
                                       juce::StringArray { "1/3", "1/6", "OFF" } })
            {
                auto& pill = dropdowns.add (std::make_unique<DropdownPill> (items, ThemePalette::accentBlue));
                pill.setIcon (waveIcon, 0.0f);
                place (pill, 110);
            }

            for (const auto* text : { "SAVE", "LOAD", "RESET", "HELP" })
                place (pills.add (std::make_unique<PillButton> (text, ThemePalette::accentGreen, 14.0f)), 70);

            for (const auto* text : { "MID", "SIDE", "REF" })
            {
                auto& toggle = toggles.add (std::make_unique<ToggleButton> (text, ThemePalette::accentYellow, 14.0f));
                toggle.setLeadingIcon (waveIcon, 14.0f);
                toggle.hasClickZone = true;
                toggle.setToggleState (true, juce::dontSendNotification);
                place (toggle, 90);
            }
        }

        void setCached (bool cached)
        {
            for (auto* c : getChildren())
                c->setBufferedToImage (cached);
        }

        void markAllDirty()
        {
            for (auto* c : getChildren())
                c->repaint();
        }

        // Holding widgets by unique_ptr keeps each one at a fixed address when the vector grows,
        // and the reference that add returns is what gets placed as a child.
        template <typename T>
        struct Owned
        {
            T& add (std::unique_ptr<T> item) { items.push_back (std::move (item)); return *items.back(); }
            std::vector<std::unique_ptr<T>> items;
        };

        Owned<DropdownPill> dropdowns;
        Owned<PillButton> pills;
        Owned<ToggleButton> toggles;
    };

    enum class Dirt { none, one, all, uncached };

    void repaintBar (benchmark::State& state, Dirt dirt)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto lookAndFeel = getSharedLookAndFeel();

        BarRow bar;
        // Only the uncached case leaves the children unbuffered.
        bar.setCached (dirt != Dirt::uncached);
        // Range 0 is the UI scale and range 1 the display scale.
        ScaledStage stage (bar, static_cast<float> (state.range (0)), static_cast<float> (state.range (1)));

        // Because the caches already exist, the clean case times only blits.
        stage.paint(); // builds the caches
        bool hovered = false;

        for (auto _ : state)
        {
            // In the one case, alternating between over and normal makes each iteration set a
            // state different from the one before.
            if (dirt == Dirt::all)
                bar.markAllDirty();
            else if (dirt == Dirt::one)
                bar.pills.items.front()->setState ((hovered = ! hovered) ? juce::Button::buttonOver : juce::Button::buttonNormal);

            stage.paint();
            // Reading a pixel through DoNotOptimize keeps the paint's result in use.
            benchmark::DoNotOptimize (stage.screen.getPixelAt (0, 0));
        }
    }
}

// The whole bar repainted while nothing changed: every widget only blits its cached image.
static void BM_KitBarRepaintClean (benchmark::State& state) { repaintBar (state, Dirt::none); }

// One pill changes (hover on and off): only its cache is rebuilt.
static void BM_KitBarRepaintOneDirty (benchmark::State& state) { repaintBar (state, Dirt::one); }

// Every widget dirty, e.g. after a theme change: every cache is rebuilt.
static void BM_KitBarRepaintAllDirty (benchmark::State& state) { repaintBar (state, Dirt::all); }

// For comparison: the same bar with the image caches turned off.
static void BM_KitBarRepaintUncached (benchmark::State& state) { repaintBar (state, Dirt::uncached); }

// The registration applies the scale cases, so every benchmark runs at the same scale pairs.
BENCHMARK (BM_KitBarRepaintClean)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KitBarRepaintOneDirty)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KitBarRepaintAllDirty)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KitBarRepaintUncached)->Apply (ScaledStage::addScaleCases)->Unit (benchmark::kMicrosecond);
