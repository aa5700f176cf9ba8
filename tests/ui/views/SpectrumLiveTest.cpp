#include "RepaintCounter.h"
#include "SpectrumTestSupport.h"

using namespace SpectrumTest;

namespace
{
    // 1500 Hz is the centre of bin 256 at 48 kHz and 8192 points.
    constexpr size_t sineBin = 256;
    constexpr float sineHz = 1500.0f;

    struct SpectrumLive : SpectrumFixture
    {
        const SpectrumInput& main() const { return view->getAnalysis().getMainInput(); }
        const SpectrumInput& ghost() const { return view->getAnalysis().getGhostInput().input; }

        /** Feeds whole hops, one per tick, so every tick runs exactly one analysis. */
        void feedHops (Signal& signal, int hops) { feed (*view, signal, hops * view->getAnalysis().getHopSize(), view->getAnalysis().getHopSize()); }
    };
}

TEST_F (SpectrumLive, ASineRisesToItsLevelAndFallsAtTheSetDecay)
{
    for (const auto decay : { 0.95f, 0.5f })
    {
        makeView (1100, 600);
        view->setCurveDecay (decay);
        view->setPeakHold (true);

        Signal sine { sineHz, 1.0f, 0.0f };
        feed (*view, sine, settleFrames);
        EXPECT_NEAR (main().displayPrimary[sineBin], 0.0f, 0.5f);

        // Once the window holds only silence, each analysis moves the level by (1 - decay) of its
        // distance to the floor.
        Signal silence { sineHz, 0.0f, 0.0f };
        feedHops (silence, 4);

        for (int analysis = 0; analysis < 3; ++analysis)
        {
            const auto before = main().displayPrimary[sineBin] - view->getMinDb();
            feedHops (silence, 1);
            EXPECT_NEAR (main().displayPrimary[sineBin] - view->getMinDb(), decay * before, 0.01f) << "decay " << decay;
        }

        // The held peak stays where the sine put it.
        EXPECT_NEAR (view->getPeakHold().mainPrimary[sineBin], 0.0f, 0.5f);
        EXPECT_NEAR (view->getPeakHold().mainPrimaryPath.getBounds().getY(), yOf (*view, 0.0f) - view->getPlotBounds().getY(), 1.0f);
    }
}

// A 1 kHz tone at -20 dBFS goes on through a change of rate with Hold on. Every curve drawn after
// the change, live or held, shows the tone at its bin of the new rate and nothing anywhere else:
// no peak held from the old rate's bins and no splatter from windows across the switch.
TEST_F (SpectrumLive, ARateChangeStartsTheAnalysisAfresh)
{
    struct Case { double from, to; };

    for (const auto c : { Case { 48000.0, 96000.0 }, Case { 96000.0, 48000.0 }, Case { 44100.0, 8000.0 } })
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to) + " Hz");
        makeView (1100, 600);
        view->setPeakHold (true);

        double phase = 0.0;
        const auto playAt = [&] (double rate, int frames)
        {
            const int framesPerTick = juce::roundToInt (rate / 60.0);
            juce::AudioBuffer<float> block (2, framesPerTick);

            for (int done = 0; done < frames; done += framesPerTick)
            {
                for (int i = 0; i < framesPerTick; ++i, phase += juce::MathConstants<double>::twoPi * 1000.0 / rate)
                    for (int channel = 0; channel < 2; ++channel)
                        block.setSample (channel, i, 0.1f * static_cast<float> (std::sin (phase)));

                view->pushSamples (block);
                view->timerCallback();
            }
        };

        view->setSampleRate (c.from);
        playAt (c.from, settleFrames);
        view->setSampleRate (c.to);

        const int fftSize = view->getAnalysis().getFftSize();
        const auto toneBin = static_cast<int> (std::lround (1000.0 * fftSize / c.to));
        const auto& live = main().displayPrimary;
        const auto& held = view->getPeakHold().mainPrimary;

        // The frequency of the first bin more than 8 bins from the tone's that rises above -60 dB.
        const auto stray = [&] (const std::vector<float>& curve)
        {
            for (size_t bin = 0; bin < curve.size(); ++bin)
                if (std::abs (static_cast<int> (bin) - toneBin) > 8 && curve[bin] >= -60.0f)
                    return static_cast<double> (bin) * c.to / fftSize;

            return 0.0;
        };

        // Tick by tick through the warm-up and several analyses at the new rate.
        for (int frames = 0; frames < 3 * fftSize; frames += fftSize / 8)
        {
            playAt (c.to, fftSize / 8);
            ASSERT_EQ (stray (live), 0.0) << "live, after " << frames << " frames";
            ASSERT_EQ (stray (held), 0.0) << "held, after " << frames << " frames";
        }

        for (const auto* curve : { &live, &held })
        {
            const auto peak = std::max_element (curve->begin(), curve->end());
            EXPECT_LE (std::abs (static_cast<int> (peak - curve->begin()) - toneBin), 1) << (curve == &live ? "live" : "held");
            EXPECT_NEAR (*peak, -20.0f, 1.0f) << (curve == &live ? "live" : "held");
        }
    }
}

TEST_F (SpectrumLive, EasingMovesTheDrawnCurveByTheShareOfAHopThatATickTakes)
{
    // At 48 kHz a 60 Hz tick takes 800 frames: 39 % of a 2048-frame hop; with 512-frame hops it snaps.
    const struct { int overlap; float share; } cases[] { { 4, 800.0f / 2048.0f }, { 16, 1.0f } };

    for (const auto& c : cases)
    {
        makeView (1100, 600);
        view->setInterpolation (true);
        view->setOverlapFactor (c.overlap);
        Signal sine { sineHz, 1.0f, 0.0f };
        feed (*view, sine, settleFrames);

        // A tick that brings fewer frames than a hop eases toward the last analysis only.
        Signal silence { sineHz, 0.0f, 0.0f };
        feedHops (silence, 4);
        const auto hopsTick = view->getAnalysis().getHopSize();
        feed (*view, silence, hopsTick, hopsTick);

        const auto analysed = main().analysisPrimary[sineBin];
        const auto before = main().displayPrimary[sineBin];
        feed (*view, silence, 100, 100);
        EXPECT_EQ (main().analysisPrimary[sineBin], analysed);
        EXPECT_NEAR (main().displayPrimary[sineBin] - before, (analysed - before) * c.share, 0.01f) << "overlap " << c.overlap;
    }
}

TEST_F (SpectrumLive, FreezingStopsTheAnalysisAndUnfreezingResumesIt)
{
    Signal sine { sineHz, 1.0f, 0.0f };
    feed (*view, sine, settleFrames);
    const auto frozenCurve = main().displayPrimary;

    view->setFrozen (true);
    Signal other { 300.0f, 1.0f, 0.0f };
    feed (*view, other, settleFrames);
    EXPECT_EQ (main().displayPrimary, frozenCurve);

    view->setFrozen (false);
    feed (*view, other, settleFrames);
    EXPECT_LT (main().displayPrimary[sineBin], frozenCurve[sineBin] - 20.0f);
}

TEST_F (SpectrumLive, TheGhostCurveFollowsTheGhostInputAndShowsAtOnceWhenSwitchedOn)
{
    Signal quiet { sineHz, 0.0f, 0.0f };
    Signal ghostSine { 3000.0f, 0.5f, 0.0f };
    feedBoth (*view, quiet, ghostSine, settleFrames);

    // Analysed while hidden; shown at once without easing.
    ASSERT_NEAR (ghost().analysisPrimary[512], -6.0f, 0.5f);
    view->setInterpolation (true);
    view->setGhostVisible (true);
    EXPECT_EQ (ghost().displayPrimary, ghost().analysisPrimary);

    Signal ghostLouder { 3000.0f, 1.0f, 0.0f };
    feedBoth (*view, quiet, ghostLouder, settleFrames);
    EXPECT_NEAR (ghost().displayPrimary[512], 0.0f, 0.5f);
    EXPECT_LT (main().displayPrimary[512], -80.0f);
}

TEST_F (SpectrumLive, TheSubBassGlowHearsOnlyBinsBelowTwentyHertz)
{
    const struct { float frequency; bool glows; } cases[] { { 10.0f, true }, { 60.0f, false } };

    for (const auto& c : cases)
    {
        makeView (1100, 600);
        Signal low { c.frequency, 1.0f, 0.0f };
        feed (*view, low, settleFrames);

        if (c.glows)
            EXPECT_GT (view->getSubBassLevel(), 0.9f) << c.frequency;
        else
            EXPECT_EQ (view->getSubBassLevel(), 0.0f) << c.frequency;
    }

    // With bins wider than 20 Hz there is no glow at all.
    makeView (1100, 600);
    view->setFftOrder (8);
    Signal low { 10.0f, 1.0f, 0.0f };
    feed (*view, low, settleFrames);
    EXPECT_EQ (view->getSubBassLevel(), 0.0f);
}

//==============================================================================
// Silence that leaves the picture as it is repaints nothing; sound repaints again at once.

namespace
{
    using SpectrumSilence = SpectrumFixture;
}

TEST_F (SpectrumSilence, TicksOfSilenceAtTheFloorRepaintNothingAndATonesRepaint)
{
    auto* repaints = new RepaintCounter();
    view->setCachedComponentImage (repaints);
    Signal tone (1000.0f, 0.5f, 0.0f), silence (1000.0f, 0.0f, 0.0f);

    // A tone, then silence long enough for its curves to fall to the floor.
    feed (*view, tone, settleFrames);
    feed (*view, silence, 48000 * 20);

    const auto settled = repaints->count;
    feed (*view, silence, settleFrames);
    EXPECT_EQ (repaints->count, settled);

    feed (*view, tone, 4096);
    EXPECT_GT (repaints->count, settled);
}
