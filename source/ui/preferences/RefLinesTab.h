#pragma once

#include "ui/kit/ColourSwatch.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ThemePalette.h"
#include "ui/kit/ValueSlider.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ReferenceLine.h"

#include <array>

struct IReferenceLineSettings;
struct ISpectrumDisplaySettings;

/** The "Guidelines" page: one row per guideline of the spectrum (enabled, colour, tilt, level
    at 1 kHz, label, remove) and "+ Add". Every edit acts at once on the analyser; the lines are
    stored with the spectrum settings. Cancel puts back the lines the page found.
*/
class RefLinesTab : public PreferenceTab
{
public:
    /** One guideline's controls; its handlers act on the line of its fixed index. */
    class Row : public juce::Component
    {
    public:
        Row();

        void resized() override;

        juce::ToggleButton enable;
        ColourSwatch colour;
        ValueSlider slope { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
        ValueSlider anchor { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
        juce::TextEditor label;
        PillButton remove { "x", ThemePalette::text, 14.0f };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    /** The settings must belong to the spectrum analyser, whose guidelines the page edits. */
    explicit RefLinesTab (ISpectrumDisplaySettings* settings);

    /** Shows the analyser's lines in the first rows and hides the others, then lays out again. */
    void syncRows();

    /** Adds a line when fewer than six are in use. */
    void addLine();

    /** Removes the line of a row; the later lines move up one row. */
    void removeLine (int index);

    void applyTheme() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    Row& getRow (int index) noexcept           { return rows[static_cast<size_t> (index)]; }
    PillButton& getAddButton() noexcept        { return addButton; }

private:
    void wireRow (int index);
    void applyLines (int count, const ReferenceLine* lines);

    IReferenceLineSettings* const lines;
    ReferenceLineArray capturedLines;
    int capturedCount = 0;
    std::array<juce::Label, 3> columnHeaders;
    std::array<Row, maxReferenceLines> rows;
    PillButton addButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefLinesTab)
};
