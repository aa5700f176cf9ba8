#pragma once

#include <vector>

/** A window of the oscilloscope taking a new length, as when the tempo moves: its positions are
    fractions of the window (beats into the division), so what it holds is stretched over the new
    length and keeps its place in the beat.
*/
namespace ScopeStretch
{
    /** Position p of a window of `from` frames in a window of `to` frames: p x to / from,
        truncated; 0 when `from` is 0 or less. */
    int position (int p, int from, int to) noexcept;

    /** Resizes the values to `length`, position p taking what position p x old / new held. */
    void stretch (std::vector<float>& values, int length);
}
