#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** One page of the preference panel: a component that draws rounded section boxes behind its
    groups of controls, with the three operations the panel calls on every page.

    A page lays itself out by clearing sectionBoxes and taking sections off the top of its bounds
    with addSection(); paint() draws every box with a positive size.
*/
class PreferenceTab : public juce::Component
{
public:
    /** Re-applies fonts and palette colours to the page's labels and controls. Called for every
        page when the panel is built and after every theme change. */
    virtual void applyTheme() {}

    /** Stores what waits for the panel's Save. */
    virtual void storeChanges() {}

    /** Puts back the values captured when the page was built. */
    virtual void revertChanges() {}

    /** Applies the page's factory defaults. */
    virtual void resetToDefaults() {}

    void paint (juce::Graphics&) override;

    /** The boxes drawn behind the page's sections, in page coordinates. */
    const std::vector<juce::Rectangle<int>>& getSectionBoxes() const noexcept { return sectionBoxes; }

    /** Sets the combo box's text and arrow colours to text, its background to background and its
        outline to transparent, then repaints it. */
    static void styleComboBox (juce::ComboBox&, juce::Colour text, juce::Colour background);

    /** A row label: mono 14, never squeezed, right-aligned, in the theme's text colour. */
    static void styleRowLabel (juce::Label&);

    /** A section header: mono 14 bold, left-aligned, in the theme's translucent text colour. */
    static void styleSectionHeader (juce::Label&);

    /** A slider's value box: the theme's text on its surface, with no outline. */
    static void styleValueBox (juce::Slider&);

    /** Row geometry shared by every page: rows 30 high with gaps of 4, sections 8 apart. */
    static constexpr int rowHeight = 30, rowGap = 4, sectionGap = 8;

    /** The width of the row labels on most pages. */
    static constexpr int rowLabelWidth = 120;

    /** The content height of that many rows (a section header counts as one). */
    static constexpr int rowsHeight (int rows) noexcept { return rows > 0 ? rows * rowHeight + (rows - 1) * rowGap : 0; }

protected:
    /** Takes a row of rowHeight off the top of area, then the gap below it (each at most what is
        left), and returns the row. A section header takes one at full width.
    */
    static juce::Rectangle<int> takeRow (juce::Rectangle<int>& area);

    /** Takes a row off the top of area: the label at most maxLabelWidth wide on its left, the
        control in the rest.
    */
    static void layoutRow (juce::Rectangle<int>& area, juce::Label& label, juce::Component& control,
                           int maxLabelWidth);

    /** Takes a box of contentHeight + 16 (at most what is left) off the top of area, records it and
        returns it shrunk by 8 on every side. */
    juce::Rectangle<int> addSection (juce::Rectangle<int>& area, int contentHeight);

    /** Records box as it is and returns it shrunk by 8 on every side. */
    juce::Rectangle<int> addSectionBox (juce::Rectangle<int> box);

    std::vector<juce::Rectangle<int>> sectionBoxes;
};
