/*
 * Paints the oscilloscope background: a horizontal amplitude grid for one lane, or for two with
 * split, then a vertical time grid for the visible window with labels under the plot, then
 * amplitude labels on the left. Lane positions come from ScopeGeometry::laneOf and time positions
 * from ScopeGeometry::timeToX. paint() draws the grid, then the clip lines, then the time grid and
 * labels, and last the amplitude labels. It sets the font once for both sets of labels.
 */
#include "ui/views/ScopeBackground.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ScopeGeometry.h"

#include <cmath>

namespace ScopeBackground
{
    namespace
    {
        constexpr juce::uint8 strongAlpha = 0xcc;
        constexpr float labelFontHeight = 12.0f;

        void horizontalLine (juce::Graphics& g, const juce::Rectangle<float>& plot, float y, juce::Colour colour)
        {
            g.setColour (colour);
            // Truncating y snaps the 1 px line to a whole pixel row, so it is not blended across
            // two rows.
            g.fillRect (juce::Rectangle<float> (plot.getX(), std::trunc (y), plot.getWidth(), 1.0f));
        }

        void verticalLine (juce::Graphics& g, const juce::Rectangle<float>& plot, float x, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillRect (juce::Rectangle<float> (std::trunc (x), plot.getY(), 1.0f, plot.getHeight()));
        }

        void laneGrid (juce::Graphics& g, const Layout& layout, ScopeGeometry::Lane lane, bool detailed)
        {
            const auto c = lane.centre, h = lane.halfHeight;
            const auto grid = layout.gridColour;
            // Fine lines use 60% of the grid alpha, capped at 255: a grid alpha of 128 gives 77.
            const auto fine = grid.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (grid.getAlpha() * 0.6f))));

            // The centre line is always drawn at strongAlpha.
            horizontalLine (g, layout.plot, c, grid.withAlpha (strongAlpha));

            if (! detailed)
            {
                horizontalLine (g, layout.plot, c - h, grid);
                horizontalLine (g, layout.plot, c + h, grid);
                return;
            }

            // The detailed grid has lines at each quarter of the half-height; d = 1 gives the same
            // lane edges the simple grid draws.
            for (const float d : { 0.25f, 0.5f, 0.75f, 1.0f })
            {
                horizontalLine (g, layout.plot, c - d * h, grid);
                horizontalLine (g, layout.plot, c + d * h, grid);
            }

            // The eighth positions between the quarter lines use the fainter colour.
            for (const float f : { 0.125f, 0.375f, 0.625f, 0.875f })
            {
                horizontalLine (g, layout.plot, c - f * h, fine);
                horizontalLine (g, layout.plot, c + f * h, fine);
            }
        }

        void amplitudeLabelAt (juce::Graphics& g, const Layout& layout, float v, float y)
        {
            // Each label is right-aligned in a 36 px box that ends 4 px left of the plot,
            // vertically centred on y.
            g.drawText (amplitudeLabel (v, layout.verticalScale),
                        juce::Rectangle<float> (layout.plot.getX() - 40.0f, y - 6.0f, 36.0f, 12.0f),
                        juce::Justification::centredRight, true);
        }

        void amplitudeLabels (juce::Graphics& g, const Layout& layout)
        {
            const auto& plot = layout.plot;

            if (layout.split)
            {
                for (const bool secondary : { false, true })
                {
                    const auto lane = ScopeGeometry::laneOf (secondary, true, plot.getY(), plot.getHeight());
                    amplitudeLabelAt (g, layout, 1.0f, lane.centre - lane.halfHeight);
                    amplitudeLabelAt (g, layout, 0.0f, lane.centre);
                    amplitudeLabelAt (g, layout, -1.0f, lane.centre + lane.halfHeight);
                }
                return;
            }

            // A single lane gets five labels from top to bottom, for 1, 0.5, 0, -0.5 and -1, at
            // quarter heights.
            for (int i = 0; i <= 4; ++i)
                amplitudeLabelAt (g, layout, 1.0f - 0.5f * static_cast<float> (i), plot.getY() + plot.getHeight() * static_cast<float> (i) / 4.0f);
        }

        void timeGridAndLabels (juce::Graphics& g, const Layout& layout)
        {
            const auto& plot = layout.plot;
            // The visible span is windowMs x visibleStart to windowMs x (visibleStart + 1 / zoom):
            // window 80 ms, start 0.25 and zoom 2 give 20 to 60 ms.
            const double startMs = static_cast<double> (layout.windowMs) * layout.visibleStart;
            const double endMs = static_cast<double> (layout.windowMs) * (static_cast<double> (layout.visibleStart) + 1.0 / layout.zoom);
            const double spanMs = endMs - startMs;
            // Majors fall every window / 8 and minors every window / 32, so every fourth minor
            // coincides with a major; the i % 4 test skips those.
            const double major = layout.windowMs / 8.0, minor = layout.windowMs / 32.0;

            // The negated tests stop on a zero, negative or NaN span or minor step.
            if (! (spanMs > 0.0) || ! (minor > 0.0))
                return;

            const auto olive = juce::Colour (ThemePalette::accentOlive);

            for (auto i = static_cast<int> (std::ceil (startMs / minor)); i <= static_cast<int> (std::floor (endMs / minor)); ++i)
                if (i % 4 != 0)
                    verticalLine (g, plot, ScopeGeometry::timeToX (i * minor, startMs, spanMs, plot), olive.withAlpha ((juce::uint8) 0x4c));

            const auto firstMajor = static_cast<int> (std::ceil (startMs / major));
            const auto lastMajor = static_cast<int> (std::floor (endMs / major));

            for (int j = firstMajor; j <= lastMajor; ++j)
                verticalLine (g, plot, ScopeGeometry::timeToX (j * major, startMs, spanMs, plot), olive.withAlpha ((juce::uint8) 0x80));

            g.setColour (olive);

            // Labels go every timeLabelStep majors, counted from the first visible major: zoom 1
            // gives every second major, and zoom 0.5 every fourth.
            for (int j = firstMajor; j <= lastMajor; j += timeLabelStep (layout.zoom))
            {
                const double t = j * major;
                const float x = ScopeGeometry::timeToX (t, startMs, spanMs, plot);
                g.drawText (timeLabel (t), juce::Rectangle<float> (x - 24.0f, plot.getBottom() + 2.0f, 48.0f, 14.0f),
                            juce::Justification::centred, true);
            }
        }
    }

    void paint (juce::Graphics& g, const Layout& layout)
    {
        const auto& plot = layout.plot;

        if (plot.isEmpty())
            return;

        if (layout.split)
        {
            laneGrid (g, layout, ScopeGeometry::laneOf (false, true, plot.getY(), plot.getHeight()), false);
            laneGrid (g, layout, ScopeGeometry::laneOf (true, true, plot.getY(), plot.getHeight()), false);
            horizontalLine (g, plot, plot.getY() + plot.getHeight() / 2.0f, layout.gridColour.withAlpha (strongAlpha));
        }
        else
        {
            laneGrid (g, layout, ScopeGeometry::laneOf (false, false, plot.getY(), plot.getHeight()), true);

            // Because labels show v / verticalScale, full scale 1 sits at verticalScale of the
            // half-height from the centre; these two lines mark it when it falls inside the plot.
            if (layout.verticalScale < 1.0f)
            {
                const auto clip = juce::Colour (ThemePalette::accentOlive).withAlpha ((juce::uint8) 0xbf);
                const float centre = plot.getY() + plot.getHeight() / 2.0f;
                horizontalLine (g, plot, centre - plot.getHeight() / 2.0f * layout.verticalScale, clip);
                horizontalLine (g, plot, centre + plot.getHeight() / 2.0f * layout.verticalScale, clip);
            }
        }

        // The font set here serves both the time and the amplitude labels. The time pass sets its
        // own colours, so the amplitude colour is set afterwards.
        g.setFont (getMonoLightFont (labelFontHeight));
        timeGridAndLabels (g, layout);
        g.setColour (juce::Colour (ThemePalette::accentOlive));
        amplitudeLabels (g, layout);
    }

    juce::String amplitudeLabel (float v, float verticalScale)
    {
        // Zero prints as "0"; other values show v / verticalScale to two decimals, so v = 1 at
        // scale 0.5 reads "2.00".
        return v == 0.0f ? juce::String ("0") : juce::String (v / verticalScale, 2);
    }

    juce::String timeLabel (double ms)
    {
        // 1000 ms or more shows as seconds with one decimal (1500 gives "1.5s"); below that,
        // truncated milliseconds (12.7 gives "12ms").
        if (ms >= 1000.0)
            return juce::String (ms / 1000.0, 1) + "s";

        return juce::String (static_cast<int> (ms)) + "ms";
    }

    int timeLabelStep (float zoom) noexcept
    {
        // About 2 / zoom majors per label, never less than 1: zoom 0.5 gives 4, and zoom 4 or more
        // gives 1.
        return juce::jmax (1, juce::roundToInt (2.0f / zoom));
    }
}
