#pragma once

/** The mapping between frequency and horizontal position, with the level range of a lane.

    A plain record, copied where a routine needs a snapshot. Whoever changes the frequency range
    keeps log2Span up to date.
*/
struct FrequencyAxis
{
    enum Scale { logarithmic = 0, linear = 1 };

    float minHz = 20.0f;        // at position 0
    float maxHz = 20000.0f;     // at position == width
    float log2Span = 9.965784284662087f; // log2 (maxHz / minHz)
    float minDb = -90.0f;       // at the bottom of a lane
    float maxDb = 3.0f;         // at the top of a lane
    int scale = logarithmic;

    /** The x position of a frequency, 0 for frequencies <= 0. Not clamped: frequencies outside
        the range map outside 0 .. width, and every drawing routine tests the range itself.
    */
    float positionForFrequency (float frequencyHz, float width) const noexcept;

    /** The frequency at an x position, clamped to minHz .. maxHz; minHz when width <= 0. */
    float frequencyForPosition (float x, float width) const noexcept;

    /** The y position of a level in a lane: maxDb at laneTop, minDb at laneTop + laneHeight,
        not clamped; every level at laneTop when the level range is empty.
    */
    float positionForLevel (float db, float laneTop, float laneHeight) const noexcept;
};
