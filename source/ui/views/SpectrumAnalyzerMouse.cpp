/*
 * Mouse handling for the spectrum view: each pointer position is sorted into a zone (band strip,
 * plot or outside), which drives the hover readout, the hint text and the cursor. A click in the
 * band strip starts a band audition reported through onAuditionFilter, a right-button press in the
 * plot starts the probe reported through onAuditionBandPass, and Ctrl+wheel over the plot zooms
 * the dB range. The handlers share auditionBand, auditionLatched, hoveredBand, hintZone and
 * probe.active, so a down, drag and up sequence continues whatever the press started.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/kit/HintManager.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/PianoStrip.h"
#include "ui/views/SpectrumGrid.h"

#include <cmath>

namespace
{
    // hintZone starts at 0, so outside must stay 0 for the first move into a zone to count as a
    // change.
    enum Zone { outside = 0, bandStrip = 1, plotArea = 2 };

    // Each wheel unit scales both dB ends by 8%: a step of 1 gives factor 0.92, turning -90..6 dB
    // into -82.8..5.52 dB.
    constexpr float wheelZoomPerUnit = 0.08f;
    constexpr float minZoomFactor = 0.1f, maxZoomFactor = 4.0f;
    constexpr float lowestMinDb = -120.0f, highestMinDb = -12.0f;
    constexpr float lowestMaxDb = -24.0f, highestMaxDb = 12.0f;
    constexpr float narrowestRangeDb = 12.0f;
}

// The band strip is tested first and wins where it overlaps the plot; the strip's edges are
// inclusive, while the plot's right and bottom edges are excluded.
int SpectrumAnalyzer::zoneAt (juce::Point<float> p) const noexcept
{
    if (bandHints && p.x >= plotX && p.x <= plotX + plotWidth
        && p.y >= SpectrumGrid::bandStripTop && p.y <= SpectrumGrid::bandStripTop + SpectrumGrid::bandStripHeight)
        return bandStrip;

    if (p.x >= plotX && p.x < plotX + plotWidth && p.y >= plotY && p.y < plotY + plotHeight)
        return plotArea;

    return outside;
}

float SpectrumAnalyzer::frequencyAt (float x) const noexcept
{
    return frequencyAxis.frequencyForPosition (x - plotX, plotWidth);
}

// The repaint area reaches below the plot by the piano strip's height when the keyboard is shown.
juce::Rectangle<int> SpectrumAnalyzer::hoverArea() const noexcept
{
    const auto pianoHeight = pianoKeyboard ? PianoStrip::height : 0.0f;
    return juce::Rectangle<float> (plotX, plotY, plotWidth, plotHeight + pianoHeight).getSmallestIntegerContainer();
}

juce::Rectangle<int> SpectrumAnalyzer::bandStripArea() const noexcept
{
    return juce::Rectangle<float> (plotX, SpectrumGrid::bandStripTop, plotWidth, SpectrumGrid::bandStripHeight)
        .getSmallestIntegerContainer();
}

//==============================================================================
void SpectrumAnalyzer::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    updateHover (p);

    const auto zone = zoneAt (p);
    updateHintZone (zone);

    // A band is looked up only inside the strip; elsewhere it is -1. Only the strip is repainted,
    // and only when the band changes.
    const auto band = zone == bandStrip ? findFrequencyBand (frequencyAt (p.x)) : -1;

    if (band != hoveredBand)
    {
        hoveredBand = band;
        repaint (bandStripArea());
    }
}

void SpectrumAnalyzer::updateHover (juce::Point<float> p)
{
    if (zoneAt (p) != plotArea)
    {
        if (hoverVisible)
        {
            hoverVisible = false;
            repaint (hoverArea());
        }

        return;
    }

    hoverX = p.x;
    hoverY = p.y;
    hoverFrequencyHz = frequencyAt (p.x);

    // In split mode each half maps the full dB range: with plotY 0, plotHeight 200 and -90..6 dB,
    // y 150 lies in the lower lane at fraction 0.5, giving -42 dB.
    const auto laneHeight = splitSpectrum ? plotHeight / 2.0f : plotHeight;
    const auto laneTop = splitSpectrum && p.y >= plotY + laneHeight ? plotY + laneHeight : plotY;
    hoverDb = laneHeight > 0.0f ? frequencyAxis.minDb + (1.0f - (p.y - laneTop) / laneHeight) * (frequencyAxis.maxDb - frequencyAxis.minDb)
                                : frequencyAxis.minDb;
    hoverVisible = true;
    repaint (hoverArea());
}

void SpectrumAnalyzer::updateHintZone (int zone)
{
    // Hints and the cursor change only when the zone changes, not on every move.
    if (zone == hintZone)
        return;

    hintZone = zone;

    if (hintManager != nullptr)
    {
        if (zone == bandStrip)
            hoverHint = hintManager->pushHint ("CLICK | DRAG", "L: pass  R: reject  |  Ctrl: keep");
        else if (zone == plotArea)
            hoverHint = hintManager->pushHint ("R CLICK | DRAG", "Audition freq  |  Change Q");
        else
            hoverHint.release();
    }

    setMouseCursor (zone == bandStrip ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void SpectrumAnalyzer::mouseExit (const juce::MouseEvent&)
{
    // Leaving the view ends a zoom gesture at once, so onSettingsChanged is told without waiting
    // for the timeout.
    wheelZoom.end();

    if (hoverVisible)
    {
        hoverVisible = false;
        repaint (hoverArea());
    }

    // Resetting the zone makes the next entry push its hint again.
    hintZone = outside;

    if (hintManager != nullptr)
        hoverHint.release();

    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (hoveredBand != -1)
    {
        hoveredBand = -1;
        repaint (bandStripArea());
    }
}

//==============================================================================
void SpectrumAnalyzer::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;

    if (bandHints && zoneAt (p) == bandStrip)
    {
        if (const auto band = findFrequencyBand (frequencyAt (p.x)); band >= 0)
        {
            // Ctrl latches the audition past the button release, and the right button makes it a
            // reject filter.
            auditionLatched = e.mods.isCommandDown();
            auditionReject = e.mods.isRightButtonDown();
            startBandAudition (band);
            return;
        }
    }

    if (p.x < plotX || zoneAt (p) != plotArea)
        return;

    // A left click in the plot ends any band audition and restarts the analysis.
    if (! e.mods.isRightButtonDown())
    {
        stopAudition();
        resetAnalysis();
        return;
    }

    hoverVisible = false;
    probe.beginAt (p, getPlotBounds(), frequencyAxis);

    if (onAuditionBandPass)
        onAuditionBandPass (true, probe.frequencyHz, probe.q);

    repaint();
}

void SpectrumAnalyzer::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.position;

    // A drag switches bands only while an audition runs, and only when the band differs.
    if (bandHints && auditionBand >= 0 && zoneAt (p) == bandStrip)
        if (const auto band = findFrequencyBand (frequencyAt (p.x)); band >= 0 && band != auditionBand)
            startBandAudition (band);

    if (probe.active)
        moveProbe (p);
}

void SpectrumAnalyzer::mouseUp (const juce::MouseEvent& e)
{
    // A latched audition outlives the release and ends through stopAudition, for example on a left
    // click in the plot.
    if (auditionBand >= 0 && ! auditionLatched)
        stopAudition();

    if (probe.active && e.mods.isRightButtonDown())
        endProbe();
}

void SpectrumAnalyzer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! e.mods.isCommandDown() || zoneAt (e.position) != plotArea)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    const auto delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;

    // The negated test also rejects a NaN delta.
    if (! (std::abs (delta) >= 0.00001f))
        return;

    // Both ends scale toward 0 dB (zoom in) or away from it.
    const auto factor = juce::jlimit (minZoomFactor, maxZoomFactor, 1.0f - delta * wheelZoomPerUnit);
    const auto newMin = juce::jlimit (lowestMinDb, highestMinDb, frequencyAxis.minDb * factor);
    const auto newMax = juce::jlimit (lowestMaxDb, highestMaxDb, frequencyAxis.maxDb * factor);

    // A step that would leave less than 12 dB is dropped rather than clamped.
    if (newMax - newMin < narrowestRangeDb)
        return;

    // When both ends are pinned at their limits nothing changes, so no change is reported.
    if (std::abs (newMin - frequencyAxis.minDb) < 0.0001f && std::abs (newMax - frequencyAxis.maxDb) < 0.0001f)
        return;

    setDbRange (newMin, newMax);
    // Each step restarts the gesture's 500 ms timeout.
    wheelZoom.changed();
}

void SpectrumAnalyzer::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (! modifiers.isCommandDown())
        wheelZoom.end();
}

//==============================================================================
void SpectrumAnalyzer::startBandAudition (int band)
{
    // band must be a valid index into frequencyBands; the callers pass only non-negative results
    // of findFrequencyBand.
    const auto& row = frequencyBands[static_cast<size_t> (band)];
    auditionBand = band;
    auditionLowHz = row.lowHz;
    auditionHighHz = row.highHz;
    renderGridImage();
    repaint();

    // Q is the centre over the bandwidth: a 100–200 Hz band gives a centre of 150 Hz and a Q of
    // 1.5.
    const auto centre = (row.lowHz + row.highHz) / 2.0f;

    if (onAuditionFilter)
        onAuditionFilter (true, centre, centre / (row.highHz - row.lowHz), auditionReject);
}

void SpectrumAnalyzer::stopAudition()
{
    if (auditionBand < 0)
        return;

    auditionBand = -1;
    auditionLowHz = auditionHighHz = 0.0f;
    auditionLatched = auditionReject = false;
    renderGridImage();
    repaint();

    if (onAuditionFilter)
        onAuditionFilter (false, 1000.0f, 1.0f, false);
}

void SpectrumAnalyzer::moveProbe (juce::Point<float> p)
{
    probe.moveTo (p, getPlotBounds(), frequencyAxis);

    if (onAuditionBandPass)
        onAuditionBandPass (true, probe.frequencyHz, probe.q);

    repaint();
}

// The end is reported with the neutral values (false, 1000, 0.5), matching the probe's documented
// end call.
void SpectrumAnalyzer::endProbe()
{
    probe.active = false;
    probe.bandPath.clear();

    if (onAuditionBandPass)
        onAuditionBandPass (false, 1000.0f, 0.5f);

    repaint();
}
