#pragma once

#include <cstdint>

/** The oscilloscope's musical time: the window that a division spans at a tempo, and where in
    that window the host's play position falls. Values that come from the host are checked to be
    finite and clamped before they become frame counts.
*/
namespace ScopeTimeline
{
    constexpr int numDivisions = 8;
    constexpr int firstBarDivision = 4;   // "1bar"; the ones before are parts of a quarter note's multiples
    constexpr double minTempoBpm = 20.0;
    constexpr double maxTempoBpm = 1000.0;

    /** Whether a tempo and a rate can convert musical time to frames: both finite and above 0. */
    bool isUsable (double tempoBpm, double sampleRate) noexcept;

    /** A bar's length in quarter notes under a time signature from the host: 4 when either part
        is below 1, otherwise clamped to 0.25 .. 64. */
    double barLengthOf (int numerator, int denominator) noexcept;

    /** Quarter notes per window of a division: "1/16" 0.25 .. "1/2" 2, then "1bar" .. "8bar" one
        to eight bars of the given length (4/4 unless the host says otherwise). The index is
        clamped to 0 .. 7. */
    double beatsOf (int division, double barLength = 4.0) noexcept;

    /** The window length in milliseconds: one quarter note at the tempo, times the division's. */
    float windowLengthMs (double tempoBpm, int division, double barLength = 4.0) noexcept;

    /** Frames of a window at the rate, cut to the history length; 0 when there are none. */
    int windowFrames (float windowMs, double sampleRate, int historyLength) noexcept;

    /** The longest division up to `division` whose window at the tempo and rate the history
        holds: a window longer than the history is swept in equal parts that it holds, each a
        division in itself, so that every part of the picture is drawn again on every pass.
        0 when none fits. */
    int fittingDivision (double tempoBpm, int division, double sampleRate, int historyLength, double barLength = 4.0) noexcept;

    /** Milliseconds that a window of the given frames spans at the rate. */
    float spanMs (int frames, double sampleRate) noexcept;

    /** Where the host is in musical time at the end of a block. */
    struct HostPosition
    {
        double ppq = 0.0;             // quarter notes
        double loopStartPpq = 0.0;    // where a loop starts
        double loopLengthPpq = 0.0;   // 0 when the host is not looping
        double barLength = 4.0;       // quarter notes, from barLengthOf
        double lastBarStartPpq = 0.0; // the start of a bar
        std::int64_t barCount = -1;   // that bar's number, or -1 when the host does not say
    };

    /** Window position of the host's play position: its phase within the division in frames at
        the tempo, clamped to 0 .. limit. The phase is measured from the loop start while the host
        loops; otherwise a bar division's from a bar start whose number is a multiple of the
        bars in the window (a bar's number is taken as its start over the bar length when the
        host does not say), a beat division's from the timeline's start. A phase within a
        thousandth of a frame of a whole frame is that frame; others truncate.
    */
    int syncPosition (const HostPosition& position, int division, double tempoBpm, double sampleRate,
                      int limit) noexcept;

    /** The loop's length in frames when it is shorter than the window, else 0. */
    int loopFrames (double loopLengthPpq, double tempoBpm, double sampleRate, int windowFrames) noexcept;

    /** The largest step back of the play position that is taken as jitter, not as a jump. */
    int jitterFrames (double sampleRate) noexcept;

    /** The slack of a pass of passFrames: jitterFrames, but no more than an eighth of the pass. A
        pass that reaches within it of its end has ended. */
    int slackFrames (double sampleRate, int passFrames) noexcept;

    /** Whether a step back of the play position, while newFrames frames arrived, is jitter rather
        than a new pass: the step is within the slack, and the frames and the step together are
        less than half the pass (going round the pass would account for the frames better). */
    bool isJitter (int stepBack, int newFrames, int passFrames, double sampleRate) noexcept;

    /** A double as a frame count: not finite gives 0, otherwise clamped to 0 .. limit and truncated. */
    int toFrames (double frames, int limit) noexcept;
}
