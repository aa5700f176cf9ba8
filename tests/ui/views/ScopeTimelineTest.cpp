/*
 * Checks the functions that turn host tempo, position, bar and loop numbers into window lengths,
 * play positions and frame counts. It also checks the resampling that keeps a window's picture in
 * place at a new length. Each case pairs inputs with the exact result they trace to, mostly at 48
 * kHz. Numbers that are not finite, zero or out of range are passed to show they come out as 0, a
 * clamp or a default.
 */
#include "ui/views/ScopeStretch.h"
#include "ui/views/ScopeTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double notFinite = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
}

TEST (ScopeTimeline, WindowLengthFollowsTempoAndDivision)
{
    // At 120 BPM a beat is 500 ms, so the divisions run from a 1/16 of 125 ms, a quarter beat,
    // doubling up to 8 bars of 4/4, 16000 ms.
    const float at120[] = { 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };

    for (int division = 0; division < ScopeTimeline::numDivisions; ++division)
        EXPECT_FLOAT_EQ (ScopeTimeline::windowLengthMs (120.0, division), at120[division]) << division;

    EXPECT_FLOAT_EQ (ScopeTimeline::windowLengthMs (120.0, 99), 16000.0f); // clamped to "8bar"

    EXPECT_EQ (ScopeTimeline::windowFrames (500.0f, 48000.0, 1 << 20), 24000);
    // At 20 BPM, 8 bars are 96 s, 4608000 frames, so the result is capped at the 1048576-frame
    // limit.
    EXPECT_EQ (ScopeTimeline::windowFrames (ScopeTimeline::windowLengthMs (20.0, 7), 48000.0, 1 << 20), 1 << 20);
    EXPECT_EQ (ScopeTimeline::windowFrames (500.0f, 0.0, 1 << 20), 0);
    EXPECT_NEAR (ScopeTimeline::spanMs (1 << 20, 48000.0), 21845.33f, 0.01f);
}

TEST (ScopeTimeline, PlayPositionFallsWhereItsPhaseWithinTheWindowSays)
{
    struct Case
    {
        const char* what;
        ScopeTimeline::HostPosition position;
        int division;
        double tempo;
        int expected;
    };

    // 48 kHz; a beat at 120 BPM is 24000 frames.
    const Case cases[] = {
        { "half a beat into a 1/4 window", { 10.5, 0.0, 0.0 }, 2, 120.0, 12000 },
        { "on the beat", { 11.0, 0.0, 0.0 }, 2, 120.0, 0 },
        { "two and a half beats into a bar", { 10.5, 0.0, 0.0 }, 4, 120.0, 60000 },
        { "a quarter into a 1/16 window", { 10.0625, 0.0, 0.0 }, 0, 120.0, 1500 },
        { "before the start", { -0.25, 0.0, 0.0 }, 2, 120.0, 18000 },
        { "at 90 BPM", { 5.0, 0.0, 0.0 }, 4, 90.0, 32000 },
        { "in a loop, from its start", { 1.25, 0.5, 1.0 }, 4, 120.0, 18000 },
        { "in a loop of a bar starting on beat 3", { 6.5, 2.0, 4.0 }, 4, 120.0, 12000 },
        { "position not finite", { notFinite, 0.0, 0.0 }, 2, 120.0, 0 },
        { "position infinite", { infinity, 0.0, 0.0 }, 2, 120.0, 0 },
        { "loop start not finite", { 10.5, notFinite, 1.0 }, 2, 120.0, 12000 },
        { "tempo not finite", { 10.5, 0.0, 0.0 }, 2, notFinite, 0 },
        { "tempo 0", { 10.5, 0.0, 0.0 }, 2, 0.0, 0 },
        { "huge position", { 1.0e300, 0.0, 0.0 }, 2, 120.0, 0 },
    };

    for (const auto& c : cases)
    {
        // An invalid tempo still needs a window, so its length falls back to 120 BPM; syncPosition
        // itself gets the bad tempo and must return 0.
        const int window = ScopeTimeline::windowFrames (ScopeTimeline::windowLengthMs (std::isfinite (c.tempo) && c.tempo > 0 ? c.tempo : 120.0, c.division),
                                                        48000.0, 1 << 20);
        // For example, a 1/16 window at 120 BPM is a quarter beat, 6000 frames, and ppq 10.0625 is
        // a quarter of the way into it: 1500. In the bar starting on beat 3 (ppq 2.0), ppq 6.5 is
        // 4.5 beats on, half a beat into a bar: 12000.
        EXPECT_EQ (ScopeTimeline::syncPosition (c.position, c.division, c.tempo, 48000.0, window), c.expected) << c.what;
    }
}

TEST (ScopeTimeline, LoopsShorterThanTheWindowAreCountedInFrames)
{
    // A 1-beat loop at 120 BPM is 24000 frames, shorter than the 96000-frame window, so it counts.
    EXPECT_EQ (ScopeTimeline::loopFrames (1.0, 120.0, 48000.0, 96000), 24000);
    EXPECT_EQ (ScopeTimeline::loopFrames (4.0, 120.0, 48000.0, 96000), 0);   // as long as the window
    EXPECT_EQ (ScopeTimeline::loopFrames (8.0, 120.0, 48000.0, 96000), 0);   // longer
    EXPECT_EQ (ScopeTimeline::loopFrames (0.0, 120.0, 48000.0, 96000), 0);   // no loop
    EXPECT_EQ (ScopeTimeline::loopFrames (notFinite, 120.0, 48000.0, 96000), 0);
    EXPECT_EQ (ScopeTimeline::loopFrames (infinity, 120.0, 48000.0, 96000), 0);
    EXPECT_EQ (ScopeTimeline::loopFrames (1.0e-9, 120.0, 48000.0, 96000), 0); // under one frame
    EXPECT_EQ (ScopeTimeline::loopFrames (1.0, notFinite, 48000.0, 96000), 0);
}

TEST (ScopeTimeline, StepsBackUpToTenMillisecondsAreJitter)
{
    // 10 ms is 441 and 480 frames. At 4 kHz it would be 40, yet 64 comes back, so a lower bound
    // applies there.
    EXPECT_EQ (ScopeTimeline::jitterFrames (44100.0), 441);
    EXPECT_EQ (ScopeTimeline::jitterFrames (48000.0), 480);
    EXPECT_EQ (ScopeTimeline::jitterFrames (4000.0), 64);
}

TEST (ScopeTimeline, AStepBackIsJitterOnlyWhileSmallAgainstThePass)
{
    struct Case
    {
        int stepBack, newFrames, passFrames;
        bool jitter;
    };

    // At 1000 BPM a beat is 2880 frames and a 1/16 pass 720. In these cases the limit is 480
    // frames against a 24000-frame pass and 90, an eighth of the pass, against a 720-frame one.
    const Case cases[] {
        { 375, 100, 24000, true },     // within 10 ms
        { 481, 100, 24000, false },    // more
        { 90, 100, 720, true },        // an eighth of a 1/16 at 1000 BPM
        { 91, 100, 720, false },
        { 50, 512, 720, false },       // the tick's frames fit going round the pass better
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScopeTimeline::isJitter (c.stepBack, c.newFrames, c.passFrames, 48000.0), c.jitter)
            << c.stepBack << " back after " << c.newFrames << " frames of a pass of " << c.passFrames;
}

TEST (ScopeTimeline, AWindowLongerThanTheHistoryShowsTheLongestDivisionItHolds)
{
    constexpr int history = 1 << 20;
    EXPECT_EQ (ScopeTimeline::fittingDivision (120.0, 7, 48000.0, history), 7);   // 16 s
    EXPECT_EQ (ScopeTimeline::fittingDivision (60.0, 7, 48000.0, history), 6);    // 32 s: 4 bars
    // At 96 kHz, 8 bars of 16 s need 1536000 frames, more than 2^20, while 4 bars need 768000, so
    // division 6 is the longest that fits.
    EXPECT_EQ (ScopeTimeline::fittingDivision (120.0, 7, 96000.0, history), 6);   // 8 s at 96 kHz
    EXPECT_EQ (ScopeTimeline::fittingDivision (120.0, 7, 384000.0, history), 4);  // a bar
    EXPECT_EQ (ScopeTimeline::fittingDivision (20.0, 2, 48000.0, history), 2);
    // When not even division 0 fits, 0 still comes back.
    EXPECT_EQ (ScopeTimeline::fittingDivision (20.0, 0, 1.0e12, history), 0);     // none fits
}

TEST (ScopeTimeline, HostNumbersBecomeFrameCountsOnlyWhenFiniteAndInRange)
{
    // Frame counts clamp to 0 .. the limit and truncate, so 42.9 becomes 42 and 1e12 becomes 100.
    EXPECT_EQ (ScopeTimeline::toFrames (notFinite, 100), 0);
    EXPECT_EQ (ScopeTimeline::toFrames (infinity, 100), 0);
    EXPECT_EQ (ScopeTimeline::toFrames (-infinity, 100), 0);
    EXPECT_EQ (ScopeTimeline::toFrames (-5.0, 100), 0);
    EXPECT_EQ (ScopeTimeline::toFrames (1.0e12, 100), 100);
    EXPECT_EQ (ScopeTimeline::toFrames (42.9, 100), 42);

    // A time signature becomes a bar length only when both parts are at least 1, within 0.25 .. 64.
    EXPECT_EQ (ScopeTimeline::barLengthOf (3, 4), 3.0);
    // 3/4 gave 3 beats and 0/4 falls back to 4; 1 / 2^30 is clamped up to 0.25 and 2^30 / 1 down
    // to 64.
    EXPECT_EQ (ScopeTimeline::barLengthOf (0, 4), 4.0);
    EXPECT_EQ (ScopeTimeline::barLengthOf (3, -8), 4.0);
    EXPECT_EQ (ScopeTimeline::barLengthOf (1, 1 << 30), 0.25);
    EXPECT_EQ (ScopeTimeline::barLengthOf (1 << 30, 1), 64.0);

    // A bar start that is not finite leaves bars from the timeline's start, a bar length that is
    // not finite 4/4 (at 120 BPM a quarter note is 24000 frames).
    struct Case { double barStart, barLength; int expected; };
    // ppq 6.5 in 3-beat bars (72000 frames) from 0 is half a beat in: 12000. With a bar start of 1
    // and 4/4 it is 5.5 beats on, 1.5 into a bar: 36000.
    for (const auto& c : { Case { notFinite, 3.0, 12000 }, Case { infinity, 3.0, 12000 }, Case { 1.0, notFinite, 36000 } })
    {
        ScopeTimeline::HostPosition position;
        position.ppq = 6.5;
        position.lastBarStartPpq = c.barStart;
        position.barLength = c.barLength;
        EXPECT_EQ (ScopeTimeline::syncPosition (position, ScopeTimeline::firstBarDivision, 120.0, 48000.0, 1 << 20), c.expected);
    }
}

// A new tempo stretches the window: position p then holds what position p x old / new held.
TEST (ScopeStretch, AWindowKeepsItsPictureInPlaceAtANewLength)
{
    const std::vector<float> ramp { 0, 1, 2, 3, 4, 5, 6, 7 };

    auto shrunk = ramp;
    // Position p takes the value at p x 8 / 5, truncated: 0, 1.6, 3.2, 4.8 and 6.4 give 0, 1, 3,
    // 4, 6.
    ScopeStretch::stretch (shrunk, 5);
    EXPECT_EQ (shrunk, (std::vector<float> { 0, 1, 3, 4, 6 }));

    auto grown = ramp;
    // Growing to 12 reads p x 8 / 12, so 0.67 repeats value 0 and 1.33 gives 1.
    ScopeStretch::stretch (grown, 12);
    EXPECT_EQ (grown, (std::vector<float> { 0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7 }));

    auto filled = std::vector<float>();
    // An empty window has nothing to stretch, so it comes back as zeros of the new length.
    ScopeStretch::stretch (filled, 3);
    EXPECT_EQ (filled, (std::vector<float> { 0, 0, 0 }));

    // 6 x 12 / 8 = 9; from a length of 0 the position is 0.
    EXPECT_EQ (ScopeStretch::position (6, 8, 12), 9);
    EXPECT_EQ (ScopeStretch::position (6, 0, 12), 0);
}
