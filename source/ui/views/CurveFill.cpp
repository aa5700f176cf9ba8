#include "ui/views/CurveFill.h"

#include "ui/views/ColourRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    /** Blends the share of the colour that a pixel's coverage asks for: none at or below 0,
        all at or above 1.
    */
    template <typename Pixel>
    void blendShare (Pixel& pixel, juce::PixelARGB colour, float coverage) noexcept
    {
        colour.multiplyAlpha (static_cast<int> (juce::jlimit (0.0f, 1.0f, coverage) * 255.0f));
        pixel.blend (colour);
    }
}

void CurveFill::traceTops (const Target& target, const juce::Path& curve)
{
    area = target.lane.getIntersection (target.image.getBounds());
    columnTops.assign (static_cast<size_t> (std::max (area.getWidth(), 0)), std::numeric_limits<float>::infinity());

    const auto toDevice = juce::AffineTransform::translation (target.plot.getX(), target.plot.getY()).scaled (target.scale);

    for (juce::PathFlatteningIterator segment (curve, toDevice, 0.2f); segment.next();)
    {
        auto x1 = segment.x1, y1 = segment.y1, x2 = segment.x2, y2 = segment.y2;

        if (x2 < x1)
        {
            std::swap (x1, x2);
            std::swap (y1, y2);
        }

        if (! (x2 - x1 >= 1.0e-6f))
            continue; // the closing sides (the columns of the curve carry the area), and x that is not a number

        // The columns are found within the lane before any conversion to int, and a top is kept
        // within the lane's rows (a top that is not a number leaves its column as it is).
        const auto left = static_cast<float> (area.getX()), right = static_cast<float> (area.getRight() - 1);
        const auto first = static_cast<int> (juce::jlimit (left, right + 1.0f, std::ceil (x1 - 0.5f)));
        const auto last = static_cast<int> (juce::jlimit (left - 1.0f, right, std::floor (x2 - 0.5f)));
        const auto slope = (y2 - y1) / (x2 - x1);
        const auto highest = static_cast<float> (area.getY()), lowest = static_cast<float> (area.getBottom());

        for (int column = first; column <= last; ++column)
        {
            auto& top = columnTops[static_cast<size_t> (column - area.getX())];
            top = std::min (top, juce::jlimit (highest, lowest, y1 + (static_cast<float> (column) + 0.5f - x1) * slope));
        }
    }
}

void CurveFill::gatherRuns (int row, int width)
{
    runs.clear();
    const auto numBlocks = static_cast<int> (blockRows.size());

    for (int block = 0; block < numBlocks; ++block)
    {
        if (row < blockRows[static_cast<size_t> (block)].second)
            continue;

        const auto start = block * blockWidth;

        while (block + 1 < numBlocks && row >= blockRows[static_cast<size_t> (block + 1)].second)
            ++block;

        runs.emplace_back (start, std::min ((block + 1) * blockWidth, width) - start);
    }
}

template <typename Pixel>
void CurveFill::fillColumns (const Target& target)
{
    const auto bottom = area.getBottom();

    if (area.isEmpty())
        return;

    // Rows above the curve's highest point hold nothing to fill.
    const auto highest = std::min_element (columnTops.begin(), columnTops.end());

    if (highest == columnTops.end() || ! std::isfinite (*highest))
        return;

    const auto firstRow = juce::jlimit (area.getY(), bottom, static_cast<int> (std::floor (*highest)));

    if (firstRow >= bottom)
        return;

    const juce::Image::BitmapData pixels (target.image, area.getX(), firstRow, area.getWidth(), bottom - firstRow,
                                          juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == static_cast<int> (sizeof (Pixel)));

    // Columns go in blocks: a block's rows above its highest top are skipped, rows below its
    // lowest top are covered whole, and only the rows between are filled pixel by pixel.
    const auto* const tops = columnTops.data();
    const auto numBlocks = (pixels.width + blockWidth - 1) / blockWidth;
    blockRows.resize (static_cast<size_t> (numBlocks));

    for (int block = 0; block < numBlocks; ++block)
    {
        const auto start = block * blockWidth;
        const auto [highestTop, lowestTop] = std::minmax_element (tops + start, tops + std::min (start + blockWidth, pixels.width));
        const auto rowOf = [&] (float y) { return std::isfinite (y) ? static_cast<int> (y) - firstRow : pixels.height; };
        const auto firstTouched = juce::jlimit (0, pixels.height, rowOf (std::floor (*highestTop)));
        blockRows[static_cast<size_t> (block)] = { firstTouched, juce::jlimit (firstTouched, pixels.height, rowOf (std::ceil (*lowestTop))) };
    }

    // Rows a block covers whole join their neighbours' into runs of one colour. The runs change
    // only at the rows where a block turns whole, so they are gathered once for each of those.
    wholeFrom.clear();

    for (const auto& rows : blockRows)
        wholeFrom.push_back (rows.second);

    std::sort (wholeFrom.begin(), wholeFrom.end());
    wholeFrom.erase (std::unique (wholeFrom.begin(), wholeFrom.end()), wholeFrom.end());

    for (size_t step = 0; step < wholeFrom.size() && wholeFrom[step] < pixels.height; ++step)
    {
        const auto from = wholeFrom[step];
        const auto to = step + 1 < wholeFrom.size() ? wholeFrom[step + 1] : pixels.height;
        gatherRuns (from, pixels.width);

        for (int row = from; row < to; ++row)
        {
            auto* const line = reinterpret_cast<Pixel*> (pixels.getLinePointer (row));
            const auto source = rowPixels[static_cast<size_t> (firstRow - area.getY() + row)];

            for (const auto& [start, length] : runs)
                ColourRun::blend (line + start, length, source);
        }
    }

    // The rows between go column by column, from the pixel the curve crosses down.
    for (int column = 0; column < pixels.width; ++column)
    {
        const auto [firstTouched, firstWhole] = blockRows[static_cast<size_t> (column / blockWidth)];
        const auto top = tops[column];
        const auto crossed = std::isfinite (top) ? static_cast<int> (std::floor (top)) - firstRow : firstWhole;

        for (int row = std::max (firstTouched, crossed); row < firstWhole; ++row)
            blendShare (*reinterpret_cast<Pixel*> (pixels.getPixelPointer (column, row)),
                        rowPixels[static_cast<size_t> (firstRow - area.getY() + row)],
                        static_cast<float> (firstRow + row + 1) - top);
    }
}

void CurveFill::fillSolid (const Target& target, const juce::Path& curve, juce::Colour colour)
{
    traceTops (target, curve);
    rowPixels.assign (static_cast<size_t> (std::max (area.getHeight(), 0)), colour.getPixelARGB());

    if (target.image.getFormat() == juce::Image::RGB)
        fillColumns<juce::PixelRGB> (target);
    else
        fillColumns<juce::PixelARGB> (target);
}

void CurveFill::fillRamp (const Target& target, const juce::Path& curve, juce::Colour topColour)
{
    traceTops (target, curve);
    rowPixels.resize (static_cast<size_t> (std::max (area.getHeight(), 0)));

    // The same ramp as a vertical gradient from the plot's top edge to its bottom edge.
    const auto top = target.plot.getY() * target.scale;
    const auto height = std::max (target.plot.getHeight() * target.scale, 1.0f);

    for (size_t row = 0; row < rowPixels.size(); ++row)
    {
        const auto proportion = juce::jlimit (0.0f, 1.0f, (static_cast<float> (area.getY()) + static_cast<float> (row) + 0.5f - top) / height);
        rowPixels[row] = topColour.withMultipliedAlpha (1.0f - proportion).getPixelARGB();
    }

    if (target.image.getFormat() == juce::Image::RGB)
        fillColumns<juce::PixelRGB> (target);
    else
        fillColumns<juce::PixelARGB> (target);
}
