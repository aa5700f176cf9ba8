#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class OscilloscopeView;
class SpectrumAnalyzer;

/** The "Stacking" list: the three traces of the spectrum (ghost, primary, secondary) as rows,
    the top row painted last (in front), reordered by dragging.

    A release after a press on a row stores the new order at once through the spectrum's
    CurveOrder: the traces in the order shown, followed by the other layers (peak hold,
    guidelines, target curve) in their current order. The oscilloscope, when there is one,
    takes the same trace order.
*/
class CurveOrderPanel : public juce::Component
{
public:
    /** The spectrum is not owned and must outlive the panel; the scope may be null. */
    CurveOrderPanel (SpectrumAnalyzer* owner, OscilloscopeView* scope);

    /** Lists the trace ids of the spectrum's order, the last painted at the top, and repaints. */
    void refreshRows();

    /** Hands the trace ids of the order, in their order, to the oscilloscope; nothing without one. */
    void pushOrderToScope (const std::vector<int>& order);

    /** Stores the default order, hands it to the oscilloscope and lists it. */
    void resetOrder();

    /** Stores this order, hands it to the oscilloscope and lists it. */
    void applyOrder (const std::vector<int>& order);

    /** The row's box: (8, 8 + pitch i, width - 16, pitch - 4), with a pitch of 36 while the
        rows fit the list's height, else as much as lets every row fit (six "Ghost" rows may be
        stored).
    */
    juce::Rectangle<int> rowBounds (int index) const;

    /** The distance from one row's top to the next one's. */
    int getRowPitch() const noexcept;

    /** The row under a y position, limited to the rows there are; -1 when there are none. */
    int rowAt (int y) const;

    /** The shown name of a layer id ("Unknown" for an id that is not one). */
    static juce::String layerName (int id);

    const std::vector<int>& getRows() const noexcept { return rows; }
    int getDragRow() const noexcept { return dragRow; }
    int getHoverRow() const noexcept { return hoverRow; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    static constexpr int rowPitch = 36;
    static constexpr int rowGap = 4;
    static constexpr int margin = 8;

    /** How far the pointer must move (more than this) before the dragged row swaps. */
    static constexpr int swapDistance = 18;

private:
    SpectrumAnalyzer* const owner;
    OscilloscopeView* const scope;
    std::vector<int> rows { 1, 2, 0 };
    int dragRow = -1;
    int hoverRow = -1;
    int dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveOrderPanel)
};
