/*
 * Converts host musical time into oscilloscope frames. beatsOf and windowLengthMs size a window,
 * fittingDivision shrinks the division until the window fits the history, and syncPosition places
 * the play position within it. The jitter helpers tell small backward steps of the play position
 * from jumps. No function keeps state, and each clamps what it returns.
 */
#include "ui/views/ScopeTimeline.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace ScopeTimeline
{
    namespace
    {
        // Entries 0 .. 3 are quarter notes as they stand; 4 .. 7 are 1, 2, 4 and 8 bars of 4/4,
        // which beatsOf rescales by barLength / 4.
        constexpr std::array<double, numDivisions> beatsPerDivision { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 };

        // A host position that is not an exact binary fraction comes out a hair off a whole
        // frame; within this many frames it is that frame.
        constexpr double wholeFrameTolerance = 1.0e-3;
    }

    bool isUsable (double tempoBpm, double sampleRate) noexcept
    {
        return std::isfinite (tempoBpm) && tempoBpm > 0.0 && std::isfinite (sampleRate) && sampleRate > 0.0;
    }

    double barLengthOf (int numerator, int denominator) noexcept
    {
        if (numerator < 1 || denominator < 1)
            return 4.0;

        return juce::jlimit (0.25, 64.0, 4.0 * numerator / denominator);
    }

    double beatsOf (int division, double barLength) noexcept
    {
        const int index = juce::jlimit (0, numDivisions - 1, division);
        const double beats = beatsPerDivision[static_cast<size_t> (index)];
        // Division 5 in 3/4 (barLength 3) gives 8 / 4 x 3 = 6 quarter notes, that is two bars.
        return index < firstBarDivision ? beats : beats / 4.0 * barLength;
    }

    float windowLengthMs (double tempoBpm, int division, double barLength) noexcept
    {
        // At 120 bpm a quarter note is 500 ms, so division 2 gives 500 ms and division 4 in 4/4
        // gives 2000 ms.
        return static_cast<float> (60000.0 / tempoBpm) * static_cast<float> (beatsOf (division, barLength));
    }

    int toFrames (double frames, int limit) noexcept
    {
        if (! std::isfinite (frames))
            return 0;

        return static_cast<int> (juce::jlimit (0.0, static_cast<double> (juce::jmax (0, limit)), frames));
    }

    int windowFrames (float windowMs, double sampleRate, int historyLength) noexcept
    {
        if (! (sampleRate > 0.0))
            return 0;

        return toFrames (static_cast<double> (windowMs) * sampleRate / 1000.0, historyLength);
    }

    int fittingDivision (double tempoBpm, int division, double sampleRate, int historyLength, double barLength) noexcept
    {
        int fitting = juce::jlimit (0, numDivisions - 1, division);

        // Steps down one division at a time while the window holds more frames than the history;
        // it stops at 0 even if that window still does not fit.
        while (fitting > 0 && static_cast<double> (windowLengthMs (tempoBpm, fitting, barLength)) * sampleRate / 1000.0 > historyLength)
            --fitting;

        return fitting;
    }

    float spanMs (int frames, double sampleRate) noexcept
    {
        return sampleRate > 0.0 ? static_cast<float> (frames * 1000.0 / sampleRate) : 0.0f;
    }

    int syncPosition (const HostPosition& position, int division, double tempoBpm, double sampleRate,
                      int limit) noexcept
    {
        if (! isUsable (tempoBpm, sampleRate) || ! std::isfinite (position.ppq))
            return 0;

        const bool looping = std::isfinite (position.loopLengthPpq) && position.loopLengthPpq > 0.0
                          && std::isfinite (position.loopStartPpq);
        const double barLength = std::isfinite (position.barLength) ? juce::jlimit (0.25, 64.0, position.barLength) : 4.0;
        const double beats = beatsOf (division, barLength);
        double origin = 0.0;

        if (looping)
        {
            origin = position.loopStartPpq;
        }
        else if (division >= firstBarDivision && std::isfinite (position.lastBarStartPpq))
        {
            const double bar = position.barCount >= 0 ? static_cast<double> (position.barCount)
                                                      : std::round (position.lastBarStartPpq / barLength);
            // Steps back from the last bar start by its bar number modulo the window's bar count.
            // In 4/4, a 2-bar window with bar 5 starting at ppq 20 steps back 1 bar to 16.
            origin = position.lastBarStartPpq - std::fmod (bar, beats / barLength) * barLength;
        }

        double phase = std::fmod (position.ppq - origin, beats);

        // fmod keeps the sign of its first argument, so a position before the origin is brought
        // into 0 .. beats.
        if (phase < 0.0)
            phase += beats;

        const double frames = phase * 60.0 * sampleRate / tempoBpm;
        const double nearest = std::round (frames);
        // A phase of 23999.9999 frames snaps to 24000 instead of truncating to 23999.
        return toFrames (std::abs (frames - nearest) <= wholeFrameTolerance ? nearest : frames, limit);
    }

    int loopFrames (double loopLengthPpq, double tempoBpm, double sampleRate, int windowFrames) noexcept
    {
        if (! isUsable (tempoBpm, sampleRate) || ! (loopLengthPpq > 0.0))
            return 0;

        const int frames = toFrames (loopLengthPpq * 60.0 * sampleRate / tempoBpm, windowFrames);
        // A loop that rounds to no frames, or that fills the whole window, gives 0.
        return frames >= 1 && frames < windowFrames ? frames : 0;
    }

    int jitterFrames (double sampleRate) noexcept
    {
        // 10 ms of the rate with a floor of 64: 441 frames at 44.1 kHz.
        return juce::jmax (64, toFrames (sampleRate * 0.01, std::numeric_limits<int>::max()));
    }

    int slackFrames (double sampleRate, int passFrames) noexcept
    {
        return juce::jmin (jitterFrames (sampleRate), passFrames / 8);
    }

    bool isJitter (int stepBack, int newFrames, int passFrames, double sampleRate) noexcept
    {
        return stepBack <= slackFrames (sampleRate, passFrames)
            && static_cast<std::int64_t> (newFrames) + stepBack < passFrames / 2;
    }
}
