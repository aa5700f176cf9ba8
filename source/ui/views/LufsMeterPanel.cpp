/*
 * Shows loudness readings from an ILufsSource as a vertical bar on a -15 .. +2 scale, a column of
 * readouts and clickable max trackers. Each processNewSamples call polls the source into readings
 * and sets needsRepaint only when a value differs. resized fills layout, which getTube, barY,
 * readoutText and the paint routines all read. The scale, tube, readout frames and labels go
 * through background.draw. Levels, values and tracker frames are painted over them each time.
 * Clicking a tracker selects it, and a line in the bar then marks its value.
 */
#include "ui/views/LufsMeterPanel.h"

#include "ui/kit/HintManager.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/LoudnessReadout.h"
#include "ui/views/ValuePairText.h"

namespace
{
    constexpr int panelMargin = 6;
    constexpr int barWidth = 48;
    constexpr int columnGap = 6;
    constexpr int resetSize = 18;
    // 232 holds the readout boxes exactly: two of 50, a 12 px gap and three of 40 (50 + 50 + 12 +
    // 120).
    constexpr int readoutBlockHeight = 232;
    // 126 fits three trackers of height 40 at a pitch of 43 (43 · 2 + 40).
    constexpr int trackerBlockHeight = 126;
    constexpr int trackerHeight = 40;
    constexpr int trackerPitch = 43;

    // The bar's scale runs from +2 down to -15; barY pins readings outside it to the ends.
    constexpr float scaleTop = 2.0f;
    constexpr float scaleBottom = -15.0f;

    /** The fonts and spacing of one kind of readout. */
    struct ReadoutStyle
    {
        float labelHeight, valueHeight, unitHeight;
        int gap;
    };

    constexpr ReadoutStyle largeReadout { 14.0f, 24.0f, 12.0f, 6 };
    constexpr ReadoutStyle smallReadout { 11.0f, 18.0f, 11.0f, 4 };

    /** Cuts the next box of at most the given height off the top of what is left. */
    juce::Rectangle<int> takeTop (juce::Rectangle<int>& rest, int height)
    {
        // Never cuts more than remains, so on a short panel the later boxes come out empty instead
        // of running past the block.
        return rest.removeFromTop (juce::jmin (rest.getHeight(), height));
    }
}

//==============================================================================
LufsMeterPanel::ResetButton::ResetButton() : juce::Button ("LufsReset")
{
    // The icon is parsed once here and only scaled at paint time.
    icon = juce::Drawable::parseSVGPath ("M12 5V1L7 6l5 5V7c3.31 0 6 2.69 6 6s-2.69 6-6 6-6-2.69-6-6H4"
                                         "c0 4.42 3.58 8 8 8s8-3.58 8-8-3.58-8-8-8z");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip ("Reset integrated LUFS, max trackers and histogram");
}

void LufsMeterPanel::ResetButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Inset by one pixel on each side, with width and height kept at 0 or more; a button 2 px or
    // smaller draws nothing.
    const auto area = juce::Rectangle<float> (1.0f, 1.0f, static_cast<float> (juce::jmax (0, getWidth() - 2)),
                                              static_cast<float> (juce::jmax (0, getHeight() - 2)));
    if (area.isEmpty())
        return;

    // Pressed shows the text colour, hovered the secondary colour, anything else the muted one.
    g.setColour (juce::Colour (down ? ThemePalette::text
                                     : highlighted ? ThemePalette::textSecondary : ThemePalette::textMuted));
    // The transform keeps the icon's proportions and fits it within area.
    g.fillPath (icon, icon.getTransformToScaleToFit (area, true));
}

//==============================================================================
LufsMeterPanel::LufsMeterPanel (ILufsSource& lufsSource)
    : AudioVisualizerBase (queueCapacity, historyLength),
      source (lufsSource)
{
    // The button only asks the source; the panel shows the cleared values once processNewSamples
    // reads them.
    resetButton.onClick = [this] { source.requestLufsReset(); };
    addAndMakeVisible (resetButton);
}

LufsMeterPanel::~LufsMeterPanel()
{
    // The timer is stopped before the members are destroyed, and the hint token pushed by
    // mouseEnter is released as in mouseExit.
    stopTimer();
    hintToken.release();
}

LufsMeterPanel::TrackerValue LufsMeterPanel::formatTrackerValue (int index) const
{
    // Indices 0 .. 2 are the momentary, short-term and peak maxima. Any other index, including -1
    // for no selection, gives an undefined value of -100 in the muted colour.
    switch (index)
    {
        case 0:  return { LoudnessReadout::hasValue (readings.maxMomentary), readings.maxMomentary,
                          LoudnessReadout::loudnessColour (readings.maxMomentary) };
        case 1:  return { LoudnessReadout::hasValue (readings.maxShortTerm), readings.maxShortTerm,
                          LoudnessReadout::loudnessColour (readings.maxShortTerm) };
        case 2:  return { LoudnessReadout::hasValue (readings.maxPeak), readings.maxPeak,
                          LoudnessReadout::peakColour (readings.maxPeak) };
        default: return { false, -100.0f, juce::Colour (ThemePalette::textMuted) };
    }
}

juce::Rectangle<float> LufsMeterPanel::getTube() const noexcept
{
    const auto bar = layout.bar;
    // Leaves 32 px on the left for the scale labels (x .. x+24) and ticks (x+29 .. x+32), 2 px on
    // the right and 6 px above and below. Sizes stay at 0 or more.
    return { static_cast<float> (bar.getX() + 32), static_cast<float> (bar.getY() + 6),
             static_cast<float> (juce::jmax (bar.getWidth() - 34, 0)),
             static_cast<float> (juce::jmax (bar.getHeight() - 12, 0)) };
}

float LufsMeterPanel::barY (float reading) const noexcept
{
    const auto tube = getTube();
    const auto level = juce::jlimit (scaleBottom, scaleTop, reading);
    // The mapping is linear over 17 dB. With the tube's bottom at 200 and its height 170, -6.5
    // gives 200 - 8.5 / 17 · 170 = 115; -30 is pinned to -15, which is the bottom.
    return tube.getBottom() - (level - scaleBottom) / (scaleTop - scaleBottom) * tube.getHeight();
}

//==============================================================================
bool LufsMeterPanel::Readings::operator== (const Readings& other) const noexcept
{
    // An exact float comparison of all eight fields, so any change at all counts as new readings.
    return shortTerm == other.shortTerm && integrated == other.integrated && loudnessRange == other.loudnessRange
        && dynamics == other.dynamics && avgDynamics == other.avgDynamics && maxMomentary == other.maxMomentary
        && maxShortTerm == other.maxShortTerm && maxPeak == other.maxPeak;
}

void LufsMeterPanel::processNewSamples (int)
{
    Readings latest;
    latest.shortTerm = source.getShortTermLufs();
    latest.integrated = source.getIntegratedLufs();

    // A ratio is meaningless while the loudness it is taken against has no value.
    const auto dynamics = source.getPeakToShortTermRatio();
    // -100 is at or below -99.5, so a masked ratio reads "--" in the muted colour.
    latest.dynamics = LoudnessReadout::hasValue (latest.shortTerm) ? dynamics : -100.0f;
    latest.loudnessRange = source.getLoudnessRange();
    const auto avgDynamics = source.getPeakToLoudnessRatio();
    latest.avgDynamics = LoudnessReadout::hasValue (latest.integrated) ? avgDynamics : -100.0f;

    latest.maxMomentary = source.getMaxMomentaryLufs();
    latest.maxShortTerm = source.getMaxShortTermLufs();
    latest.maxPeak = source.getMaxPeakDb();

    // Readings that stay (silence, a steady tone) leave the panel as it is.
    if (latest != readings)
    {
        readings = latest;
        needsRepaint = true;
    }
}

//==============================================================================
void LufsMeterPanel::mouseEnter (const juce::MouseEvent&)
{
    // Only when a hint manager is set; the token is kept so that mouseExit and the destructor can
    // release it.
    if (hintManager != nullptr)
        hintToken = hintManager->pushHint ("HOVER", "M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342");
}

void LufsMeterPanel::mouseExit (const juce::MouseEvent&)
{
    hintToken.release();
}

void LufsMeterPanel::mouseDown (const juce::MouseEvent& e)
{
    for (int i = 0; i < static_cast<int> (layout.trackers.size()); ++i)
    {
        // Trackers are tested in layout order. Clicking the selected one again clears the
        // selection to -1, and a click outside every tracker keeps it.
        if (layout.trackers[static_cast<size_t> (i)].toFloat().contains (e.position))
        {
            selectedTracker = selectedTracker == i ? -1 : i;
            // The selection is not part of readings, so processNewSamples never flags it; a
            // repaint is requested here instead.
            repaint();
            return;
        }
    }
}

void LufsMeterPanel::resized()
{
    // Worked example for 200 × 500: the inner area is 188 × 488, the bar 48 wide, the gap 6 and
    // the column at x 60, 134 wide. The reset button is 18 × 18 at (176, 6), the readouts start at
    // y 24 and are 232 high, and the trackers start at y 368 and are 126 high.
    const int innerWidth = juce::jmax (0, getWidth() - 2 * panelMargin);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * panelMargin);
    const int bw = juce::jmin (innerWidth, barWidth);
    // Gap and column shrink in turn, so on a narrow panel the column width falls to 0, never
    // below.
    const int gap = juce::jmin (innerWidth - bw, columnGap);
    const int columnX = panelMargin + bw + gap;
    const int columnWidth = innerWidth - bw - gap;

    layout.bar = { panelMargin, panelMargin, bw, innerHeight };

    const int resetWidth = juce::jmin (columnWidth, resetSize);
    const int resetHeight = juce::jmin (innerHeight, resetSize);
    layout.reset = { panelMargin + innerWidth - resetWidth, panelMargin, resetWidth, resetHeight };
    resetButton.setBounds (layout.reset);

    // The readout block takes its share first and the tracker block gets at most what is left, so
    // the two never overlap inside the inner height.
    const int readoutHeight = juce::jmin (innerHeight - resetHeight, readoutBlockHeight);
    const int trackerHeightTotal = juce::jmin (innerHeight - resetHeight - readoutHeight, trackerBlockHeight);
    layout.readoutBlock = { columnX, panelMargin + resetHeight, columnWidth, readoutHeight };
    layout.trackerBlock = { columnX, panelMargin + innerHeight - trackerHeightTotal, columnWidth, trackerHeightTotal };

    auto rest = layout.readoutBlock;
    layout.readouts[0] = takeTop (rest, 50);
    layout.readouts[1] = takeTop (rest, 50);
    // A 12 px gap separates the two large readouts from the smaller ones.
    takeTop (rest, 12);
    for (size_t i = 2; i < layout.readouts.size(); ++i)
        layout.readouts[i] = takeTop (rest, 40);

    // The boxes stay inside their block however small the panel is.
    for (size_t i = 0; i < layout.trackers.size(); ++i)
        layout.trackers[i] = juce::Rectangle<int> (columnX, layout.trackerBlock.getY() + static_cast<int> (i) * trackerPitch,
                                                   columnWidth, trackerHeight)
                                 .getIntersection (layout.trackerBlock);
}

//==============================================================================
void LufsMeterPanel::paintContent (juce::Graphics& g)
{
    // background.draw gets paintBackground as the painter of the static layer; levels and values
    // are then painted over it on every call.
    background.draw (g, getWidth(), getHeight(), [this] (juce::Graphics& layer) { paintBackground (layer); });
    paintLevels (g);

    // Indices 5 and up are trackers. Their frames are drawn here, not in the background, because
    // their fill follows the selection and the value colour.
    for (int i = 0; i < numReadouts; ++i)
        paintReadout (g, i, i >= 5, true);
}

void LufsMeterPanel::paintBackground (juce::Graphics& g) const
{
    g.fillAll (juce::Colour (ThemePalette::background));

    const auto tube = getTube();
    g.setColour (juce::Colour (ThemePalette::buttonFill));
    g.fillRoundedRectangle (tube, 2.0f);
    g.setColour (juce::Colour (ThemePalette::outline).withAlpha (static_cast<juce::uint8> (0x66)));
    g.drawRoundedRectangle (tube, 2.0f, 1.0f);

    const auto bar = layout.bar;
    g.setFont (getMonoLightFont (12.0f));

    // One tick and one label for each whole dB from +2 down to -15, 18 in all; positive values
    // carry a "+".
    for (int value = static_cast<int> (scaleTop); value >= static_cast<int> (scaleBottom); --value)
    {
        const auto y = barY (static_cast<float> (value));
        g.setColour (juce::Colour (ThemePalette::outline));
        g.fillRect (static_cast<float> (bar.getX() + 29), y, 3.0f, 1.0f);
        g.setColour (juce::Colour (ThemePalette::accentOlive));
        // The 14 px label box starts 7 px above the tick, which centres its text on the tick.
        g.drawText ((value > 0 ? "+" : "") + juce::String (value), bar.getX(), juce::roundToInt (y) - 7, 24, 14,
                    juce::Justification::centredRight, false);
    }

    // Draws only the frames and labels of readouts 0 .. 4; paintContent adds their values.
    for (int i = 0; i < 5; ++i)
        paintReadout (g, i, true, false);
}

void LufsMeterPanel::paintLevels (juce::Graphics& g) const
{
    const auto tube = getTube();

    if (LoudnessReadout::hasValue (readings.shortTerm))
    {
        const auto top = barY (readings.shortTerm);

        // The fill runs from the short-term level down to the tube's bottom; a reading at or below
        // -15 sits on the bottom and draws nothing.
        if (tube.getBottom() - top > 0.0f)
        {
            g.setColour (juce::Colour (ThemePalette::accentGreen));
            g.fillRoundedRectangle (tube.withTop (top), 2.0f);
        }
    }

    // With no selection, formatTrackerValue (-1) is undefined and no marker is drawn. Otherwise a
    // 3 px translucent band under a 1 px line marks the held value.
    if (const auto tracker = formatTrackerValue (selectedTracker); tracker.defined)
    {
        const auto y = barY (tracker.value);
        g.setColour (tracker.colour.withAlpha (static_cast<juce::uint8> (0x40)));
        g.fillRect (tube.getX(), y - 1.5f, tube.getWidth(), 3.0f);
        g.setColour (tracker.colour.withAlpha (static_cast<juce::uint8> (0xd9)));
        g.fillRect (tube.getX(), y - 0.5f, tube.getWidth(), 1.0f);
    }

    if (LoudnessReadout::hasValue (readings.integrated))
    {
        const auto x0 = tube.getRight() + 1.0f;
        const auto y = barY (readings.integrated);
        juce::Path marker;
        // The triangle's tip sits just right of the tube at the integrated level, with its base 5
        // px further right, so it points left at the bar.
        marker.addTriangle (x0 + 5.0f, y - 5.0f, x0 + 5.0f, y + 5.0f, x0, y);
        g.setColour (juce::Colour (ThemePalette::accentYellow));
        g.fillPath (marker);
    }
}

LufsMeterPanel::Readout LufsMeterPanel::getReadout (int index) const
{
    using namespace LoudnessReadout;
    const auto& r = readings;

    switch (index)
    {
        // Indices 0 .. 4 are the main readouts and 5 .. 7 map to trackers 0 .. 2; any other index
        // gives an empty Readout.
        case 0:  return { "SHORT TERM", format (r.shortTerm), "LUFS", loudnessColour (r.shortTerm) };
        case 1:  return { "INTEGRATED", format (r.integrated), "LUFS", loudnessColour (r.integrated) };
        case 2:  return { "LOUDNESS RANGE", format (r.loudnessRange), "LU", rangeColour (r.loudnessRange) };
        case 3:  return { "DYNAMICS", format (r.dynamics), "LU", dynamicsColour (r.dynamics) };
        case 4:  return { "AVG DYNAMICS", format (r.avgDynamics), "LU", dynamicsColour (r.avgDynamics) };
        default: break;
    }

    static constexpr const char* trackerLabels[] { "MOMENTARY MAX", "SHORT TERM MAX", "PEAK MAX" };
    const int tracker = index - 5;

    if (tracker < 0 || tracker > 2)
        return {};

    const auto value = formatTrackerValue (tracker);
    // Only the peak maximum is shown in dB; format still turns an undefined -100 into "--".
    return { trackerLabels[tracker], format (value.value), tracker == 2 ? "dB" : "LUFS", value.colour };
}

LufsMeterPanel::ReadoutText LufsMeterPanel::readoutText (int index) const
{
    // Readouts 0 and 1 use the large style. The value area starts below the label plus 4 px, which
    // is 18 px down with the large style.
    const auto style = index < 2 ? largeReadout : smallReadout;
    const auto box = index < 5 ? layout.readouts[static_cast<size_t> (index)] : layout.trackers[static_cast<size_t> (index - 5)];
    const auto readout = getReadout (index);

    // The integrated readout's label uses the secondary colour, matching the filled frame that
    // paintReadout gives it.
    const auto labelColour = index == 1 ? ThemePalette::textSecondary : ThemePalette::textMuted;

    return { box, box.withTrimmedTop (static_cast<int> (style.labelHeight) + 4),
             { readout.label, getMonoFont (style.labelHeight), juce::Colour (labelColour) },
             { readout.value, getMonoBoldFont (style.valueHeight), readout.colour },
             { readout.unit, getMonoFont (style.unitHeight), juce::Colour (ThemePalette::textMuted) },
             style.gap };
}

juce::Rectangle<int> LufsMeterPanel::getValueBounds (int index) const
{
    const auto text = readoutText (index);
    // Uses the same readoutText and ValuePairText::place as drawing, so the bounds match what
    // paintReadout shows.
    return ValuePairText::place (text.valueArea, text.value, text.unit, text.gap).value;
}

void LufsMeterPanel::paintReadout (juce::Graphics& g, int index, bool frame, bool value) const
{
    const auto text = readoutText (index);
    const auto box = text.box;

    // Empty boxes, such as trackers cut away on a short panel, draw nothing.
    if (box.isEmpty())
        return;

    // Tracker boxes are cut to their block: so is everything drawn in them.
    const juce::Graphics::ScopedSaveState clip (g);
    // The saved state restores the clip on return, so later drawing is not cut to this box.
    g.reduceClipRegion (box);

    if (frame)
    {
        const int tracker = index - 5;

        // The integrated readout gets a fill inset by 1 px. A tracker gets a rounded fill, tinted
        // with its value colour when selected. Other readouts get no fill, only their label.
        if (index == 1)
        {
            g.setColour (juce::Colour (ThemePalette::buttonFill));
            g.fillRoundedRectangle (box.reduced (1).toFloat(), 4.0f);
        }
        else if (tracker >= 0)
        {
            auto fill = juce::Colour (ThemePalette::buttonFill);

            if (tracker == selectedTracker)
                fill = fill.overlaidWith (text.value.colour.withAlpha (static_cast<juce::uint8> (56)));

            g.setColour (fill);
            g.fillRoundedRectangle (box.toFloat(), 10.0f);
        }

        g.setColour (text.label.colour);
        g.setFont (text.label.font);
        // The label is centred in the strip of the box above the value area.
        g.drawText (text.label.text, box.withBottom (text.valueArea.getY()), juce::Justification::centred, false);
    }

    // Value and unit are drawn through ValuePairText with the gap of the readout's style.
    if (value)
        ValuePairText::draw (g, text.valueArea, text.value, text.unit, text.gap);
}
