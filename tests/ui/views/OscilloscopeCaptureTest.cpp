#include "ScopeTestSupport.h"

#include "services/UserSettings.h"
#include "ui/views/ScopeTimeline.h"

#include <limits>

using namespace ScopeTest;

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

    struct OscilloscopeCapture : ScopeFixture
    {
        // A ramp makes every frame recognisable: frame i of the input is i / 1e6 in both channels,
        // so the Mid trace holds the input frame number (times 1e-6) at every window position.
        const juce::AudioBuffer<float> ramp = stereo (200000, [] (int i) { return static_cast<float> (i) * 1.0e-6f; },
                                                      [] (int i) { return static_cast<float> (i) * 1.0e-6f; });

        int frameAt (int position) const
        {
            return juce::roundToInt (view->getPrimaryTrace()[static_cast<size_t> (position)] * 1.0e6f);
        }
    };
}

TEST_F (OscilloscopeCapture, WindowFollowsTempoAndDivisionAndIsCutToTheHistory)
{
    EXPECT_FLOAT_EQ (view->getWindowLengthMs(), 500.0f);
    feed (ramp, 0, 100);
    EXPECT_EQ (view->getWindowFrames(), 24000);

    view->setTempoBpm (120.005); // below the 0.01 BPM step: nothing changes
    EXPECT_EQ (view->getTempoBpm(), 120.0);

    struct Case
    {
        double tempo;
        int division;
        double expectedTempo;
    };

    const Case cases[] = {
        { 0.0, 2, 20.0 }, { -5.0, 2, 20.0 }, { notANumber, 2, 20.0 }, // not finite: the tempo stays
        { 1.0e9, 2, ScopeTimeline::maxTempoBpm }, { 90.0, 4, 90.0 }, { 20.0, 7, 20.0 },
    };

    for (const auto& c : cases)
    {
        view->setTempoBpm (c.tempo);
        view->setTimeDivision (c.division);
        feed (ramp, 0, 100);
        EXPECT_EQ (view->getTempoBpm(), c.expectedTempo) << c.tempo;
        EXPECT_FLOAT_EQ (view->getWindowLengthMs(), ScopeTimeline::windowLengthMs (c.expectedTempo, c.division)) << c.tempo;
        EXPECT_EQ (view->getWindowFrames(), juce::jmin (expectedWindowFrames(), 576000)) << c.tempo;
    }

    // 8 bars at 20 BPM are 96 s, more than the history holds (21.8 s): the window shows the longest
    // division that it holds, a bar (12 s), and the grid spans that.
    EXPECT_EQ (view->getWindowFrames(), 576000);
    EXPECT_NEAR (view->getCapturedSpanMs(), 12000.0, 0.01);

    view->setTimeDivision (2);
    EXPECT_FLOAT_EQ (view->getCapturedSpanMs(), view->getWindowLengthMs());
}

TEST_F (OscilloscopeCapture, WithoutAPlayingHostTheWindowIsACircularSweep)
{
    feed (ramp, 0, 5000);
    EXPECT_EQ (view->getWritePosition(), 5000);
    EXPECT_EQ (view->getDrawnExtent(), 5000);
    EXPECT_EQ (frameAt (0), 0);
    EXPECT_EQ (frameAt (4999), 4999);

    // Around the end: new frames overwrite the oldest from position 0 on.
    for (int start = 5000; start < 26000; start += 3000)
        feed (ramp, start, start + 3000);

    EXPECT_EQ (view->getWritePosition(), 26000 - 24000);
    EXPECT_EQ (view->getDrawnExtent(), 24000);
    EXPECT_EQ (frameAt (1999), 25999);
    EXPECT_EQ (frameAt (2000), 2000);
    EXPECT_EQ (frameAt (23999), 23999);

    // A stopped host that never played, or a host without a musical position, sweeps too.
    feed (ramp, 26000, 27000, { 10.5, false });
    EXPECT_EQ (view->getWritePosition(), 3000);
    feed (ramp, 27000, 28000, { 0.0, true, 0.0, 0.0, false });
    EXPECT_EQ (view->getWritePosition(), 4000);
    feed (ramp, 28000, 29000, { notANumber, true });
    EXPECT_EQ (view->getWritePosition(), 5000);
    EXPECT_EQ (frameAt (4999), 28999);
}

TEST_F (OscilloscopeCapture, APlayingHostLocksTheWindowToTheBeat)
{
    // 120 BPM, "1/4", 48 kHz: a block ending at ppq 10.5 puts the write position half way.
    // (Positions are whole eighths of a beat, 3000 frames, so that no rounding blurs them.)
    feed (ramp, 0, 3000, { 10.5, true });
    EXPECT_EQ (view->getWritePosition(), 12000);
    EXPECT_EQ (view->getDrawnExtent(), 12000);
    EXPECT_TRUE (view->hasHostPlayed());

    // The newest frame lands just before the write position; older ones before it.
    EXPECT_EQ (frameAt (11999), 2999);
    EXPECT_EQ (frameAt (9000), 0);

    // The next block fills on from there.
    feed (ramp, 3000, 6000, { 10.625, true });
    EXPECT_EQ (view->getWritePosition(), 15000);
    EXPECT_EQ (frameAt (14999), 5999);
    EXPECT_EQ (frameAt (12000), 3000);

    // A step back within 10 ms (here 375 frames) is jitter: the position stays.
    feed (ramp, 6000, 6100, { 10.625 - 1.0 / 64.0, true });
    EXPECT_EQ (view->getWritePosition(), 15000);

    // A larger one (a jump back, as at a loop end) restarts the fill at position 0.
    feed (ramp, 6100, 7000, { 10.25, true });
    EXPECT_EQ (view->getWritePosition(), 6000);
    EXPECT_EQ (frameAt (5999), 6999);
    EXPECT_EQ (frameAt (0), 1000);
    EXPECT_EQ (view->getDrawnExtent(), 15000); // what lies beyond keeps its picture
}

TEST_F (OscilloscopeCapture, AfterTheHostStopsThePictureIsHeld)
{
    feed (ramp, 0, 4000, { 10.5, true });
    const auto held = view->getPrimaryTrace();

    feed (ramp, 4000, 8000, { 10.5, false });
    feed (ramp, 8000, 12000, { 0.0, false });
    EXPECT_EQ (view->getPrimaryTrace(), held);
    EXPECT_EQ (view->getWritePosition(), 12000);

    // A resize keeps the held picture.
    view->setSize (700, 300);
    EXPECT_EQ (view->getWritePosition(), 12000);
    EXPECT_EQ (view->getDrawnExtent(), 12000);
    renderAt (*view);
    const auto& image = view->getTraceImage();
    const int column = image.getWidth() / 4;
    EXPECT_TRUE (KitTest::hasInk (image, { column, 0, 1, image.getHeight() }, juce::Colours::transparentBlack));

    // A fresh view free-runs again.
    makeView();
    feed (ramp, 0, 1000, { 0.0, false });
    EXPECT_EQ (view->getWritePosition(), 1000);
}

TEST_F (OscilloscopeCapture, AShortLoopKeepsThePictureBlankBeyondItsEnd)
{
    view->setTimeDivision (4); // a bar: 96000 frames

    // A one-beat loop from ppq 8.5, not on a bar line: positions are measured from the loop start.
    const auto play = [this] (int from, int to, double beatsIntoLoop, double loopLength = 1.0)
    {
        feed (ramp, from, to, { 8.5 + beatsIntoLoop, true, loopLength, 8.5 });
    };

    play (0, 6000, 0.25);
    renderAt (*view);
    play (6000, 12000, 0.5);
    play (12000, 18000, 0.75);
    EXPECT_EQ (view->getLoopFrames(), 24000);
    EXPECT_EQ (view->getWritePosition(), 18000);
    EXPECT_EQ (view->getDrawnExtent(), 18000);

    play (18000, 21000, 0.875);
    play (21000, 25500, 0.1875); // the loop came round
    EXPECT_EQ (view->getWritePosition(), 4500);
    EXPECT_EQ (view->getDrawnExtent(), 21000);
    EXPECT_EQ (frameAt (4499), 25499);

    const auto& image = view->getTraceImage();
    const auto blankFrom = ScopeTraceColumns::columnsOf (24000, 96000, { 0, 96000 }, image.getWidth()).getStart();
    const auto transparent = juce::Colours::transparentBlack;
    EXPECT_FALSE (KitTest::hasInk (image, { blankFrom, 0, image.getWidth() - blankFrom, image.getHeight() }, transparent));
    const auto drawn = ScopeTraceColumns::columnsOf (20000, 20001, { 0, 96000 }, image.getWidth()).getStart();
    EXPECT_TRUE (KitTest::hasInk (image, { drawn, 0, 1, image.getHeight() }, transparent));

    // A loop at least as long as the window is no short loop.
    play (25500, 26500, 0.25, 4.0);
    EXPECT_EQ (view->getLoopFrames(), 0);
}

TEST_F (OscilloscopeCapture, ADivisionChangeClearsAndWaitsForFreshFrames)
{
    feed (ramp, 0, 4000, { 10.5, true });
    view->setTimeDivision (3);

    for (const auto* trace : { &view->getPrimaryTrace(), &view->getSecondaryTrace() })
        for (const float v : *trace)
            ASSERT_EQ (v, 0.0f);

    // The position cannot run ahead of what was captured since.
    feed (ramp, 4000, 5000, { 11.5, true });
    EXPECT_EQ (view->getWindowFrames(), 48000);
    EXPECT_EQ (view->getWritePosition(), 1000);
    EXPECT_EQ (frameAt (999), 4999);
}

TEST_F (OscilloscopeCapture, NothingIsCapturedWhileFrozenOrHidden)
{
    view->setFrozen (true);
    EXPECT_TRUE (view->isFrozen());
    feed (ramp, 0, 1000);
    EXPECT_EQ (view->getWritePosition(), 0);

    view->setFrozen (false);
    view->setVisible (false);
    feed (ramp, 1000, 2000);
    EXPECT_EQ (view->getWritePosition(), 0);

    view->setVisible (true);
    feed (ramp, 2000, 3000);
    EXPECT_EQ (view->getWritePosition(), 1000);
    EXPECT_EQ (frameAt (0), 2000);
}

TEST_F (OscilloscopeCapture, ChannelModesSplitTheWindowAndAModeChangeKeepsIt)
{
    const auto input = stereo (1000, [] (int) { return 0.6f; }, [] (int) { return 0.2f; });

    struct Case
    {
        int mode;
        float primary, secondary;
    };

    const Case cases[] = { { 0, 0.4f, 0.2f }, { 1, 0.6f, 0.2f }, { 3, 0.4f, 0.4f }, { 9, 0.4f, 0.2f } };

    for (const auto& c : cases)
    {
        view->setChannelMode (c.mode);
        feed (input, 0, 1000);
        const int last = view->getWritePosition() - 1;
        EXPECT_FLOAT_EQ (view->getPrimaryTrace()[static_cast<size_t> (last)], c.primary) << c.mode;
        EXPECT_FLOAT_EQ (view->getSecondaryTrace()[static_cast<size_t> (last)], c.secondary) << c.mode;
    }

    EXPECT_EQ (view->getChannelMode(), 0);
    EXPECT_EQ (view->getWritePosition(), 4000); // the window was not cleared
}

TEST_F (OscilloscopeCapture, TraceOrderIsReadFromTheSettingsAndTakesOnlyAPermutation)
{
    struct Case
    {
        const char* stored;
        std::vector<int> expected;
    };

    const Case cases[] = {
        { "", { 0, 1, 2 } },
        { "1,2,0,3,4,5", { 1, 2, 0 } },
        { "3,2,1,0", { 2, 1, 0 } },
        { " 2, 0 ,1", { 2, 0, 1 } },
        { "1,2", { 0, 1, 2 } },
        { "1,1,2", { 0, 1, 2 } },
        { "x,2,1,0", { 0, 1, 2 } }, // "x" reads as 0: four ids
    };

    for (const auto& c : cases)
    {
        UserSettings::saveCurveDrawOrder (c.stored);
        OscilloscopeView fresh;
        EXPECT_EQ (fresh.getTraceOrder(), c.expected) << c.stored;
    }

    view->setTraceOrder ({ 2, 0, 1 });
    EXPECT_EQ (view->getTraceOrder(), (std::vector<int> { 2, 0, 1 }));

    for (const auto& bad : { std::vector<int> { 2, 2, 1 }, std::vector<int> { 1, 2 }, std::vector<int> { 0, 1, 2, 3 }, std::vector<int> {} })
    {
        view->setTraceOrder (bad);
        EXPECT_EQ (view->getTraceOrder(), (std::vector<int> { 0, 1, 2 }));
    }
}

TEST_F (OscilloscopeCapture, ControlsClampTheirValues)
{
    view->setVerticalScale (0.01f);
    EXPECT_FLOAT_EQ (view->getVerticalScale(), 0.1f);
    view->setVerticalScale (9.0f);
    EXPECT_FLOAT_EQ (view->getVerticalScale(), 5.0f);
    view->setVerticalScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (view->getVerticalScale(), 5.0f);

    view->setBrightness (-1.0f);
    EXPECT_FLOAT_EQ (view->getBrightness(), 0.0f);
    view->setBrightness (3.0f);
    EXPECT_FLOAT_EQ (view->getBrightness(), 2.0f);

    view->setTimeDivision (-3);
    EXPECT_EQ (view->getTimeDivision(), 0);
    view->setTimeDivision (12);
    EXPECT_EQ (view->getTimeDivision(), 7);
}

TEST_F (OscilloscopeCapture, SpectralColouringGivesEachStretchTheHueOfItsCentroid)
{
    view->setSpectralColoring (true);
    const auto low = stereo (24000, sine (150.0, 0.5f), sine (150.0, 0.5f));
    const auto high = stereo (24000, sine (7000.0, 0.5f), sine (7000.0, 0.5f));

    // Free running: the first half of the window gets a low tone, the second half a high one.
    feed (low, 0, 6000);
    feed (low, 6000, 12000);
    feed (high, 0, 6000);
    feed (high, 6000, 12000);

    const auto& hues = view->getPrimaryHues();
    EXPECT_NEAR (hues[3000], SpectralCentroidTracker::hueOf (150.0), 0.02f);
    EXPECT_NEAR (hues[21000], SpectralCentroidTracker::hueOf (7000.0), 0.02f);

    // The side of an identical pair is silence: 20 Hz, hue 0.
    EXPECT_EQ (view->getSecondaryHues()[3000], 0.0f);
}

TEST_F (OscilloscopeCapture, ASteadyToneKeepsItsHueAcrossTicksOfEveryLength)
{
    // Ticks of 750 or 800 frames, as the timer drains them: the hue of a steady tone must not see the
    // edge at the write position as a click.
    view->setSpectralColoring (true);
    const auto tone = stereo (60000, sine (1000.0, 0.5f), sine (1000.0, 0.5f));
    const float expected = SpectralCentroidTracker::hueOf (1000.0);

    for (int start = 0; start < 36000; start += 800)
        feed (tone, start, start + 800);

    const auto& freeRunning = view->getPrimaryHues();
    for (int p = 0; p < 24000; p += 100)
        ASSERT_NEAR (freeRunning[static_cast<size_t> (p)], expected, 0.02f) << "free running, position " << p;

    // Locked to the beat: a fresh window filled 750 frames (1/32 beat) per block.
    makeView();
    view->setSpectralColoring (true);

    for (int block = 1; block <= 31; ++block)
        feed (tone, (block - 1) * 750, block * 750, { 20.0 + block / 32.0, true });

    const auto& locked = view->getPrimaryHues();
    for (int p = 0; p < 23250; p += 100)
        ASSERT_NEAR (locked[static_cast<size_t> (p)], expected, 0.02f) << "locked, position " << p;
}
