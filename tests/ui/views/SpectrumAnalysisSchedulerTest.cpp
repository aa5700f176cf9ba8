/*
 * Tests SpectrumAnalysisScheduler, which counts hops on two inputs and runs its spectrum engine
 * once for each hop that completes. The main input reads frames that the view drains from a
 * StereoSampleFifo into history. The ghost input has its own queue, filled by pushGhostSamples,
 * and that queue is drained only during ticks. The Schedule helper copies the view's timer: push a
 * block, drain it, then pass the drained count to processNewSamples. The tests trace warm-up and
 * hop arithmetic, range checks, resets and freezing. They compare curves against a direct
 * Blackman-Harris transform and check for leakage around pure tones. A second thread pushes ghost
 * blocks while sizes change.
 */
#include "ui/views/SpectrumAnalysisScheduler.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
    // Frames the main queue holds; the ghost queue is expected to report this same capacity, and
    // the allocation test overfills it.
    constexpr int mainCapacity = 32768;
    // Floor passed to setFftOrder; expectNoLeakage compares bins with it exactly, so the engine
    // must clamp quiet bins to this value.
    constexpr float silenceDb = -90.0f;

    /** A sine that continues from block to block, the same on both channels. */
    struct ToneSource
    {
        // frequency and sampleRate have no defaults, so each brace initialisation must give both.
        double frequency, sampleRate, amplitude = 1.0;
        // Carried across calls to next(), so consecutive blocks continue the same sine without a
        // phase jump at block boundaries.
        long long frame = 0;

        juce::AudioBuffer<float> next (int numFrames)
        {
            juce::AudioBuffer<float> block (2, numFrames);

            for (int i = 0; i < numFrames; ++i, ++frame)
            {
                // The phase comes from the absolute frame index rather than an accumulated
                // increment, so long runs do not drift.
                const auto x = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) frame / sampleRate));
                block.setSample (0, i, x);
                block.setSample (1, i, x);
            }

            return block;
        }
    };

    /** The spectrum's main queue as the view builds it, and the schedule over it; tick() does
        what the view's timer does: drain the main queue, then hand the count to the schedule.
    */
    struct Schedule
    {
        // analysing = false stands for a frozen or hidden view; the main queue is still drained,
        // as the frozen test checks.
        SpectrumAnalysisScheduler::TickResult tick (const juce::AudioBuffer<float>& block, bool analysing = true)
        {
            mainQueue.pushBuffer (block);
            // drainToHistory reports how many frames moved into the history; keeping the count
            // lets tests prove no frames were lost.
            lastDrained = mainQueue.drainToHistory();
            return scheduler.processNewSamples (lastDrained, analysing);
        }

        void pushGhost (const juce::AudioBuffer<float>& block) { scheduler.pushGhostSamples (block); }

        StereoSampleFifo mainQueue { mainCapacity, 8192 };
        // Declared after mainQueue, so the queue is built before the scheduler's initialiser
        // receives it.
        SpectrumAnalysisScheduler scheduler { mainQueue };
        int lastDrained = 0;
    };

    juce::AudioBuffer<float> silence (int numFrames)
    {
        juce::AudioBuffer<float> block (2, numFrames);
        block.clear();
        return block;
    }

    bool allAt (const std::vector<float>& curve, float value, size_t expectedSize)
    {
        // The size must match as well, so a curve left at an earlier FFT size fails even if its
        // values are right.
        return curve.size() == expectedSize && std::all_of (curve.begin(), curve.end(), [value] (float x) { return x == value; });
    }

    std::vector<float> historyCopy (const StereoSampleFifo& queue, int channel)
    {
        const auto* h = queue.getHistory (channel);
        // A copy of the whole ring, oldest slot first in memory order, used to compare the history
        // before and after a call.
        return { h, h + queue.getHistoryLength() };
    }

    using Samples = std::vector<double>;

    /** Magnitudes of bins 0 .. n/2 of the signal under the periodic four-term Blackman-Harris
        window, by a direct transform in double precision.
    */
    std::vector<double> directMagnitudes (const Samples& signal)
    {
        const int n = (int) signal.size();
        // Only bins 0 to n/2 are computed; for real input the rest mirror them.
        std::vector<double> magnitudes ((size_t) (n / 2 + 1));

        for (int k = 0; k <= n / 2; ++k)
        {
            double re = 0.0, im = 0.0;

            for (int i = 0; i < n; ++i)
            {
                // Dividing by n rather than n − 1 gives the periodic form of the window that FFT
                // analysis uses.
                const double b = juce::MathConstants<double>::twoPi * i / n;
                const double w = 0.35875 - 0.48829 * std::cos (b) + 0.14128 * std::cos (2.0 * b) - 0.01168 * std::cos (3.0 * b);
                // Reducing k × i modulo n keeps the angle below 2π, so large products lose no
                // precision in the cosine and sine.
                const double phase = juce::MathConstants<double>::twoPi * (double) ((long long) k * i % n) / n;
                re += signal[(size_t) i] * w * std::cos (phase);
                // The minus sign applies e^(−j·phase), the forward transform's convention; it does
                // not change the magnitude.
                im -= signal[(size_t) i] * w * std::sin (phase);
            }

            // Unnormalised magnitude; windowLevels scales it to a level.
            magnitudes[(size_t) k] = std::hypot (re, im);
        }

        return magnitudes;
    }

    /** Largest difference between the curves, with levels below -80 dB counted as -80 dB. */
    double worstDeviation (const std::vector<float>& actual, const std::vector<double>& expected)
    {
        // A size mismatch is reported, but the loop still compares the common prefix so the
        // deviation stays meaningful.
        EXPECT_EQ (actual.size(), expected.size());
        double worst = 0.0;

        for (size_t i = 0; i < std::min (actual.size(), expected.size()); ++i)
            worst = std::max (worst, std::abs (std::max ((double) actual[i], -80.0) - std::max (expected[i], -80.0)));

        return worst;
    }

    /** Every bin more than eight bins away from the tone sits at the floor. */
    void expectNoLeakage (const std::vector<float>& curve, double toneBin, const std::string& where)
    {
        for (size_t i = 0; i < curve.size(); ++i)
        {
            // Bins within eight of the tone may hold the window's main lobe; everything beyond
            // must be clean.
            if (std::abs ((double) i - toneBin) > 8.0)
            {
                // ASSERT inside a void helper leaves the helper at the first bad bin, so one
                // failure does not flood the log.
                ASSERT_EQ (curve[i], silenceDb) << where << ", bin " << i << " (tone at bin " << toneBin << ")";
            }
        }
    }
}

//==============================================================================
TEST (SpectrumAnalysisScheduler, WarmUpSkipsTheFirstFftOfFramesAndLeavesTheGhostQueue)
{
    Schedule s;
    // Order 10 means a 1024-frame FFT, and the warm-up is set to one FFT's worth of frames.
    s.scheduler.setFftOrder (10, silenceDb);
    s.pushGhost (silence (500));
    EXPECT_EQ (s.scheduler.getWarmupFrames(), 1024);

    for (int tick = 0; tick < 3; ++tick)
    {
        // Three ticks bring 900 frames, fewer than 1024, so nothing is analysed and the ghost
        // queue is not touched while the main input warms up.
        const auto result = s.tick (silence (300));
        EXPECT_EQ (result.mainAnalyses, 0);
        EXPECT_EQ (result.ghostAnalyses, 0);
        EXPECT_EQ (s.scheduler.getGhostInput().fifo.getNumAvailable(), 500);
    }

    // 1024 − 3 × 300 = 124 frames still to go.
    EXPECT_EQ (s.scheduler.getWarmupFrames(), 124);

    // Hops count from the frame after the warm-up: 176 of these 300 frames. The ghost queue is
    // drained now, all 500 frames of it, into the ghost's own warm-up of 1024 frames.
    auto result = s.tick (silence (300));
    // Of this tick's 300 frames, 124 end the warm-up and 176 count towards the first hop of 1024 /
    // 4 = 256.
    EXPECT_EQ (s.scheduler.getWarmupFrames(), 0);
    EXPECT_EQ (result.mainAnalyses, 0);
    EXPECT_EQ (s.scheduler.getMainInput().hopCounter, 176);
    EXPECT_EQ (result.ghostAnalyses, 0);
    EXPECT_EQ (s.scheduler.getGhostInput().fifo.getNumAvailable(), 0);
    // The ghost input's warm-up starts at 1024, and the 500 drained frames leave 1024 − 500 = 524.
    EXPECT_EQ (s.scheduler.getGhostInput().input.warmupFrames, 524);
    EXPECT_EQ (s.scheduler.getGhostInput().input.hopCounter, 0);

    result = s.tick (silence (300));
    // 176 + 300 = 476 passes one hop of 256, leaving 476 − 256 = 220 on the counter.
    EXPECT_EQ (result.mainAnalyses, 1);
    EXPECT_EQ (s.scheduler.getMainInput().hopCounter, 220);
}

TEST (SpectrumAnalysisScheduler, EveryHopOfEitherInputIsAnalysedOnce)
{
    struct OverlapCase { int asked, inEffect; };

    // The cases show the overlap clamped to between 2 and 16: −5 and 1 become 2, and 17 becomes
    // 16.
    for (const int order : { 8, 13, 14 })
        for (const auto& c : { OverlapCase { -5, 2 }, OverlapCase { 1, 2 }, OverlapCase { 2, 2 }, OverlapCase { 3, 3 },
                               OverlapCase { 4, 4 }, OverlapCase { 8, 8 }, OverlapCase { 16, 16 }, OverlapCase { 17, 16 } })
        {
            // Both inputs are part-way into a hop when the overlap changes; both start afresh.
            Schedule s;
            s.scheduler.setFftOrder (order, silenceDb);
            // n + 100 frames on each input end both warm-ups and leave both 100 frames into a hop,
            // so the counters are non-zero when the overlap changes.
            s.pushGhost (silence ((1 << order) + 100));
            s.tick (silence ((1 << order) + 100));
            s.scheduler.setOverlapFactor (c.asked);

            // For example, order 8 with overlap 16 gives a hop of 256 / 16 = 16 frames.
            const int hop = std::max (1, (1 << order) / c.inEffect);
            EXPECT_EQ (s.scheduler.getOverlapFactor(), c.inEffect);
            ASSERT_EQ (s.scheduler.getHopSize(), hop);

            long long mainFrames = 0, ghostFrames = 0, mainAnalyses = 0, ghostAnalyses = 0;

            for (int tick = 0; tick < 40; ++tick)
            {
                // Batches between 706 and 1094 frames are not multiples of any hop, so hops
                // straddle tick boundaries.
                const int mainBatch = 706 + 97 * (tick % 5);
                const int ghostBatch = 512 + 61 * (tick % 7);
                s.pushGhost (silence (ghostBatch));
                const auto result = s.tick (silence (mainBatch));

                // Hops complete at frames hop, 2 hop, ... of each input, whatever the batches.
                EXPECT_EQ (result.mainAnalyses, (mainFrames + mainBatch) / hop - mainFrames / hop);
                // Integer division counts the boundaries crossed: for example, a hop of 512 and
                // frames going from 706 to 1509 cross 1024, one analysis.
                EXPECT_EQ (result.ghostAnalyses, (ghostFrames + ghostBatch) / hop - ghostFrames / hop);
                mainFrames += mainBatch;
                ghostFrames += ghostBatch;
                mainAnalyses += result.mainAnalyses;
                ghostAnalyses += result.ghostAnalyses;
            }

            // The totals show that no hop was analysed twice or dropped over 40 ticks.
            EXPECT_EQ (mainAnalyses, mainFrames / hop) << "order " << order << ", overlap " << c.asked;
            EXPECT_EQ (ghostAnalyses, ghostFrames / hop) << "order " << order << ", overlap " << c.asked;
        }
}

TEST (SpectrumAnalysisScheduler, FrozenOrHiddenEmptiesTheGhostQueueAndChangesNothing)
{
    Schedule s;
    s.scheduler.setFftOrder (10, silenceDb);
    ToneSource tone { 1000.0, 48000.0 };
    // 1500 frames: 1024 warm up, 476 pass one hop of 256 and leave the counter at 220.
    s.tick (tone.next (1500));

    // Snapshots taken before freezing, to show that frozen ticks change no curve or counter.
    const auto primary = s.scheduler.getMainInput().analysisPrimary;
    const int hopCounter = s.scheduler.getMainInput().hopCounter;
    const auto ghostPrimary = s.scheduler.getGhostInput().input.analysisPrimary;

    for (int tick = 0; tick < 3; ++tick)
    {
        s.pushGhost (tone.next (700));
        const auto result = s.tick (tone.next (700), false);

        EXPECT_EQ (s.lastDrained, 700) << "the main history still takes the frames";
        EXPECT_EQ (result.mainAnalyses + result.ghostAnalyses, 0);
        // While frozen, the ghost queue is emptied and its frames are discarded rather than kept
        // for later.
        EXPECT_EQ (s.scheduler.getGhostInput().fifo.getNumAvailable(), 0);
        EXPECT_EQ (s.scheduler.getMainInput().analysisPrimary, primary);
        EXPECT_EQ (s.scheduler.getGhostInput().input.analysisPrimary, ghostPrimary);
        EXPECT_EQ (s.scheduler.getMainInput().hopCounter, hopCounter);
    }

    // Resuming does not re-arm the warm-up: the hop count simply goes on.
    const auto result = s.tick (tone.next (256 - hopCounter));
    // With the counter at 220, exactly 256 − 220 = 36 frames complete the next hop, giving one
    // analysis.
    EXPECT_EQ (s.scheduler.getWarmupFrames(), 0);
    EXPECT_EQ (result.mainAnalyses, 1);
    EXPECT_NE (s.scheduler.getMainInput().analysisPrimary, primary);
}

TEST (SpectrumAnalysisScheduler, PushingGhostSamplesAllocatesNothing)
{
    Schedule s;
    // A mono buffer alternates with a stereo one so that both paths through pushGhostSamples are
    // measured.
    juce::AudioBuffer<float> mono (1, 4096), stereo (2, 4096);
    mono.clear();
    stereo.clear();

    // Eleven blocks of 4096 overfill the queue of 32768 frames: the last ones are dropped.
    const ScopedAllocationCount allocations;

    for (int block = 0; block < 11; ++block)
        s.pushGhost (block % 2 == 0 ? mono : stereo);

    EXPECT_EQ (allocations.getCount(), 0u);
    // 11 × 4096 = 45056 frames overfill the queue, which holds at most one frame less than its
    // capacity.
    EXPECT_EQ (s.scheduler.getGhostInput().fifo.getNumAvailable(), mainCapacity - 1);
}

TEST (SpectrumAnalysisScheduler, ATickWithoutMainFramesLeavesTheGhostQueue)
{
    Schedule s;
    s.scheduler.setFftOrder (8, silenceDb);
    // 256 frames end the warm-up of an order-8 FFT exactly, so the next main frame would start
    // counting.
    s.tick (silence (256));
    s.pushGhost (silence (300));

    // A call that brings no main frames must not drain the ghost queue either; the 300 frames stay
    // waiting.
    const auto result = s.scheduler.processNewSamples (0, true);
    EXPECT_EQ (result.mainAnalyses + result.ghostAnalyses, 0);
    EXPECT_EQ (s.scheduler.getGhostInput().fifo.getNumAvailable(), 300);
}

TEST (SpectrumAnalysisScheduler, TheGhostInputKeepsItsOwnCurvesAndTonalAverage)
{
    Schedule s;
    s.scheduler.setFftOrder (10, silenceDb);
    // The tonalTransient mode is the one that updates tonalAverage, which this test compares
    // between the inputs.
    s.scheduler.getEngine().setSampleRate (48000.0);
    s.scheduler.getEngine().setChannelMode (SpectrumEngine::tonalTransient);
    s.pushGhost (silence (1024));
    // 1024 frames on each side end both warm-ups in the same tick, so from here the inputs reach
    // hop boundaries together.
    s.tick (silence (1024));

    // Main: a tone; ghost: silence. A shared running average would leak the tone into the ghost.
    ToneSource tone { 3000.0, 48000.0, 0.5 };

    for (int tick = 0; tick < 10; ++tick)
    {
        s.pushGhost (silence (768));
        const auto result = s.tick (tone.next (768));
        // Equal batches after equal warm-ups must give equal analysis counts, so the ghost's
        // silence is analysed as often as the main tone.
        EXPECT_EQ (result.ghostAnalyses, result.mainAnalyses);
    }

    const auto& main = s.scheduler.getMainInput();
    const auto& ghost = s.scheduler.getGhostInput().input;
    const size_t toneBin = 64;  // 3 kHz at 46.875 Hz per bin

    EXPECT_GT (main.tonalAverage[toneBin], 0.0f);
    EXPECT_GT (main.analysisSecondary[toneBin], -20.0f);
    // 513 = 1024 / 2 + 1 bins; silence must leave the ghost's tonal average at zero and its curves
    // at the floor.
    EXPECT_TRUE (allAt (ghost.tonalAverage, 0.0f, 513));
    EXPECT_TRUE (allAt (ghost.analysisPrimary, silenceDb, 513));
    EXPECT_TRUE (allAt (ghost.analysisSecondary, silenceDb, 513));
}

TEST (SpectrumAnalysisScheduler, FftOrderAndOverlapAreKeptInRangeAndTheQueuesKeepTheirCapacity)
{
    struct OrderCase { int asked, inEffect; };

    Schedule s;
    s.scheduler.getEngine().setSampleRate (96000.0);
    s.scheduler.setSlope (3.0f);
    s.scheduler.setSmoothingMode (2);

    // The cases show the order clamped to between 8 and 14.
    for (const auto& c : { OrderCase { -3, 8 }, OrderCase { 7, 8 }, OrderCase { 8, 8 }, OrderCase { 11, 11 },
                           OrderCase { 14, 14 }, OrderCase { 15, 14 }, OrderCase { 99, 14 } })
    {
        s.pushGhost (silence (100));
        // Pushed without draining, so 100 frames wait in the main queue for setFftOrder to
        // discard.
        s.mainQueue.push (silence (100).getReadPointer (0), silence (100).getReadPointer (1), 100);
        // Ones in both tonal averages make it visible that setFftOrder clears them.
        std::fill (s.scheduler.getMainInput().tonalAverage.begin(), s.scheduler.getMainInput().tonalAverage.end(), 1.0f);
        std::fill (s.scheduler.getGhostInput().input.tonalAverage.begin(), s.scheduler.getGhostInput().input.tonalAverage.end(), 1.0f);
        s.scheduler.setFftOrder (c.asked, -70.0f);

        const int n = 1 << c.inEffect;
        EXPECT_EQ (s.scheduler.getFftOrder(), c.inEffect);
        EXPECT_EQ (s.scheduler.getFftSize(), n);
        EXPECT_EQ (s.scheduler.getNumBins(), n / 2 + 1);
        EXPECT_EQ (s.scheduler.getEngine().getFftSize(), n);
        // A fresh schedule keeps the overlap at 4, so the hop is a quarter of the FFT.
        EXPECT_EQ (s.scheduler.getHopSize(), n / 4);
        // Each size change re-arms the warm-up for a full new window.
        EXPECT_EQ (s.scheduler.getWarmupFrames(), n);
        EXPECT_TRUE (allAt (s.scheduler.getMainInput().analysisPrimary, -70.0f, (size_t) (n / 2 + 1)));
        EXPECT_TRUE (allAt (s.scheduler.getGhostInput().input.displaySecondary, -70.0f, (size_t) (n / 2 + 1)));
        EXPECT_TRUE (allAt (s.scheduler.getMainInput().tonalAverage, 0.0f, (size_t) (n / 2 + 1)));

        // The sample rate, slope and smoothing carry over to the new size: the top bin (48 kHz)
        // lies log2 (48) octaves above 1 kHz, and every bin has a smoothing range.
        const auto& engine = s.scheduler.getEngine();
        EXPECT_EQ (engine.getSampleRate(), 96000.0);
        // At 96 kHz the top bin is 48 kHz, log2(48) ≈ 5.585 octaves above 1 kHz, so a slope of 3
        // dB per octave gives about 16.76 dB there.
        EXPECT_NEAR (20.0 * std::log10 (engine.getTiltGains().back()), 3.0 * std::log2 (48.0), 1.0e-3);
        EXPECT_EQ (engine.getSmoothingMode(), 2);
        EXPECT_EQ (engine.getBinRanges().size(), (size_t) (n / 2 + 1));
        // The last bin's smoothing range ends at bin n/2, inside the new table.
        EXPECT_EQ (engine.getBinRanges().back().hi, n / 2);
        EXPECT_TRUE (allAt (s.scheduler.getGhostInput().input.tonalAverage, 0.0f, (size_t) (n / 2 + 1)));

        // Whatever waited is dropped, and both queues keep the capacity they were built with,
        // with histories that hold a window plus the largest batch a drain can bring.
        for (const auto* queue : { &s.mainQueue, &s.scheduler.getGhostInput().fifo })
        {
            EXPECT_EQ (queue->getNumAvailable(), 0);
            EXPECT_EQ (queue->getCapacity(), mainCapacity);
            // A history of n + capacity − 1 frames holds one whole window plus the largest batch a
            // full queue can bring.
            EXPECT_GE (queue->getHistoryLength(), n + queue->getCapacity() - 1);
        }
    }
}

TEST (SpectrumAnalysisScheduler, SmoothingDecayAndSlopeAreStoredAsTheValuesInEffect)
{
    Schedule s;
    auto& scheduler = s.scheduler;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    scheduler.setSmoothingMode (3);
    scheduler.setSmoothingMode (4);
    // 4 is refused and mode 3 stays in effect.
    EXPECT_EQ (scheduler.getSmoothingMode(), 3);

    // Decay is clamped to between 0 and 1, and a NaN is stored as 1.
    for (const auto& [asked, inEffect] : { std::pair { -0.5f, 0.0f }, { 0.3f, 0.3f }, { 1.5f, 1.0f }, { nan, 1.0f } })
    {
        scheduler.setCurveDecay (asked);
        EXPECT_EQ (scheduler.getCurveDecay(), inEffect) << asked;
    }

    // Slope is clamped to between −9 and 9, and a NaN is stored as 9.
    for (const auto& [asked, inEffect] : { std::pair { -20.0f, -9.0f }, { 4.5f, 4.5f }, { 9.5f, 9.0f }, { nan, 9.0f } })
    {
        scheduler.setSlope (asked);
        EXPECT_EQ (scheduler.getSlope(), inEffect) << asked;

        // The tilt table follows: the top bin (22.05 kHz) lies log2 (22.05) octaves above 1 kHz.
        const double topGainDb = 20.0 * std::log10 (scheduler.getEngine().getTiltGains().back());
        // With no rate set, the top bin lies at 22.05 kHz; for a slope of 4.5 that is 4.5 ×
        // log2(22.05) ≈ 20.08 dB.
        EXPECT_NEAR (topGainDb, inEffect * std::log2 (22.05), 1.0e-3) << asked;
    }
}

TEST (SpectrumAnalysisScheduler, ResetAnalysisClearsTheCurvesAndRemakesTheGhostOnly)
{
    Schedule s;
    // Order 9 means 512-frame windows and 512 / 2 + 1 = 257 bins.
    s.scheduler.setFftOrder (9, silenceDb);
    s.scheduler.getEngine().setChannelMode (SpectrumEngine::tonalTransient);
    ToneSource mainTone { 2000.0, 44100.0 }, ghostTone { 500.0, 44100.0 };
    // 512 frames end the main warm-up exactly.
    s.tick (mainTone.next (512));

    for (int tick = 0; tick < 4; ++tick)
    {
        s.pushGhost (ghostTone.next (700));
        s.tick (mainTone.next (700));
    }

    // Frames left waiting in both queues, to show that the reset keeps them.
    s.pushGhost (ghostTone.next (300));
    s.mainQueue.pushBuffer (mainTone.next (200));

    auto& main = s.scheduler.getMainInput();
    auto& ghost = s.scheduler.getGhostInput();
    // Cleared here so that the reset is seen setting the flag again.
    main.snapDisplay = false;
    ghost.input.snapDisplay = false;

    const int mainHop = main.hopCounter;
    const auto mainTonal = main.tonalAverage;
    const auto ghostTonal = ghost.input.tonalAverage;
    const auto mainHistory = historyCopy (s.mainQueue, 0);
    const int mainWritePosition = s.mainQueue.getHistoryWritePosition();
    // The ghost must be part-way into a hop, or setting its counter back to zero would show
    // nothing.
    ASSERT_NE (ghost.input.hopCounter, 0);
    ASSERT_GT (*std::max_element (ghostTonal.begin(), ghostTonal.end()), 0.0f);

    s.scheduler.resetAnalysis (-60.0f);

    const size_t bins = 257;

    for (const auto* input : { &main, &ghost.input })
    {
        for (const auto* curve : { &input->analysisPrimary, &input->analysisSecondary, &input->displayPrimary, &input->displaySecondary })
            EXPECT_TRUE (allAt (*curve, -60.0f, bins));

        EXPECT_TRUE (input->snapDisplay);
    }

    EXPECT_EQ (s.scheduler.getEngine().getFloorDb(), -60.0f);
    EXPECT_EQ (ghost.input.hopCounter, 0);
    // Only the ghost is made afresh: its warm-up is re-armed to one window and its history is
    // zeroed, while the main side keeps its state.
    EXPECT_EQ (ghost.input.warmupFrames, 512);
    EXPECT_EQ (ghost.fifo.getHistoryWritePosition(), 0);
    EXPECT_TRUE (allAt (historyCopy (ghost.fifo, 0), 0.0f, (size_t) ghost.fifo.getHistoryLength()));

    // Left as they were: both queues, the main history, the main hop count, the warm-up and the
    // tonal averages.
    EXPECT_EQ (ghost.fifo.getNumAvailable(), 300);
    EXPECT_EQ (s.mainQueue.getNumAvailable(), 200);
    EXPECT_EQ (historyCopy (s.mainQueue, 0), mainHistory);
    EXPECT_EQ (s.mainQueue.getHistoryWritePosition(), mainWritePosition);
    EXPECT_EQ (main.hopCounter, mainHop);
    EXPECT_EQ (s.scheduler.getWarmupFrames(), 0);
    EXPECT_EQ (main.tonalAverage, mainTonal);
    EXPECT_EQ (ghost.input.tonalAverage, ghostTonal);
}

//==============================================================================
TEST (SpectrumAnalysisScheduler, EachHopAnalysesTheFramesEndingWithTheFrameThatCompletesIt)
{
    constexpr int order = 8, n = 1 << order;
    constexpr int hop = n / 4;

    Schedule s;
    s.scheduler.setFftOrder (order, silenceDb);
    // A decay of 0 is set because the test expects each analysis curve to match the single latest
    // window on its own.
    s.scheduler.setCurveDecay (0.0f);
    // In leftRight mode the primary curve is compared with channel 0 and the secondary with
    // channel 1.
    s.scheduler.getEngine().setChannelMode (SpectrumEngine::leftRight);

    // A fixed seed makes the noise, and so any failure, repeatable.
    std::mt19937 generator (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);

    // Every frame each input has had, in order.
    std::vector<float> main0, main1, ghost0, ghost1;

    // Builds a block of noise and logs every sample per channel, so windows can be cut from the
    // logs later.
    const auto block = [&] (int numFrames, std::vector<float>& channel0, std::vector<float>& channel1)
    {
        juce::AudioBuffer<float> b (2, numFrames);

        for (int i = 0; i < numFrames; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                const float x = uniform (generator);
                b.setSample (channel, i, x);
                (channel == 0 ? channel0 : channel1).push_back (x);
            }

        return b;
    };

    // Levels of the n frames that end with frame `last` of a channel, by a direct transform.
    const auto windowLevels = [] (const std::vector<float>& channel, long long last)
    {
        Samples window ((size_t) n);

        // Frame last and the n − 1 frames before it, oldest first.
        for (int i = 0; i < n; ++i)
            window[(size_t) i] = channel[(size_t) (last - n + 1 + i)];

        std::vector<double> levels;

        for (const double m : directMagnitudes (window))
        {
            // 5.5749 is 2 / 0.35875, two over the window's mean, so a full-scale sine centred on a
            // bin reads 0 dB.
            const double level = m * 5.5749 / n;
            // A zero magnitude would make log10 give minus infinity, so it maps straight to the
            // floor.
            levels.push_back (level > 0.0 ? std::max (20.0 * std::log10 (level), (double) silenceDb) : (double) silenceDb);
        }

        return levels;
    };

    // Unequal batches, several not multiples of the hop of 64, make hops fall at every position
    // within a tick.
    const int mainBatches[] = { 200, 517, 64, 1000, 129, 700, 63 };
    const int ghostBatches[] = { 200, 450, 333, 90, 800, 51, 170 };
    long long mainCounted = 0, ghostCounted = 0;

    for (size_t tick = 0; tick < std::size (mainBatches); ++tick)
    {
        s.pushGhost (block (ghostBatches[tick], ghost0, ghost1));
        const auto result = s.tick (block (mainBatches[tick], main0, main1));

        // Each input's hops count from the frame after its own warm-up of n frames; the ghost's
        // frames wait in its queue until the main warm-up is over.
        const long long mainBefore = mainCounted, ghostBefore = ghostCounted;
        const bool warmedUp = (int) main0.size() >= n;
        mainCounted = warmedUp ? (long long) main0.size() - n : 0;
        // Ghost frames count only from the tick in which the main warm-up ends, since the ghost
        // queue is drained only then.
        ghostCounted = warmedUp ? std::max (0LL, (long long) ghost0.size() - n) : 0;
        EXPECT_EQ (result.mainAnalyses, mainCounted / hop - mainBefore / hop) << "tick " << tick;
        EXPECT_EQ (result.ghostAnalyses, ghostCounted / hop - ghostBefore / hop) << "tick " << tick;

        const auto& main = s.scheduler.getMainInput();
        const auto& ghost = s.scheduler.getGhostInput().input;
        const std::string where = "tick " + std::to_string (tick);

        if (result.mainAnalyses > 0)
        {
            // The warm-up ends on frame n − 1 and hop k ends k hops later; for example, 300
            // counted frames with a hop of 64 give 4 hops and last = 255 + 256 = 511.
            const long long last = n - 1 + mainCounted / hop * hop;
            EXPECT_LT (worstDeviation (main.analysisPrimary, windowLevels (main0, last)), 0.01) << where;
            EXPECT_LT (worstDeviation (main.analysisSecondary, windowLevels (main1, last)), 0.01) << where;
        }

        if (result.ghostAnalyses > 0)
        {
            const long long last = n - 1 + ghostCounted / hop * hop;
            EXPECT_LT (worstDeviation (ghost.analysisPrimary, windowLevels (ghost0, last)), 0.01) << where;
            EXPECT_LT (worstDeviation (ghost.analysisSecondary, windowLevels (ghost1, last)), 0.01) << where;
        }
    }

    // More than ten analyses per input, so the comparisons above actually ran.
    EXPECT_GT (mainCounted / hop, 10);
    EXPECT_GT (ghostCounted / hop, 10);
}

TEST (SpectrumAnalysisScheduler, APureToneLeaksNowhereAtAnySizeOrRate)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const int order : { 10, 11, 12, 13, 14 })
        {
            Schedule s;
            s.scheduler.setFftOrder (order, silenceDb);
            s.scheduler.getEngine().setSampleRate (sampleRate);
            s.scheduler.getEngine().setChannelMode (SpectrumEngine::leftRight);

            const int n = 1 << order;
            // 16 ms of audio per tick: 706 frames at 44.1 kHz, 768 at 48 kHz and 1536 at 96 kHz.
            const int batch = (int) std::lround (0.016 * sampleRate);
            // 997.3 Hz falls between bins, the hardest case for leakage.
            const double frequency = 997.3;
            ToneSource tone { frequency, sampleRate };
            const std::string where = "rate " + std::to_string ((int) sampleRate) + ", N " + std::to_string (n);
            int analyses = 0;

            while (analyses < 12)
            {
                const auto result = s.tick (tone.next (batch));
                // Every batch must reach the history whole, or windows would splice across lost
                // frames.
                ASSERT_EQ (s.lastDrained, batch);

                if (result.mainAnalyses > 0)
                {
                    ++analyses;
                    // The tone's bin is fractional; for example, 997.3 × 1024 / 48000 ≈ 21.3.
                    expectNoLeakage (s.scheduler.getMainInput().analysisPrimary, frequency * n / sampleRate, where);
                    expectNoLeakage (s.scheduler.getMainInput().analysisSecondary, frequency * n / sampleRate, where);
                }
            }
        }
}

// The ghost input keeps the main input's rule: no window holds cleared or skipped history, so a
// steady tone leaks nowhere after an FFT size change, a reset or a resume from freezing.
TEST (SpectrumAnalysisScheduler, AGhostToneLeaksNowhereAfterAResizeAResetOrAResume)
{
    struct Event
    {
        const char* name;
        // The event receives both tones so that frozen ticks keep advancing their phases the way
        // live audio would.
        std::function<void (Schedule&, ToneSource&, ToneSource&)> apply;
    };

    // 768 frames is 16 ms at 48 kHz.
    constexpr int batch = 768;
    const Event events[] {
        { "FFT size change", [] (Schedule& s, ToneSource&, ToneSource&) { s.scheduler.setFftOrder (13, silenceDb); } },
        { "reset",           [] (Schedule& s, ToneSource&, ToneSource&) { s.scheduler.resetAnalysis (silenceDb); } },
        { "resume",          [] (Schedule& s, ToneSource& mainTone, ToneSource& ghostTone)
                             {
                                 // Ten frozen ticks discard the ghost's queued frames while both
                                 // tones run on, so resumed windows must not join older history to
                                 // newer frames.
                                 for (int tick = 0; tick < 10; ++tick)
                                 {
                                     s.pushGhost (ghostTone.next (batch));
                                     s.tick (mainTone.next (batch), false);
                                 }
                             } },
    };

    for (const auto& event : events)
    {
        Schedule s;
        s.scheduler.setFftOrder (12, silenceDb);
        s.scheduler.getEngine().setSampleRate (48000.0);
        s.scheduler.getEngine().setChannelMode (SpectrumEngine::leftRight);
        ToneSource mainTone { 997.3, 48000.0 }, ghostTone { 997.3, 48000.0 };

        const auto runUntilGhostAnalyses = [&] (int wanted)
        {
            // Ticks without a ghost analysis are skipped, so exactly `wanted` ghost curves get
            // checked.
            for (int analyses = 0; analyses < wanted;)
            {
                s.pushGhost (ghostTone.next (batch));

                if (s.tick (mainTone.next (batch)).ghostAnalyses == 0)
                    continue;

                ++analyses;
                const auto& ghost = s.scheduler.getGhostInput().input;
                // Read after the event, since the FFT size change moves the tone to a different
                // bin.
                const double toneBin = 997.3 * s.scheduler.getFftSize() / 48000.0;
                expectNoLeakage (ghost.analysisPrimary, toneBin, event.name);
                expectNoLeakage (ghost.analysisSecondary, toneBin, event.name);
            }
        };

        runUntilGhostAnalyses (4);
        event.apply (s, mainTone, ghostTone);
        runUntilGhostAnalyses (12);
    }
}

TEST (SpectrumAnalysisScheduler, NoAudioIsLostAtTheSmallestFftAndHighestRate)
{
    // 16 ms at 192 kHz is 3072 frames a tick, twelve times the FFT size.
    constexpr double sampleRate = 192000.0;
    // 3072 / 256 = 12.
    constexpr int order = 8, n = 1 << order, batch = 3072;

    Schedule s;
    s.scheduler.setFftOrder (order, silenceDb);
    s.scheduler.getEngine().setSampleRate (sampleRate);
    s.scheduler.getEngine().setChannelMode (SpectrumEngine::leftRight);
    // Overlap 16 gives a hop of 16 frames, the most analyses per tick.
    s.scheduler.setOverlapFactor (16);

    float frameNumber = 0.0f;
    ToneSource tone { 20000.0, sampleRate };

    for (int tick = 0; tick < 8; ++tick)
    {
        // Channel 0 counts frames, so the history shows any gap or splice; channel 1 is a tone.
        auto block = tone.next (batch);

        for (int i = 0; i < batch; ++i)
            block.setSample (0, i, frameNumber++);

        const auto result = s.tick (block);
        // The whole batch must be drained in one tick even at this rate.
        ASSERT_EQ (s.lastDrained, batch) << "tick " << tick;

        // Every window of this tick lies in the newest batch + N - 1 frames: they run without a break.
        for (int age = 0; age < batch + n - 1 && age < (int) frameNumber; ++age)
            ASSERT_EQ (s.mainQueue.getHistorySample (0, age), frameNumber - 1.0f - (float) age) << "tick " << tick << ", age " << age;

        // Hop 16; the first tick counts from the frame after the warm-up of 256.
        EXPECT_EQ (result.mainAnalyses, (tick == 0 ? batch - n : batch) / 16);
        // The 20 kHz tone sits at bin 20000 × 256 / 192000 ≈ 26.7.
        expectNoLeakage (s.scheduler.getMainInput().analysisSecondary, 20000.0 * n / sampleRate, "tick " + std::to_string (tick));
    }
}

//==============================================================================
TEST (SpectrumAnalysisSchedulerConcurrency, GhostBlocksArriveIntactWhileTheScheduleRunsAndChangesSize)
{
    Schedule s;
    std::atomic<bool> running { true };

    // The audio thread numbers its frames from 1, so the ghost history must only ever rise
    // (frames may be dropped when the queue is full, never torn or reordered).
    std::thread audio ([&]
    {
        // The same buffer is refilled for every push, so the queue must have taken its own copy by
        // the time pushGhost returns.
        juce::AudioBuffer<float> block (2, 512);
        // Numbering starts at 1 so that a zero in the history can only mean a cleared slot.
        float frameNumber = 1.0f;

        // 8e6 stays below 2^24, where floats can no longer count by ones, so the rising check
        // stays exact.
        while (running.load() && frameNumber < 8.0e6f)
        {
            for (int i = 0; i < block.getNumSamples(); ++i, frameNumber += 1.0f)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, i, frameNumber);

            s.pushGhost (block);
            std::this_thread::yield();
        }
    });

    const auto silentTick = silence (3000);
    int ghostAnalyses = 0;

    for (int tick = 0; tick < 300; ++tick)
    {
        // Every 50 ticks the order steps through 8 to 14.
        if (tick % 50 == 49)
            s.scheduler.setFftOrder (8 + (tick / 50) % 7, silenceDb);
        if (tick % 37 == 36)
            s.scheduler.resetAnalysis (silenceDb);
        if (tick % 23 == 22)
            s.scheduler.setOverlapFactor (2 + tick % 15);

        ghostAnalyses += s.tick (silentTick).ghostAnalyses;

        const auto& ghostQueue = s.scheduler.getGhostInput().fifo;
        const auto* history = ghostQueue.getHistory (0);
        const int length = ghostQueue.getHistoryLength();

        for (int i = 0; i + 1 < length; ++i)
        {
            // The step at the write position joins newest to oldest, and zeros come from resizes
            // and resets, so neither is compared.
            if (i + 1 != ghostQueue.getHistoryWritePosition() && history[i] != 0.0f && history[i + 1] != 0.0f)
            {
                ASSERT_LT (history[i], history[i + 1]) << "tick " << tick << ", index " << i;
            }
        }
    }

    running = false;
    audio.join();
    // At least one ghost window was analysed despite the constant resizing and resetting.
    EXPECT_GT (ghostAnalyses, 0);
}
