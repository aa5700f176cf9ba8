#include "ui/views/CurvePathBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
    float distanceToLine (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b) noexcept
    {
        const auto ab = b - a;
        const auto lengthSquared = ab.x * ab.x + ab.y * ab.y;

        if (lengthSquared < 0.000001f)
            return p.getDistanceFrom (a);

        const auto ap = p - a;
        return std::abs (ab.x * ap.y - ab.y * ap.x) / std::sqrt (lengthSquared);
    }

    /** A bin's x within one plot width either side of the plot: far enough out that the part of
        the curve inside the plot keeps its course, near enough that a bucket key is an int and a
        dashed stroke has a bounded length. An x that is not a number is left out (false).
    */
    bool placedNearPlot (float& x, float plotWidth) noexcept
    {
        if (std::isnan (x))
            return false;

        const auto width = std::max (plotWidth, 0.0f);
        x = juce::jlimit (-width, 2.0f * width, x);
        return true;
    }
}

int CurvePathBuilder::bucketWidth (float plotWidth) noexcept
{
    return juce::jmax (1, juce::roundToInt (plotWidth / 512.0f));
}

void CurvePathBuilder::build (juce::Path& out, const std::vector<float>& curveDb, const std::vector<float>& binPositions,
                              const FrequencyAxis& axis, Lane lane, bool closed, bool simplify)
{
    out.clear();

    if (binPositions.size() < 3 || curveDb.size() < 3)
        return;

    gatherPoints (curveDb, binPositions, axis, lane);

    if (points.empty())
        return;

    const auto bottom = lane.top + lane.height;
    const auto first = points.front();
    out.preallocateSpace (static_cast<int> (points.size()) * 5 + 16);
    out.startNewSubPath (first.x, closed ? bottom : first.y);
    out.lineTo (first);

    if (simplify)
        addSimplified (out);
    else
        addSmoothed (out, lane);

    if (closed)
    {
        out.lineTo (points.back().x, bottom);
        out.closeSubPath();
    }
}

void CurvePathBuilder::gatherPoints (const std::vector<float>& curveDb, const std::vector<float>& binPositions,
                                     const FrequencyAxis& axis, Lane lane)
{
    points.clear();

    const auto numBins = std::min (curveDb.size(), binPositions.size());
    const auto bucket = bucketWidth (lane.width);
    const auto range = axis.maxDb - axis.minDb;
    const auto bottom = lane.top + lane.height;
    int previousKey = 0;

    for (size_t i = 1; i < numBins; ++i)
    {
        auto x = binPositions[i];

        if (! placedNearPlot (x, lane.width))
            continue;

        const auto level = curveDb[i];
        auto y = bottom;

        if (std::isfinite (level))
        {
            const auto proportion = range != 0.0f ? (level - axis.minDb) / range : 1.0f;
            y = juce::jlimit (lane.top, bottom, (1.0f - proportion) * lane.height + lane.top);

            if (! std::isfinite (y))
                y = bottom;
        }

        const auto key = static_cast<int> (x) / bucket;

        if (! points.empty() && key == previousKey)
        {
            if (y < points.back().y)
                points.back() = { x, y };

            continue;
        }

        // Everything right of the first point past the plot is clipped away anyway.
        if (! points.empty() && points.back().x > lane.width)
            break;

        points.emplace_back (x, y);
        previousKey = key;
    }
}

void CurvePathBuilder::addSimplified (juce::Path& out)
{
    const auto last = points.size() - 1;
    keep.assign (points.size(), false);
    keep[0] = true;
    keep[last] = true;

    ranges.clear();
    ranges.emplace_back (0, last);

    while (! ranges.empty())
    {
        const auto [a, b] = ranges.back();
        ranges.pop_back();

        if (b <= a + 1)
            continue;

        size_t farthest = a + 1;
        float maxDistance = -1.0f;

        for (auto i = a + 1; i < b; ++i)
        {
            if (const auto d = distanceToLine (points[i], points[a], points[b]); d > maxDistance)
            {
                maxDistance = d;
                farthest = i;
            }
        }

        if (maxDistance > simplifyTolerance)
        {
            keep[farthest] = true;
            ranges.emplace_back (a, farthest);
            ranges.emplace_back (farthest, b);
        }
    }

    for (size_t i = 1; i <= last; ++i)
        if (keep[i])
            out.lineTo (points[i]);
}

void CurvePathBuilder::addSmoothed (juce::Path& out, Lane lane) const
{
    const auto count = points.size();

    for (size_t i = 0; i + 1 < count; ++i)
    {
        const auto p1 = points[i];
        const auto p2 = points[i + 1];

        if (p2.x - p1.x < smoothingDistance)
        {
            out.lineTo (p2);
            continue;
        }

        // The Catmull-Rom tangents at both ends, met by one quadratic control point.
        const auto p0 = points[i > 0 ? i - 1 : 0];
        const auto p3 = points[std::min (i + 2, count - 1)];
        const auto c1 = p1 + (p2 - p0) / 6.0f;
        const auto c2 = p2 - (p3 - p1) / 6.0f;
        const auto control = (c1 * 3.0f + c2 * 3.0f - p1 - p2) / 4.0f;

        // A segment stays within the hull of its ends and control point: inside the lane when all are.
        out.quadraticTo (control.x, juce::jlimit (lane.top, lane.top + lane.height, control.y), p2.x, p2.y);
    }
}
