#include "ScopeTestSupport.h"

#include "ui/views/ScopeGeometry.h"
#include "ui/views/ScopeTimeline.h"

#include <random>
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

// "1bar" spans a bar of the host's time signature from the host's bar starts: a pulse on each
// bar's first beat lands at the window's start on every pass, in 3/4 (also after a one-beat
// pickup, whose bars start a beat later) and in 7/8.
TEST_F (OscilloscopeHostLock, BarDivisionsFollowTheHostsMetre)
{
    struct Case { const char* name; int numerator, denominator; double firstBarPpq; };
    const Case cases[] { { "3/4", 3, 4, 0.0 }, { "3/4 after a pickup", 3, 4, 1.0 }, { "7/8", 7, 8, 0.0 } };
    constexpr double framesPerBeat = sampleRate / 2.0;   // 120 BPM
    constexpr int pulseFrames = 200;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeView();
        useTiming (120.0, ScopeTimeline::firstBarDivision);

        const double barLength = 4.0 * c.numerator / c.denominator;
        const auto barPhase = [&] (double ppq) { return ppq - c.firstBarPpq - std::floor ((ppq - c.firstBarPpq) / barLength) * barLength; };
        const auto pulse = [&] (int i) { return barPhase (i / framesPerBeat) * framesPerBeat < pulseFrames ? 0.9f : 0.05f; };
        const int blocks = static_cast<int> ((c.firstBarPpq + 4.6 * barLength) * framesPerBeat) / blockFrames;
        const auto signal = stereo (blocks * blockFrames, pulse, pulse);
        int checked = 0;

        for (int block = 0; block < blocks; ++block)
        {
            const double startPpq = block * blockFrames / framesPerBeat, endPpq = (block + 1) * blockFrames / framesPerBeat;
            Transport transport { endPpq, true };
            transport.metre = { c.numerator, c.denominator, startPpq - barPhase (startPpq), -1 };
            feed (signal, block * blockFrames, (block + 1) * blockFrames, transport);

            // Half a beat into each bar after the first, the bar's pulse starts the window.
            if (const double phase = barPhase (endPpq); endPpq > c.firstBarPpq + barLength && phase >= 0.5 && phase < 0.5 + blockFrames / framesPerBeat)
            {
                ASSERT_EQ (view->getWindowFrames(), juce::roundToInt (barLength * framesPerBeat));
                EXPECT_GT (view->getPrimaryTrace()[pulseFrames / 2], 0.5f) << "at " << endPpq;
                EXPECT_LT (view->getPrimaryTrace()[2 * pulseFrames], 0.1f) << "at " << endPpq;
                ++checked;
            }
        }

        EXPECT_EQ (checked, 4);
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

// A host plays a 440 Hz tone that falls from 0.9 to 0.1, in blocks of 256 frames with the position
// of each block's end, while the message thread ticks the view and, every 200 ms as the editor
// does, hands it the host's tempo and paints it. From a while after the fall on, every paint's
// trace image shows the new level in every column: none empty, none still at the old level.
namespace
{
    struct HostRun
    {
        const char* name;
        double fromBpm, toBpm;       // a ramp over the whole run
        int division;
        double loopBeats;            // 0: the host does not loop
        bool jitteredTicks;          // 10 .. 24 ms apart, else every 16 ms
        int aheadFrames;             // at every other tick the position is already that of the
                                     // frames still to come (the host ran on before the view read it)
        double fallSeconds, checkFromSeconds, endSeconds;
        float scale;
    };

    /** Columns of a trace image that show nothing, and columns with ink past a level. */
    struct TracePicture
    {
        int empty = 0, stale = 0;
    };

    TracePicture inspect (const juce::Image& image, float verticalScale, float staleLevel)
    {
        const auto lane = ScopeGeometry::laneOf (false, false, 0.0f, static_cast<float> (image.getHeight()));
        const auto top = static_cast<int> (ScopeGeometry::sampleToY (staleLevel, lane, verticalScale));
        const auto bottom = static_cast<int> (ScopeGeometry::sampleToY (-staleLevel, lane, verticalScale));
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        TracePicture picture;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            bool ink = false, beyond = false;

            for (int y = 0; y < image.getHeight(); ++y)
                if (pixels.getPixelColour (x, y).getAlpha() > 0)
                {
                    ink = true;
                    beyond = beyond || y < top || y > bottom;
                }

            picture.empty += ink ? 0 : 1;
            picture.stale += beyond ? 1 : 0;
        }

        return picture;
    }

    struct OscilloscopeHostRun : ScopeFixture
    {
        static constexpr int hostBlock = 256;
        static constexpr int pollFrames = static_cast<int> (sampleRate / 5);

        /** Plays the run; returns how many paints were checked. */
        int play (const HostRun& run)
        {
            view->setTempoBpm (run.fromBpm);
            view->setTimeDivision (run.division);
            renderAt (*view, run.scale);

            const auto seconds = [] (double s) { return static_cast<int> (s * sampleRate); };
            const int total = seconds (run.endSeconds);
            std::minstd_rand random (39);
            juce::AudioBuffer<float> block (2, hostBlock);
            double ppq = 0.0;
            int nextTick = 0, nextPoll = pollFrames, checked = 0, ticks = 0;
            const auto report = [this, &run] (double position)
            {
                view->setTransportTimeline (true, 0.0);
                view->setTransportState (run.loopBeats > 0.0 ? std::fmod (position, run.loopBeats) : position, true, run.loopBeats);
            };

            for (int frame = 0; frame < total; frame += hostBlock)
            {
                const double bpm = run.fromBpm + (run.toBpm - run.fromBpm) * frame / total;

                for (int i = 0; i < hostBlock; ++i)
                {
                    const float level = frame + i < seconds (run.fallSeconds) ? 0.9f : 0.1f;
                    const auto value = level * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 440.0 * (frame + i) / sampleRate));
                    block.setSample (0, i, value);
                    block.setSample (1, i, value);
                }

                ppq += hostBlock * bpm / (60.0 * sampleRate);
                view->pushSamples (block);
                report (ppq);

                if (frame + hostBlock >= nextTick)
                {
                    if (++ticks % 2 == 0)
                        report (ppq + run.aheadFrames * bpm / (60.0 * sampleRate));

                    view->timerCallback();
                    nextTick += run.jitteredTicks ? seconds (0.010) + static_cast<int> (random() % static_cast<unsigned> (seconds (0.014) + 1))
                                                  : seconds (0.016);
                }

                if (frame + hostBlock >= nextPoll)
                {
                    nextPoll += pollFrames;
                    view->setTempoBpm (bpm);
                    renderAt (*view, run.scale);

                    if (frame >= seconds (run.checkFromSeconds))
                    {
                        const auto picture = inspect (view->getTraceImage(), view->getVerticalScale(), 0.3f);
                        EXPECT_EQ (picture.empty, 0) << run.name << ", at " << frame / sampleRate << " s";
                        EXPECT_EQ (picture.stale, 0) << run.name << ", at " << frame / sampleRate << " s";
                        ++checked;
                    }
                }
            }

            // A last tick takes up the last tempo.
            view->pushSamples (block);
            view->timerCallback();
            return checked;
        }
    };
}

TEST_F (OscilloscopeHostRun, EveryColumnShowsTheNewLevelSoonAfterTheToneFalls)
{
    // A beat at 120 BPM is half a second, at 1000 BPM 60 ms ("1/16": 720 frames, less than
    // one tick); "8bar" at 60 BPM is 32 s, longer than the history (21.8 s), so the window
    // shows four bars at a time and every part of it is drawn again 16 s later. In a ritardando
    // from the start the first beat holds fewer frames than the window at the slower tempo has
    // positions: its last columns are checked while the second pass is still short of them.
    const HostRun runs[] {
        { "a beat at 120 BPM, ticks jittered", 120.0, 120.0, 2, 0.0, true, 0, 1.0, 2.2, 3.0, 1.0f },
        { "a beat at 120 BPM, the position at times a block ahead", 120.0, 120.0, 2, 0.0, true, 512, 1.0, 2.2, 3.0, 1.0f },
        { "a one-beat loop at 1000 BPM", 1000.0, 1000.0, 2, 1.0, true, 0, 1.0, 1.3, 1.8, 2.0f },
        { "1/16 of a one-beat loop at 1000 BPM", 1000.0, 1000.0, 0, 1.0, true, 0, 1.0, 1.3, 1.8, 1.0f },
        { "a tempo ramp from 120 to 140 BPM", 120.0, 140.0, 2, 0.0, false, 0, 2.0, 3.0, 8.0, 1.0f },
        { "8bar at 60 BPM, longer than the history", 60.0, 60.0, 7, 0.0, false, 0, 22.0, 38.5, 40.0, 2.0f },
        { "a ritardando from 140 to 100 BPM from the start", 140.0, 100.0, 3, 0.0, false, 0, 0.1, 1.15, 3.0, 1.0f },
        { "a ritardando from 140 to 100 BPM from the start, at scale 2", 140.0, 100.0, 3, 0.0, false, 0, 0.1, 1.15, 3.0, 2.0f },
    };

    for (const auto& run : runs)
    {
        makeView();
        EXPECT_GT (play (run), 0) << run.name;

        // The grid spans what the window shows.
        EXPECT_NEAR (view->getCapturedSpanMs(), view->getWindowFrames() * 1000.0 / sampleRate, 0.05) << run.name;
    }
}
