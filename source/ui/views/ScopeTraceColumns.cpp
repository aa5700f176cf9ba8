/*
 * Draws the traces into an image one pixel column at a time, so that only the columns whose frames
 * changed are redrawn. render maps a frame range to columns with columnsOf and clears those
 * columns. For each trace in the scene's order it then builds a min/max envelope per column and
 * draws it either as one filled outline or as hue-coloured bars. clearFrom wipes the columns from
 * a frame rightward; shade and hueShade turn brightness into colour and alpha.
 */
#include "ui/views/ScopeTraceColumns.h"

#include <algorithm>
#include <cmath>

namespace ScopeTraceColumns
{
    namespace
    {
        float framesPerColumn (const ScopeGeometry::VisibleFrames& visible, int imageWidth) noexcept
        {
            // Fractional: 1000 visible frames over 400 pixels give 2.5.
            return static_cast<float> (visible.count()) / static_cast<float> (imageWidth);
        }

        /** The top and bottom of one column's min/max envelope in the trace's lane. */
        struct Column
        {
            int x;
            float top, bottom;
            int middleFrame;
        };

        /** Every column of the range that has frames, with its envelope. */
        std::vector<Column> columnsOfTrace (const Trace& trace, const Scene& scene, juce::Range<int> columns,
                                            int last, bool limitToLast, float imageHeight, float perColumn)
        {
            const auto& samples = *trace.samples;
            const auto lane = ScopeGeometry::laneOf (trace.secondary, scene.split, 0.0f, imageHeight);
            std::vector<Column> result;
            result.reserve (static_cast<size_t> (columns.getLength()));

            for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            {
                // At 2.5 frames per column, column 3 covers offsets 7 .. 9 (from 7.5 truncated, up
                // to 10).
                const int from = scene.visible.start + static_cast<int> (perColumn * static_cast<float> (x));
                int to = juce::jmin (scene.visible.start + static_cast<int> (perColumn * static_cast<float> (x + 1)), scene.visible.end);

                // The plain outline stops where new data ends; spectral bars take the whole
                // column.
                if (limitToLast)
                    to = juce::jmin (to, last);

                // Empty or out-of-range columns are skipped, so the x values may have gaps.
                if (from >= to || from < 0 || static_cast<int> (samples.size()) < to)
                    continue;

                const auto [low, high] = std::minmax_element (samples.begin() + from, samples.begin() + to);
                const float yHigh = ScopeGeometry::sampleToY (*high, lane, scene.verticalScale);
                const float yLow = ScopeGeometry::sampleToY (*low, lane, scene.verticalScale);
                // Larger values have smaller y, so the pair is reordered to make top the smaller
                // y.
                result.push_back ({ x, juce::jmin (yHigh, yLow), juce::jmax (yHigh, yLow), (from + to) / 2 });
            }

            return result;
        }

        void drawPlain (juce::Graphics& g, const Trace& trace, const Scene& scene, std::vector<Column>& columns)
        {
            if (columns.empty())
                return;

            juce::Path path;
            path.preallocateSpace (static_cast<int> (columns.size()) * 6 + 8);

            // A flat column gets one pixel of height so the outline still encloses area.
            for (auto& c : columns)
                c.bottom = juce::jmax (c.bottom, c.top + 1.0f);

            // Left to right along the tops, then back along the bottoms, making one polygon that
            // joins across any skipped columns.
            path.startNewSubPath (static_cast<float> (columns.front().x), columns.front().top);

            for (size_t i = 1; i < columns.size(); ++i)
                path.lineTo (static_cast<float> (columns[i].x), columns[i].top);

            for (auto c = columns.rbegin(); c != columns.rend(); ++c)
                path.lineTo (static_cast<float> (c->x), c->bottom);

            path.closeSubPath();

            g.setColour (shade (trace.colour, trace.alphaFactor, scene.brightness));
            g.fillPath (path);
            g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        void drawSpectral (juce::Graphics& g, const Trace& trace, const Scene& scene, const std::vector<Column>& columns)
        {
            const auto& hues = *trace.hues;

            if (hues.empty())
                return;

            const Column* previous = nullptr;

            for (const auto& c : columns)
            {
                // Each bar reaches to the previous column's envelope so steep edges stay joined:
                // previous 10 .. 12 and current 30 .. 32 draw 12 .. 32.
                const float barTop = previous != nullptr ? juce::jmin (c.top, previous->bottom) : c.top;
                const float barBottom = previous != nullptr ? juce::jmax (c.bottom, previous->top) : c.bottom;
                const float hue = hues[static_cast<size_t> (juce::jmin (c.middleFrame, static_cast<int> (hues.size()) - 1))];

                g.setColour (hueShade (hue, trace.alphaFactor, scene.brightness));
                g.fillRect (juce::Rectangle<float> (static_cast<float> (c.x), barTop, 2.0f, juce::jmax (2.0f, barBottom - barTop)));
                previous = &c;
            }
        }

        juce::uint8 alphaOf (float alphaFactor, float brightness) noexcept
        {
            const float alpha = juce::jmin (alphaFactor * brightness, 1.0f);
            // Factor 0.5 at brightness 0.8 gives 0.4, that is 102 of 255; 0 or below gives full
            // transparency.
            return alpha > 0.0f ? static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0f)) : 0;
        }
    }

    juce::Range<int> columnsOf (int first, int last, const ScopeGeometry::VisibleFrames& visible, int imageWidth) noexcept
    {
        if (first >= last || imageWidth <= 0 || visible.count() <= 1)
            return {};

        const float perColumn = framesPerColumn (visible, imageWidth);

        if (! (perColumn > 0.0f))
            return {};

        // c0 truncates and c1 rounds up, so partly touched columns count: frames 5 .. 11 at 2.5
        // per column give columns 2 to 4.
        const int c0 = juce::jlimit (0, imageWidth, static_cast<int> (static_cast<float> (first - visible.start) / perColumn));
        const int c1 = juce::jlimit (0, imageWidth, static_cast<int> (std::ceil (static_cast<float> (last - visible.start) / perColumn)));
        return c0 < c1 ? juce::Range<int> (c0, c1) : juce::Range<int>();
    }

    void render (juce::Image& image, const Scene& scene, int first, int last)
    {
        if (! image.isValid() || scene.windowFrames <= 0)
            return;

        const auto columns = columnsOf (first, last, scene.visible, image.getWidth());

        if (columns.isEmpty())
            return;

        const int height = image.getHeight();
        const juce::Rectangle<int> area (columns.getStart(), 0, columns.getLength(), height);
        image.clear (area);

        // Strokes and bars reach half a pixel past their columns: keep the neighbours as they are.
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        const float perColumn = framesPerColumn (scene.visible, image.getWidth());
        // Chosen once for every trace, from whether the primary trace has hues.
        const bool spectral = scene.spectral && scene.primary.hues != nullptr && ! scene.primary.hues->empty();

        for (const int id : scene.order)
        {
            // Id 1 is the primary and id 2 the secondary; other ids are skipped, and a later trace
            // paints over an earlier one.
            const Trace* trace = id == 1 ? &scene.primary : id == 2 ? &scene.secondary : nullptr;

            if (trace == nullptr || ! trace->visible || trace->samples == nullptr)
                continue;

            auto traceColumns = columnsOfTrace (*trace, scene, columns, last, ! spectral, static_cast<float> (height), perColumn);

            if (spectral)
                drawSpectral (g, *trace, scene, traceColumns);
            else
                drawPlain (g, *trace, scene, traceColumns);
        }
    }

    void clearFrom (juce::Image& image, int frame, const ScopeGeometry::VisibleFrames& visible)
    {
        const int width = image.isValid() ? image.getWidth() : 0;

        if (width <= 0 || visible.count() < 2)
            return;

        // A frame before the visible start clears from column 0.
        const int column = juce::jmax (0, static_cast<int> (static_cast<float> (frame - visible.start)
                                                            / (static_cast<float> (visible.count()) / static_cast<float> (width))));

        if (column < width)
            image.clear ({ column, 0, width - column, image.getHeight() });
    }

    juce::Colour shade (juce::Colour colour, float alphaFactor, float brightness) noexcept
    {
        // Brightness above 1 raises the colour's brightness, capped at 1; below 1 only the alpha
        // drops.
        const float lift = juce::jmax (brightness, 1.0f);
        return colour.withBrightness (juce::jmin (colour.getBrightness() * lift, 1.0f))
                     .withAlpha (alphaOf (alphaFactor, brightness));
    }

    juce::Colour hueShade (float hue, float alphaFactor, float brightness) noexcept
    {
        const float value = juce::jmin (0.95f * juce::jmax (brightness, 1.0f), 1.0f);
        return juce::Colour::fromHSV (hue, 0.85f, value, 1.0f).withAlpha (alphaOf (alphaFactor, brightness));
    }
}
