/*
 * Paints the spectrum's static backdrop in a fixed order: background, the optional band strip
 * above the plot, minor and labelled frequency lines, level lines (once, or once per lane when the
 * spectrum is split), the piano strip under the plot and a border. Every helper reads its
 * geometry, axis and colours from one Snapshot. Frequencies become x through the axis's position
 * within the plot width plus the plot's left edge, so the grid lines up with anything else drawn
 * on the same axis and plot. Lines are one-pixel filled rectangles at truncated coordinates, which
 * keeps each line on whole-number positions.
 */
#include "ui/views/SpectrumGrid.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/AxisLabels.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/PianoStrip.h"

#include <cmath>

namespace SpectrumGrid
{
namespace
{
    juce::Colour withAlphaTimes (juce::Colour colour, float factor) noexcept
    {
        // The scaled alpha is rounded and capped at 255, so a factor above 1 saturates instead of
        // wrapping the uint8; an alpha of 200 times 0.72 gives 144.
        return colour.withAlpha (static_cast<juce::uint8> (std::min (juce::roundToInt (colour.getAlpha() * factor), 255)));
    }

    // Truncates toward zero through int, so 12.9 gives 12 and -0.5 gives 0.
    float truncated (float value) noexcept
    {
        return static_cast<float> (static_cast<int> (value));
    }

    // positionForFrequency gives an offset within the plot width; adding the plot's x puts it in
    // component coordinates.
    float xOf (float frequencyHz, const Snapshot& s) noexcept
    {
        return s.axis.positionForFrequency (frequencyHz, s.plot.getWidth()) + s.plot.getX();
    }

    // Both ends are inclusive, so lines at exactly the axis limits are still drawn.
    bool inRange (float frequencyHz, const FrequencyAxis& axis) noexcept
    {
        return frequencyHz >= axis.minHz && frequencyHz <= axis.maxHz;
    }

    // A plot of zero or negative height draws nothing.
    void verticalLine (juce::Graphics& g, float x, const Snapshot& s)
    {
        if (s.plot.getHeight() > 0.0f)
            g.fillRect (juce::Rectangle<float> (truncated (x), s.plot.getY(), 1.0f, s.plot.getHeight()));
    }

    void horizontalLine (juce::Graphics& g, float y, const Snapshot& s)
    {
        if (s.plot.getWidth() > 0.0f)
            g.fillRect (juce::Rectangle<float> (s.plot.getX(), truncated (y), s.plot.getWidth(), 1.0f));
    }

    // The tick spans the band strip only, from y 3 to 19.
    void bandTick (juce::Graphics& g, float x)
    {
        g.fillRect (juce::Rectangle<float> (truncated (x), bandStripTop, 1.0f, bandStripHeight));
    }

    // Each band is clipped to the axis range first; a band wholly outside it gives lo >= hi and is
    // skipped. The name is centred between the clipped edges. The auditioned band gets blue ticks
    // at both edges, except where an edge is the axis limit, where it would sit on the plot
    // border.
    void drawBandStrip (juce::Graphics& g, const Snapshot& s)
    {
        g.setFont (getMonoBoldFont (12.0f));

        for (size_t i = 0; i < frequencyBands.size(); ++i)
        {
            const auto& band = frequencyBands[i];
            const auto lo = std::max (s.axis.minHz, band.lowHz);
            const auto hi = std::min (s.axis.maxHz, band.highHz);

            if (lo >= hi)
                continue;

            const auto x1 = xOf (lo, s), x2 = xOf (hi, s);
            // An auditionBand of -1 matches no band.
            const bool auditioned = static_cast<int> (i) == s.auditionBand;

            if (auditioned)
            {
                g.setColour (juce::Colour (ThemePalette::controlBlue));

                if (lo > s.axis.minHz)
                    bandTick (g, x1);

                if (hi < s.axis.maxHz)
                    bandTick (g, x2);
            }

            g.setColour (s.bandLabel);
            g.drawText (band.name, static_cast<int> (x1), static_cast<int> (bandStripTop), static_cast<int> (x2 - x1),
                        static_cast<int> (bandStripHeight), juce::Justification::centred, false);

            // Non-auditioned bands get a grid tick at their upper edge only, and only when that
            // edge lies strictly inside the axis range.
            if (! auditioned && s.axis.minHz < band.highHz && band.highHz < s.axis.maxHz)
            {
                g.setColour (s.grid);
                bandTick (g, xOf (band.highHz, s));
            }
        }

        g.setColour (s.grid);

        // Closes the strip with a line at y 19, just under it.
        if (s.plot.getWidth() > 0.0f)
            g.fillRect (juce::Rectangle<float> (s.plot.getX(), bandStripTop + bandStripHeight, s.plot.getWidth(), 1.0f));
    }

    // Calls visit for the minor frequencies: every 250 Hz up to 20 kHz on a linear axis; otherwise
    // 10 to 90 by 10, 100 to 900 by 100, then 1 kHz to 20 kHz by 500 Hz. Frequencies outside the
    // axis range are filtered by the caller.
    template <typename Visit>
    void forEachMinorFrequency (const FrequencyAxis& axis, Visit&& visit)
    {
        if (axis.scale == FrequencyAxis::linear)
        {
            for (int f = 250; f <= 20000; f += 250)
                visit (static_cast<float> (f));

            return;
        }

        for (int f = 10; f < 100; f += 10)
            visit (static_cast<float> (f));

        for (int f = 100; f < 1000; f += 100)
            visit (static_cast<float> (f));

        for (int f = 1000; f <= 20000; f += 500)
            visit (static_cast<float> (f));
    }

    template <size_t N>
    void drawFrequencyLabels (juce::Graphics& g, const Snapshot& s, const std::array<AxisLabels::Label, N>& labels)
    {
        const auto pianoHeight = s.pianoKeyboard ? PianoStrip::height : 0.0f;
        // Labels sit 6 px below the plot, and below the piano strip when it is shown.
        const auto labelTop = static_cast<int> (truncated (s.plot.getBottom()) + pianoHeight + 6.0f);

        for (const auto& label : labels)
        {
            // Each labelled frequency in range also gets a full-height grid line, drawn after the
            // minor lines so it lies over them; its text is 30 px wide and centred on the line.
            if (! inRange (label.value, s.axis))
                continue;

            const auto x = xOf (label.value, s);
            g.setColour (s.grid);
            verticalLine (g, x, s);
            g.setColour (juce::Colour (ThemePalette::accentOlive));
            g.drawText (label.text, static_cast<int> (x) - 15, labelTop, 30, 16, juce::Justification::centredTop, true);
        }
    }

    void drawFrequencyGrid (juce::Graphics& g, const Snapshot& s)
    {
        g.setColour (minorFrequencyLineColour (s.grid));
        forEachMinorFrequency (s.axis, [&] (float f)
        {
            if (inRange (f, s.axis))
                verticalLine (g, xOf (f, s), s);
        });

        g.setFont (getMonoLightFont (12.0f));

        if (s.axis.scale == FrequencyAxis::linear)
            drawFrequencyLabels (g, s, AxisLabels::linearFrequencies);
        else
            drawFrequencyLabels (g, s, AxisLabels::logarithmicFrequencies);
    }

    // Minor level lines fall every 10 dB from -125 to 5, and labelled lines follow them, each kept
    // only inside the axis's dB range. The label texts are 26 px wide and right-aligned at x 6,
    // within the 40 px left margin, and centred on their line.
    void drawLevelLines (juce::Graphics& g, const Snapshot& s, float laneTop, float laneHeight)
    {
        const auto inLevelRange = [&] (float db) { return db >= s.axis.minDb && db <= s.axis.maxDb; };

        g.setColour (minorLevelLineColour (s.grid));

        for (int v = -125; v <= 5; v += 10)
            if (inLevelRange (static_cast<float> (v)))
                horizontalLine (g, s.axis.positionForLevel (static_cast<float> (v), laneTop, laneHeight), s);

        for (const auto& label : AxisLabels::levels)
        {
            if (! inLevelRange (label.value))
                continue;

            const auto y = s.axis.positionForLevel (label.value, laneTop, laneHeight);
            g.setColour (s.grid);
            horizontalLine (g, y, s);
            g.setColour (juce::Colour (ThemePalette::accentOlive));
            g.drawText (label.text, 6, static_cast<int> (y) - 7, 26, 14, juce::Justification::centredRight, true);
        }
    }

    void drawLevelGrid (juce::Graphics& g, const Snapshot& s)
    {
        g.setFont (getMonoLightFont (12.0f));

        // Unsplit, one set of level lines spans the whole plot.
        if (! s.splitSpectrum)
        {
            drawLevelLines (g, s, s.plot.getY(), s.plot.getHeight());
            return;
        }

        // Split, each half-height lane gets its own complete set of level lines, and a grid line
        // divides the two lanes.
        const auto laneHeight = s.plot.getHeight() / 2.0f;
        drawLevelLines (g, s, s.plot.getY(), laneHeight);
        drawLevelLines (g, s, s.plot.getY() + laneHeight, laneHeight);
        g.setColour (s.grid);
        horizontalLine (g, s.plot.getY() + laneHeight, s);
    }
}

// For an 800 x 400 view without the piano this gives x 40, y 24, width 800 - 40 - 22 = 738 and
// height 400 - 24 - 26 = 350. Small views give a negative width or height; the line helpers test
// the extent they draw along before filling.
juce::Rectangle<float> plotFor (int width, int height, bool pianoKeyboard) noexcept
{
    const auto pianoHeight = pianoKeyboard ? PianoStrip::height : 0.0f;
    return { leftMargin, topMargin, static_cast<float> (width) - leftMargin - rightMargin,
             static_cast<float> (height) - pianoHeight - topMargin - bottomMargin };
}

// Minor lines are the grid colour at reduced opacity, so the labelled lines stand out against
// them.
juce::Colour minorFrequencyLineColour (juce::Colour grid) noexcept
{
    return withAlphaTimes (grid, 0.72f);
}

juce::Colour minorLevelLineColour (juce::Colour grid) noexcept
{
    return withAlphaTimes (grid, 0.45f);
}

void draw (juce::Graphics& g, const Snapshot& s)
{
    // The fill comes first so the picture is opaque and each later layer is drawn over it.
    g.fillAll (s.background);

    if (s.bandHints)
        drawBandStrip (g, s);

    drawFrequencyGrid (g, s);
    drawLevelGrid (g, s);

    if (s.pianoKeyboard)
        PianoStrip::draw (g, { s.plot.getX(), s.plot.getBottom(), s.plot.getWidth(), PianoStrip::height }, s.axis);

    g.setColour (juce::Colour (ThemePalette::gridLine));
    // The border is offset half a pixel outward and one pixel larger than the plot, with its size
    // clamped at 0, so it frames the plot's outer pixels and is drawn last, over the ends of the
    // lines.
    g.drawRect (juce::Rectangle<float> (s.plot.getX() - 0.5f, s.plot.getY() - 0.5f, std::max (s.plot.getWidth() + 1.0f, 0.0f),
                                        std::max (s.plot.getHeight() + 1.0f, 0.0f)), 1.0f);
}

} // namespace SpectrumGrid
