#include "ScopeTestSupport.h"

#include "ui/views/ScopeTimeline.h"

#include <vector>

using namespace ScopeTest;

// A host playing from the start of the song hands over 512-frame blocks, each with the position
// of its end: the position of its start plus the block's length in beats, which is not an exact
// binary fraction (512 frames are 0.02133... beats at 120 BPM).
namespace
{
    constexpr int blockFrames = 512;

    struct OscilloscopeHostLock : ScopeFixture
    {
        void useTiming (double bpm, int division)
        {
            view->setTempoBpm (bpm);
            view->setTimeDivision (division);
        }

        /** Plays block number `block` of the signal, with the host playing or stopped. */
        void playBlock (const juce::AudioBuffer<float>& signal, int block, double bpm, bool hostPlays)
        {
            const auto beatsPerFrame = bpm / (60.0 * sampleRate);
            const auto blockStart = block * blockFrames;
            const auto endPpq = blockStart * beatsPerFrame + blockFrames * beatsPerFrame;
            feed (signal, blockStart, blockStart + blockFrames, { endPpq, hostPlays });
        }

        /** Frame i of the ramp is i / 1e6 on both channels: every window position shows which
            input frame it holds (frameAt). */
        static juce::AudioBuffer<float> ramp (int blocks)
        {
            const auto frame = [] (int i) { return static_cast<float> (i) * 1.0e-6f; };
            return stereo (blocks * blockFrames, frame, frame);
        }

        int frameAt (int position) const
        {
            return juce::roundToInt (view->getPrimaryTrace()[static_cast<size_t> (position)] * 1.0e6f);
        }

        /** The primary hues of the window positions that the current pass has coloured. */
        std::vector<float> colouredHues (bool hostPlays) const
        {
            const auto& hues = view->getPrimaryHues();
            const auto end = hostPlays ? view->getWritePosition() : static_cast<int> (hues.size());
            return { hues.begin(), hues.begin() + end };
        }
    };
}

TEST_F (OscilloscopeHostLock, ARampRunsOnFrameByFrameThroughEveryBlock)
{
    constexpr int blocks = 110;
    const auto signal = ramp (blocks);

    for (int block = 0; block < blocks; ++block)
    {
        playBlock (signal, block, 120.0, true);

        // What this pass of the window has written so far holds one input frame after another.
        for (int p = 1; p < view->getWritePosition(); ++p)
            ASSERT_EQ (frameAt (p) - frameAt (p - 1), 1) << "block " << block << ", position " << p;
    }
}

// Below the tempo range the window is that of 20 BPM ("1/16": 36000 frames), and the host's
// position, converted at the host's own 5 BPM, moves on a frame for every frame played: the window
// fills with one input frame after another, without a gap.
TEST_F (OscilloscopeHostLock, BelowTheTempoRangeTheWholeWindowFillsAtTheHostsOwnTempo)
{
    constexpr int blocks = 100;
    const auto signal = ramp (blocks);
    useTiming (5.0, 0);

    for (int block = 0; block < blocks; ++block)
        playBlock (signal, block, 5.0, true);

    ASSERT_EQ (view->getWindowFrames(), 36000);
    EXPECT_EQ (view->getWritePosition(), view->getWindowFrames());
    EXPECT_EQ (view->getDrawnExtent(), view->getWindowFrames());

    for (int p = 1; p < view->getWindowFrames(); ++p)
        ASSERT_EQ (frameAt (p) - frameAt (p - 1), 1) << "position " << p;
}

// A host that says it plays while its position stands still (at tempo 0, or at a tempo it does
// not follow) is taken as one without a position: the window runs free and shows the newest
// frames, one after another round the circle from the write position.
TEST_F (OscilloscopeHostLock, AHostWhosePositionStandsStillLeavesTheViewRunningFree)
{
    constexpr int blocks = 100;
    const auto signal = ramp (blocks);

    for (const auto bpm : { 0.0, 120.0 })
    {
        SCOPED_TRACE (bpm);
        makeView();
        useTiming (bpm, 0);

        for (int block = 0; block < blocks; ++block)
            feed (signal, block * blockFrames, (block + 1) * blockFrames, { 2.6, true });

        const int window = view->getWindowFrames();
        ASSERT_GT (window, 0);
        EXPECT_EQ (view->getDrawnExtent(), window);
        EXPECT_EQ (frameAt ((view->getWritePosition() + window - 1) % window), blocks * blockFrames - 1) << "the newest frame";

        for (int i = 1; i < window; ++i)
        {
            const int p = (view->getWritePosition() + i) % window;
            ASSERT_EQ (frameAt (p) - frameAt ((p + window - 1) % window), 1) << "position " << p;
        }
    }
}

TEST_F (OscilloscopeHostLock, ASteadyToneHasOneHueLockedOrFreeRunningAtEveryWindowLength)
{
    constexpr int blocks = 110;
    const auto tone = stereo (blocks * blockFrames, sine (1000.0, 0.5f), sine (1000.0, 0.5f));

    // The free-running hue of a window of many analysis frames is the reference.
    view->setSpectralColoring (true);

    for (int block = 0; block < blocks; ++block)
        playBlock (tone, block, 120.0, false);

    const float reference = colouredHues (false).front();
    ASSERT_NEAR (reference, SpectralCentroidTracker::hueOf (1000.0), 0.02f);

    struct Timing
    {
        const char* name;
        double bpm;
        int division;
    };

    // "1/4" at 120 BPM is 24000 frames, "1/16" 6000; "1/16" at 400 BPM only 1800, less than one
    // analysis frame.
    const Timing timings[] { { "1/4 at 120 BPM", 120.0, 2 }, { "1/16 at 120 BPM", 120.0, 0 }, { "1/16 at 400 BPM", 400.0, 0 } };

    for (const auto& timing : timings)
    {
        for (const bool hostPlays : { false, true })
        {
            makeView();
            view->setSpectralColoring (true);
            useTiming (timing.bpm, timing.division);
            size_t checked = 0;

            // After the first window or two every coloured position is checked, block by block.
            for (int block = 0; block < blocks; ++block)
            {
                playBlock (tone, block, timing.bpm, hostPlays);

                if (block < blocks / 2)
                    continue;

                const auto hues = colouredHues (hostPlays);
                checked += hues.size();

                for (size_t p = 0; p < hues.size(); ++p)
                    ASSERT_NEAR (hues[p], reference, 0.01f) << timing.name << (hostPlays ? ", host playing" : ", free running")
                                                           << ", block " << block << ", position " << p;
            }

            EXPECT_GT (checked, 10000u) << timing.name;
        }
    }
}
