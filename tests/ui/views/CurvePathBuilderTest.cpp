#include "ui/views/CurvePathBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct Segments
    {
        int lines = 0, quadratics = 0;
        std::vector<juce::Point<float>> ends;
    };

    Segments segmentsOf (const juce::Path& path)
    {
        Segments s;

        for (juce::Path::Iterator i (path); i.next();)
        {
            if (i.elementType == juce::Path::Iterator::lineTo)
            {
                ++s.lines;
                s.ends.emplace_back (i.x1, i.y1);
            }
            else if (i.elementType == juce::Path::Iterator::quadraticTo)
            {
                ++s.quadratics;
                s.ends.emplace_back (i.x2, i.y2);
            }
        }

        return s;
    }

    /** 0 dB at the top, -100 dB at the bottom of a 100-pixel lane: y = -dB. */
    FrequencyAxis levelAxis()
    {
        FrequencyAxis axis;
        axis.minDb = -100.0f;
        axis.maxDb = 0.0f;
        return axis;
    }

    struct Curve
    {
        std::vector<float> positions { 0.0f };
        std::vector<float> levels { 0.0f };

        Curve& add (float x, float db) { positions.push_back (x); levels.push_back (db); return *this; }
    };

    juce::Path build (const Curve& c, CurvePathBuilder::Lane lane = { 200.0f, 100.0f, 0.0f }, bool closed = false, bool simplify = false)
    {
        CurvePathBuilder builder;
        juce::Path path;
        builder.build (path, c.levels, c.positions, levelAxis(), lane, closed, simplify);
        return path;
    }
}

TEST (CurvePathBuilder, BucketsFollowThePlotWidth)
{
    for (const auto& [width, bucket] : { std::pair { 1024.0f, 2 }, { 200.0f, 1 }, { 1100.0f, 2 }, { 2200.0f, 4 }, { 0.0f, 1 } })
        EXPECT_EQ (CurvePathBuilder::bucketWidth (width), bucket) << width;
}

TEST (CurvePathBuilder, EachBucketKeepsItsHighestPoint)
{
    // Width 1024: buckets of 2 px; x 10.2 and 11.9 share bucket 5, 12.0 starts bucket 6.
    const auto path = build (Curve().add (10.2f, -50.0f).add (11.9f, -20.0f).add (12.0f, -80.0f).add (40.0f, -10.0f),
                             { 1024.0f, 100.0f, 0.0f });
    const auto s = segmentsOf (path);
    ASSERT_EQ (s.ends.size(), 3u);
    EXPECT_LT (s.ends[0].getDistanceFrom ({ 11.9f, 20.0f }), 1.0e-4f);
    EXPECT_LT (s.ends[1].getDistanceFrom ({ 12.0f, 80.0f }), 1.0e-4f);
    EXPECT_LT (s.ends[2].getDistanceFrom ({ 40.0f, 10.0f }), 1.0e-4f);
}

TEST (CurvePathBuilder, NearPointsAreJoinedByLinesAndFarOnesByCurves)
{
    const struct { float gap; int quadratics; } cases[] { { 3.4f, 0 }, { 3.5f, 1 } };

    for (const auto& c : cases)
    {
        const auto s = segmentsOf (build (Curve().add (10.0f, -50.0f).add (10.0f + c.gap, -20.0f).add (10.0f + c.gap + 1.0f, -30.0f)));
        EXPECT_EQ (s.quadratics, c.quadratics) << c.gap;
    }
}

TEST (CurvePathBuilder, SimplificationKeepsOnlyPointsMoreThanAPixelOffTheLine)
{
    Curve straight;

    for (int i = 1; i <= 20; ++i)
        straight.add (static_cast<float> (i) * 5.0f, -static_cast<float> (i));

    EXPECT_EQ (segmentsOf (build (straight, { 200.0f, 100.0f, 0.0f }, false, true)).lines, 2);

    // A middle point 1.0 px off a horizontal run is dropped, 1.01 px off it stays.
    for (const auto& [offset, lines] : { std::pair { 1.0f, 2 }, { 1.01f, 3 } })
    {
        const auto path = build (Curve().add (10.0f, -50.0f).add (20.0f, -50.0f - offset).add (30.0f, -50.0f),
                                 { 200.0f, 100.0f, 0.0f }, false, true);
        EXPECT_EQ (segmentsOf (path).lines, lines) << offset;
    }
}

TEST (CurvePathBuilder, AClosedCurveRunsDownToItsLanesBottomAtBothEnds)
{
    // The lower lane of a split plot 200 px high: top 100, height 100.
    const auto path = build (Curve().add (10.0f, -30.0f).add (60.0f, -60.0f), { 200.0f, 100.0f, 100.0f }, true);
    const auto s = segmentsOf (path);

    juce::Path::Iterator first (path);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (juce::Point<float> (first.x1, first.y1), juce::Point<float> (10.0f, 200.0f));
    EXPECT_EQ (s.ends.back(), juce::Point<float> (60.0f, 200.0f));
    EXPECT_EQ (path.getBounds().getY(), 130.0f);
}

TEST (CurvePathBuilder, LevelsOutsideTheRangeOrNotFiniteStayInTheLane)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto path = build (Curve().add (10.0f, 50.0f).add (20.0f, -1.0e30f).add (30.0f, std::numeric_limits<float>::quiet_NaN())
                                    .add (40.0f, inf).add (50.0f, -inf).add (60.0f, 3.0e38f),
                             { 200.0f, 100.0f, 100.0f });

    for (const auto& p : segmentsOf (path).ends)
    {
        EXPECT_TRUE (std::isfinite (p.y));
        EXPECT_GE (p.y, 100.0f);
        EXPECT_LE (p.y, 200.0f);
    }

    // An empty level range puts every level at the lane's top.
    FrequencyAxis flat = levelAxis();
    flat.maxDb = flat.minDb;
    CurvePathBuilder builder;
    juce::Path level;
    const Curve c = Curve().add (10.0f, -20.0f).add (20.0f, -70.0f);
    builder.build (level, c.levels, c.positions, flat, { 200.0f, 100.0f, 0.0f }, false, false);
    EXPECT_EQ (level.getBounds().getHeight(), 0.0f);
}

TEST (CurvePathBuilder, CurvedSegmentsStayInTheLaneWhereTheirPointsTouchItsEdges)
{
    // Points far apart (curved segments) leaping between the floor and the top of the lower lane
    // of a split plot: the segments' bulges would reach past both edges.
    Curve leaps;

    for (int i = 1; i <= 12; ++i)
        leaps.add (static_cast<float> (i) * 15.0f, i % 3 == 0 ? 10.0f : -200.0f);

    for (const auto closed : { false, true })
    {
        const auto path = build (leaps, { 200.0f, 100.0f, 100.0f }, closed);
        ASSERT_GT (segmentsOf (path).quadratics, 0);
        EXPECT_GE (path.getBounds().getY(), 100.0f) << closed;
        EXPECT_LE (path.getBounds().getBottom(), 200.0f) << closed;
    }
}

TEST (CurvePathBuilder, TheCurveEndsWithTheShorterOfItsLevelsAndPositionsAndJustPastThePlot)
{
    Curve c;

    for (int i = 1; i <= 100; ++i)
        c.add (static_cast<float> (i) * 4.0f, -50.0f);

    auto shortLevels = c;
    shortLevels.levels.resize (11);
    EXPECT_EQ (build (shortLevels, { 1000.0f, 100.0f, 0.0f }).getBounds().getRight(), 40.0f);

    // Width 100: the first point past it (x 104) ends the curve.
    EXPECT_EQ (build (c, { 100.0f, 100.0f, 0.0f }).getBounds().getRight(), 104.0f);

    // Fewer than three bins draw nothing.
    EXPECT_TRUE (build (Curve().add (10.0f, -50.0f)).isEmpty());
}

// Positions of any size or none at all, as an axis far from the bins gives them, are kept within
// one plot width either side of the plot before any of them is bucketed: the path stays a few
// widths long, and a position that is not a number leaves its bin out.
TEST (CurvePathBuilder, PositionsFarOffThePlotAreClampedNearItAndOnesThatAreNotNumbersLeftOut)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto path = build (Curve().add (-inf, -10.0f).add (-3.0e38f, -20.0f).add (-1.0e9f, -30.0f)
                                    .add (std::numeric_limits<float>::quiet_NaN(), 0.0f).add (50.0f, -40.0f)
                                    .add (1.0e12f, -50.0f).add (inf, -60.0f));
    const auto ends = segmentsOf (path).ends;

    ASSERT_FALSE (ends.empty());
    EXPECT_EQ (path.getBounds().getX(), -200.0f);
    EXPECT_EQ (path.getBounds().getRight(), 400.0f);
    EXPECT_NEAR (path.getBounds().getY(), 10.0f, 0.001f) << "the three bins clamped to the left edge keep their highest";

    for (const auto& p : ends)
        EXPECT_NE (p.y, 0.0f) << "the bin without a position is not drawn";
}
