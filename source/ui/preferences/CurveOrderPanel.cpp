/*
 * Lists the trace layers (ids 0 to 2) of the spectrum's CurveOrder as rows, the frontmost at the
 * top, and lets the user reorder them by dragging. rows holds those ids reversed from paint order.
 * A drag swaps the pressed row with the one under the pointer after each 18 px of travel. On
 * release the full order is rebuilt: the traces bottom row first, then the other layers in their
 * current order. That order goes to the spectrum and, when present, the oscilloscope. Showing the
 * panel reloads the rows.
 */
#include "ui/preferences/CurveOrderPanel.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"
#include "ui/preferences/CurveOrder.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <algorithm>

namespace
{
    bool isTrace (int id) noexcept
    {
        // The trace ids are exactly 0, 1 and 2 in LayerId.
        return id >= CurveOrder::ghost && id <= CurveOrder::secondary;
    }

    std::vector<int> tracesOf (const std::vector<int>& order)
    {
        std::vector<int> traces;
        std::copy_if (order.begin(), order.end(), std::back_inserter (traces), isTrace);
        return traces;
    }
}

CurveOrderPanel::CurveOrderPanel (SpectrumAnalyzer* spectrum, OscilloscopeView* oscilloscope)
    : owner (spectrum), scope (oscilloscope)
{
    setOpaque (false);
}

void CurveOrderPanel::refreshRows()
{
    rows = tracesOf (owner->getCurveOrder());
    // Worked: order 1,2,0,3,4,5 yields traces 1,2,0, listed as 0,2,1, so Ghost, painted last, is
    // the top row.
    std::reverse (rows.begin(), rows.end());
    repaint();
}

void CurveOrderPanel::pushOrderToScope (const std::vector<int>& order)
{
    if (scope != nullptr)
        scope->setTraceOrder (tracesOf (order));
}

void CurveOrderPanel::resetOrder()
{
    applyOrder (CurveOrder::getDefaultOrder());
}

void CurveOrderPanel::applyOrder (const std::vector<int>& order)
{
    owner->setCurveOrder (order);
    // Reads the order back from the spectrum, so the scope and the rows get what the spectrum
    // actually holds.
    pushOrderToScope (owner->getCurveOrder());
    refreshRows();
}

int CurveOrderPanel::getRowPitch() const noexcept
{
    const auto numRows = juce::jmax (1, static_cast<int> (rows.size()));
    // Worked: height 124 with three rows gives (124 - 16 + 4) / 3 = 37, capped to 36. Height 100
    // gives 88 / 3 = 29.
    const auto fitting = (getHeight() - 2 * margin + rowGap) / numRows;
    // The floor of 5 leaves each row at least 1 px once the 4 px gap is taken off.
    return juce::jlimit (rowGap + 1, rowPitch, fitting);
}

juce::Rectangle<int> CurveOrderPanel::rowBounds (int index) const
{
    const auto pitch = getRowPitch();
    return { margin, margin + pitch * index, getWidth() - 2 * margin, pitch - rowGap };
}

int CurveOrderPanel::rowAt (int y) const
{
    // Integer division truncates toward zero, so the first row also takes the margin above it.
    const auto row = juce::jmax (0, (y - margin) / getRowPitch());
    // Positions below the last row map to it; with no rows, jmin gives -1.
    return juce::jmin (row, static_cast<int> (rows.size()) - 1);
}

juce::String CurveOrderPanel::layerName (int id)
{
    switch (id)
    {
        case CurveOrder::ghost:          return "Ghost";
        case CurveOrder::primary:        return "Primary";
        case CurveOrder::secondary:      return "Secondary";
        case CurveOrder::peakHold:       return "Peak Hold";
        case CurveOrder::referenceLines: return "Reference Lines";
        case CurveOrder::targetCurve:    return "Target Curve";
        default:                         return "Unknown";
    }
}

//==============================================================================
void CurveOrderPanel::mouseDown (const juce::MouseEvent& e)
{
    dragRow = rowAt (e.y);     // -1 on an empty list: nothing to drag
    dragStartY = e.y;
    repaint();
}

void CurveOrderPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragRow < 0)
        return;

    hoverRow = rowAt (e.y);

    // A swap needs more than 18 px of travel since the last swap. Resetting dragStartY makes each
    // further swap need another 18 px; a fast drag can swap rows that are not neighbours.
    if (std::abs (e.y - dragStartY) > swapDistance && hoverRow != dragRow)
    {
        std::swap (rows[static_cast<size_t> (hoverRow)], rows[static_cast<size_t> (dragRow)]);
        dragRow = hoverRow;
        dragStartY = e.y;
    }

    repaint();
}

void CurveOrderPanel::mouseUp (const juce::MouseEvent&)
{
    if (dragRow >= 0)
    {
        // The traces as shown, bottom row first, behind the other layers in their own order.
        std::vector<int> order (rows.rbegin(), rows.rend());

        for (const auto id : owner->getCurveOrder())
            if (! isTrace (id))
                order.push_back (id);

        // A press without movement still stores the unchanged order. The rows already show the new
        // order, so no refreshRows is needed.
        owner->setCurveOrder (order);
        pushOrderToScope (order);
    }

    dragRow = -1;
    hoverRow = -1;
    repaint();
}

void CurveOrderPanel::visibilityChanged()
{
    // Reloading on show picks up order changes made while the panel was hidden.
    if (isVisible())
        refreshRows();
}

void CurveOrderPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::surface));

    const juce::Colour highlight (ThemePalette::controlBlue);
    const juce::Colour muted (ThemePalette::textMuted);
    const auto width = getWidth();
    g.setFont (getMonoBoldFont (12.0f));

    for (int i = 0; i < static_cast<int> (rows.size()); ++i)
    {
        const auto row = rowBounds (i);
        const auto r = row.toFloat();

        if (i == hoverRow)
        {
            g.setColour (highlight.withAlpha (static_cast<juce::uint8> (0x26)));
            g.fillRoundedRectangle (r, 4.0f);
        }

        // Painted after the hover fill, so a dragged row that is also hovered shows the stronger
        // tint.
        if (i == dragRow)
        {
            g.setColour (highlight.withAlpha (static_cast<juce::uint8> (0x4c)));
            g.fillRoundedRectangle (r, 4.0f);
        }

        g.setColour (muted.withAlpha (static_cast<juce::uint8> (0x4c)));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);

        g.setColour (muted);
        g.drawText (layerName (rows[static_cast<size_t> (i)]), 16, row.getY(), width - 32, row.getHeight(),
                    juce::Justification::centredLeft, false);

        // The grip: two columns of three dots, above the row's centre.
        g.setColour (muted.withAlpha (static_cast<juce::uint8> (0x80)));
        const auto centre = row.getCentreY();

        // The dots sit at x = width - 28 and width - 24, at 8, 4 and 0 px above the row's centre.
        for (const auto x : { width - 28, width - 24 })
            for (const auto y : { centre - 8, centre - 4, centre })
                g.fillEllipse (static_cast<float> (x), static_cast<float> (y), 2.0f, 2.0f);
    }
}
