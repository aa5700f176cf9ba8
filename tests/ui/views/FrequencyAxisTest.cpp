/*
 * Checks FrequencyAxis's mapping from frequency to horizontal position, and back, on its linear
 * and logarithmic scales, as well as its mapping from level to vertical position. makeAxis sets
 * log2Span together with the range, and expectedPosition recomputes the mapping in double
 * precision as the reference. Positions are checked unclamped on both sides, the inverse is
 * checked to clamp to the range, and zero, negative, flat and reversed ranges are checked to give
 * zero.
 */
#include "ui/views/FrequencyAxis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    FrequencyAxis makeAxis (float minHz, float maxHz, int scale)
    {
        FrequencyAxis axis;
        axis.minHz = minHz;
        axis.maxHz = maxHz;
        // log2Span is a separate field, so it is set here to match the range. For 20 .. 20000 it
        // is log2 (1000), about 9.97, as the defaults test expects.
        axis.log2Span = std::log2 (maxHz / minHz);
        axis.scale = scale;
        return axis;
    }

    // The mapping in double precision, straight from its definition.
    double expectedPosition (double f, double minHz, double maxHz, int scale, double width)
    {
        // Linear divides a share of the hertz range, logarithmic a share of the octaves. For
        // example, 440 Hz on 20 .. 20000 over 800 px gives log2 (22) / log2 (1000), about 4.46 /
        // 9.97, which is about 358 px.
        return scale == FrequencyAxis::linear ? (f - minHz) / (maxHz - minHz) * width
                                              : std::log2 (f / minHz) / std::log2 (maxHz / minHz) * width;
    }
}

TEST (FrequencyAxis, StartsAtTheSpectrumsDefaults)
{
    const FrequencyAxis axis;
    EXPECT_EQ (axis.minHz, 20.0f);
    EXPECT_EQ (axis.maxHz, 20000.0f);
    EXPECT_NEAR (axis.log2Span, std::log2 (1000.0), 1.0e-6);
    EXPECT_EQ (axis.minDb, -90.0f);
    EXPECT_EQ (axis.maxDb, 3.0f);
    EXPECT_EQ (axis.scale, FrequencyAxis::logarithmic);
}

TEST (FrequencyAxis, PositionForFrequencyIsNotClampedOnEitherScale)
{
    const struct { float minHz, maxHz; int scale; } axes[] {
        { 20.0f, 20000.0f, FrequencyAxis::logarithmic },
        { 20.0f, 20000.0f, FrequencyAxis::linear },
        { 100.0f, 5000.0f, FrequencyAxis::logarithmic },
        { 100.0f, 5000.0f, FrequencyAxis::linear },
    };
    // Both 10 Hz and 40000 Hz lie outside every range here, so results below 0 and past the width
    // are checked too.
    const float frequencies[] { 10.0f, 20.0f, 100.0f, 440.0f, 1000.0f, 5000.0f, 20000.0f, 40000.0f };
    constexpr float width = 800.0f;

    for (const auto& a : axes)
    {
        const auto axis = makeAxis (a.minHz, a.maxHz, a.scale);

        for (const auto f : frequencies)
            EXPECT_NEAR (axis.positionForFrequency (f, width), expectedPosition (f, a.minHz, a.maxHz, a.scale, width), 1.0e-3)
                << f << " Hz on " << a.minHz << " .. " << a.maxHz << " scale " << a.scale;
    }

    // Below the range on the default axis: -w / log2 (1000).
    EXPECT_NEAR (FrequencyAxis().positionForFrequency (10.0f, width), -width / std::log2 (1000.0), 1.0e-3);
}

TEST (FrequencyAxis, FrequencyForPositionInvertsAndIsClampedToTheRange)
{
    constexpr float width = 640.0f;

    for (const auto scale : { FrequencyAxis::logarithmic, FrequencyAxis::linear })
    {
        const auto axis = makeAxis (25.0f, 16000.0f, scale);

        // A round trip through position and back must return the frequency within a relative error
        // of 1e-4.
        for (const auto f : { 25.0f, 63.0f, 1000.0f, 8000.0f, 16000.0f })
            EXPECT_NEAR (axis.frequencyForPosition (axis.positionForFrequency (f, width), width), f, f * 1.0e-4) << f;

        // Positions before the start or past the end clamp to minHz and maxHz, and a zero or
        // negative width gives minHz.
        EXPECT_EQ (axis.frequencyForPosition (-5.0f, width), 25.0f);
        EXPECT_EQ (axis.frequencyForPosition (width * 2.0f, width), 16000.0f);
        EXPECT_EQ (axis.frequencyForPosition (100.0f, 0.0f), 25.0f);
        EXPECT_EQ (axis.frequencyForPosition (100.0f, -1.0f), 25.0f);
    }

    // Halfway in octaves is 20 x sqrt (1000), about 632.5 Hz. On the linear scale a quarter of the
    // width is 20 + 0.25 x 19980 = 5015 Hz.
    EXPECT_NEAR (makeAxis (20.0f, 20000.0f, FrequencyAxis::logarithmic).frequencyForPosition (50.0f, 100.0f),
                 20.0 * std::sqrt (1000.0), 0.01);
    EXPECT_NEAR (makeAxis (20.0f, 20000.0f, FrequencyAxis::linear).frequencyForPosition (25.0f, 100.0f),
                 20.0 + 0.25 * 19980.0, 0.01);
}

TEST (FrequencyAxis, DegenerateRangesGiveZero)
{
    // A frequency of zero or below has no logarithm, and each of these cases gives 0 rather than a
    // non-finite position.
    EXPECT_EQ (FrequencyAxis().positionForFrequency (0.0f, 100.0f), 0.0f);
    EXPECT_EQ (FrequencyAxis().positionForFrequency (-50.0f, 100.0f), 0.0f);

    auto flat = makeAxis (1000.0f, 1000.0f, FrequencyAxis::linear);
    EXPECT_EQ (flat.positionForFrequency (2000.0f, 100.0f), 0.0f);

    flat.scale = FrequencyAxis::logarithmic;
    EXPECT_EQ (flat.positionForFrequency (2000.0f, 100.0f), 0.0f);

    auto reversed = makeAxis (5000.0f, 100.0f, FrequencyAxis::linear);
    EXPECT_EQ (reversed.positionForFrequency (1000.0f, 100.0f), 0.0f);
}

TEST (FrequencyAxis, LevelsMapLinearlyDownTheLane)
{
    FrequencyAxis axis;
    axis.minDb = -60.0f;
    axis.maxDb = 0.0f;

    // Each case fits y = top + (maxDb - dB) / (maxDb - minDb) x height. For example, -30 dB gives
    // 10 + 0.5 x 300 = 160, and 6 dB gives 10 - 0.1 x 300 = -20, so levels are not clamped to the
    // lane.
    const struct { float db, y; } cases[] {
        { 0.0f, 10.0f }, { -60.0f, 310.0f }, { -30.0f, 160.0f }, { 6.0f, -20.0f }, { -90.0f, 460.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (axis.positionForLevel (c.db, 10.0f, 300.0f), c.y) << c.db;

    // With an empty dB range, every level maps to the lane's top.
    axis.maxDb = axis.minDb;
    EXPECT_EQ (axis.positionForLevel (-12.0f, 10.0f, 300.0f), 10.0f);
    EXPECT_EQ (axis.positionForLevel (-60.0f, 10.0f, 300.0f), 10.0f);
}
