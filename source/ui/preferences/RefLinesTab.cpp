/*
 * The "Guidelines" page builds a fixed pool of rows, one per possible guideline, and wires each
 * one to its index once. syncRows() then shows the first getLineCount() rows filled from the
 * analyser and hides the rest. Every control writes straight into IReferenceLineSettings, and
 * adding or removing a line changes the settings before syncRows() redraws the pool. The lines
 * found at construction are kept as a snapshot. revertChanges() and resetToDefaults() both go
 * through applyLines(), which sets the count, writes every line and syncs.
 */
#include "ui/preferences/RefLinesTab.h"

#include "ui/kit/KeyboardFocus.h"
#include "ui/kit/MonoFont.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"

namespace
{
    constexpr int headerHeight = 18;
    constexpr int gap = 4;
    // 30 + 8 = 38 per line, so three lines take 114 of the section's height.
    constexpr int linePitch = PreferenceTab::rowHeight + 8;   // each line's row and the gap below it
    // 60 is toggleWidth + gap + swatchWidth + gap (26 + 4 + 26 + 4), so the headers line up over
    // the slope, anchor and label columns.
    constexpr int leadWidth = 60;         // above the toggles and swatches
    constexpr int sliderWidth = 140;
    constexpr int toggleWidth = 26;
    constexpr int swatchWidth = 26;
    constexpr int removeSide = 20;
    constexpr int addWidth = 74;

    const char* const headerNames[] { "Slope dB/oct", "Anchor dB", "Label" };

    void setUpSlider (juce::Slider& slider, double minimum, double maximum, double step)
    {
        slider.setRange (minimum, maximum, step);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 46, 20);
    }
}

//==============================================================================
RefLinesTab::Row::Row()
{
    setComponentID ("quarvane.guidelineRow");

    // Slope from -12 to 12 in steps of 0.1, shown with one decimal place. Anchor from -60 to 12 dB
    // in whole steps.
    setUpSlider (slope, -12.0, 12.0, 0.1);
    slope.setNumDecimalPlacesToDisplay (1);
    setUpSlider (anchor, -60.0, 12.0, 1.0);
    anchor.setTextValueSuffix ("dB");
    label.setMultiLine (false);
    // Limits typing to maxReferenceLabelLength characters.
    label.setInputRestrictions (maxReferenceLabelLength);
    label.setJustification (juce::Justification::centredLeft);
    KeyboardFocus::endEditOnReturnAndEscape (label);
    // The remove pill acts as a plain button and never stays lit.
    remove.setClickingTogglesState (false);

    for (auto* c : std::initializer_list<juce::Component*> { &enable, &colour, &slope, &anchor, &label, &remove })
        addAndMakeVisible (c);
}

void RefLinesTab::Row::resized()
{
    auto area = getLocalBounds();
    enable.setBounds (area.removeFromLeft (toggleWidth));
    area.removeFromLeft (gap);
    colour.setBounds (area.removeFromLeft (swatchWidth));
    area.removeFromLeft (gap);
    slope.setBounds (area.removeFromLeft (sliderWidth));
    area.removeFromLeft (gap);
    anchor.setBounds (area.removeFromLeft (sliderWidth));
    area.removeFromLeft (gap);

    // At least 20 x 20, and wide enough that the pill's padding leaves room for its "x".
    const auto removeWidth = juce::jmax (removeSide, juce::roundToInt (std::ceil (getMonoBoldFont (14.0f).getStringWidthFloat (remove.getButtonText()))) + 16);
    remove.setBounds (area.removeFromRight (removeWidth).withSizeKeepingCentre (removeWidth, removeSide));
    area.removeFromRight (gap);
    label.setBounds (area);
}

//==============================================================================
RefLinesTab::RefLinesTab (ISpectrumDisplaySettings* settings)
    : lines (dynamic_cast<IReferenceLineSettings*> (settings)),
      addButton ("+ Add", ThemePalette::text, 14.0f)
{
    // The dynamic_cast is null when the settings object does not also implement
    // IReferenceLineSettings.
    jassert (lines != nullptr);
    capturedCount = lines->getLineCount();

    // Only the first capturedCount entries of capturedLines are filled, and revertChanges() reads
    // no further.
    for (int i = 0; i < capturedCount; ++i)
        capturedLines[static_cast<size_t> (i)] = { lines->getLineSlope (i), lines->getLineAnchorDb (i),
                                                   lines->getLineColour (i), lines->getLineLabel (i),
                                                   lines->isLineEnabled (i) };

    for (size_t i = 0; i < columnHeaders.size(); ++i)
    {
        columnHeaders[i].setText (headerNames[i], juce::dontSendNotification);
        addAndMakeVisible (columnHeaders[i]);
    }

    for (int i = 0; i < maxReferenceLines; ++i)
    {
        // Every row starts hidden; syncRows() below shows the ones in use.
        addChildComponent (getRow (i));
        wireRow (i);
    }

    addButton.setClickingTogglesState (false);
    addButton.onClick = [this] { addLine(); };
    addAndMakeVisible (addButton);

    syncRows();
}

void RefLinesTab::wireRow (int i)
{
    auto& row = getRow (i);
    // Each handler captures the fixed index i. After a removal, row i edits whichever line
    // syncRows() has since put in slot i.
    row.enable.onClick = [this, i, &row] { lines->setLineEnabled (i, row.enable.getToggleState()); };
    row.colour.onColourChanged = [this, i] (juce::Colour c) { lines->setLineColour (i, c); };
    row.slope.onValueChange = [this, i, &row] { lines->setLineSlope (i, static_cast<float> (row.slope.getValue())); };
    row.anchor.onValueChange = [this, i, &row] { lines->setLineAnchorDb (i, static_cast<float> (row.anchor.getValue())); };
    row.label.onTextChange = [this, i, &row] { lines->setLineLabel (i, row.label.getText()); };
    row.remove.onClick = [this, i] { removeLine (i); };
}

void RefLinesTab::syncRows()
{
    // Controls are filled with dontSendNotification, and the text editor with false. Filling them
    // therefore never fires the handlers from wireRow and writes nothing back to the settings.
    const auto count = lines->getLineCount();

    for (int i = 0; i < maxReferenceLines; ++i)
    {
        auto& row = getRow (i);
        row.setVisible (i < count);

        if (i >= count)
            continue;

        row.enable.setToggleState (lines->isLineEnabled (i), juce::dontSendNotification);
        row.slope.setValue (lines->getLineSlope (i), juce::dontSendNotification);
        row.anchor.setValue (lines->getLineAnchorDb (i), juce::dontSendNotification);
        row.label.setText (lines->getLineLabel (i), false);
        row.colour.setSwatchColour (lines->getLineColour (i));
        row.remove.setEnabled (count > 0);
    }

    // "+ Add" is greyed once every row is in use.
    addButton.setEnabled (count < maxReferenceLines);
    // The section height depends on the line count, so the page lays out again.
    resized();
}

void RefLinesTab::addLine()
{
    // A negative index from addLine() means no line was added, and the rows are left alone.
    if (lines->addLine() >= 0)
        syncRows();
}

void RefLinesTab::removeLine (int index)
{
    // The editor of a row about to show another line must not keep typing into it.
    if (auto& editor = getRow (index).label; editor.hasKeyboardFocus (true))
        editor.giveAwayKeyboardFocus();

    lines->removeLine (index);
    syncRows();
}

void RefLinesTab::applyLines (int count, const ReferenceLine* source)
{
    // The count is set first, so indices 0 .. count - 1 exist before each line's values are
    // written.
    lines->setLineCount (count);

    for (int i = 0; i < count; ++i)
    {
        const auto& line = source[i];
        lines->setLineEnabled (i, line.enabled);
        lines->setLineSlope (i, line.slope);
        lines->setLineAnchorDb (i, line.anchorDb);
        lines->setLineColour (i, line.colour);
        lines->setLineLabel (i, line.label);
    }

    syncRows();
}

//==============================================================================
void RefLinesTab::applyTheme()
{
    const auto font = getMonoFont (14.0f);

    for (auto& header : columnHeaders)
    {
        if (header.getFont() != font)
            header.setFont (font);
        // Headers are drawn in neutral grey rather than the text colour, so they read as captions.
        header.setMinimumHorizontalScale (1.0f);
        header.setColour (juce::Label::textColourId, juce::Colour (ThemePalette::neutralGrey));
    }

    for (auto& row : rows)
    {
        styleValueBox (row.slope);
        styleValueBox (row.anchor);
        row.label.setColour (juce::TextEditor::textColourId, juce::Colour (ThemePalette::text));
        row.label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (ThemePalette::surface));
        row.label.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        // The font and colour are applied to all text because the TextEditor colour IDs alone do
        // not restyle text already in the editor.
        if (row.label.getFont() != font)
            row.label.applyFontToAllText (font);

        row.label.applyColourToAllText (juce::Colour (ThemePalette::text));
        row.remove.setAccentColour (ThemePalette::neutralGrey);
        row.repaint();
    }

    addButton.setAccentColour (ThemePalette::text);
    addButton.repaint();
}

void RefLinesTab::revertChanges()
{
    applyLines (capturedCount, capturedLines.data());
}

void RefLinesTab::resetToDefaults()
{
    const auto& presets = referenceLinePresets();
    // The presets replace the current lines entirely, count included.
    applyLines (static_cast<int> (presets.size()), presets.data());
}

void RefLinesTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();
    const auto count = lines->getLineCount();
    // Content height is every line's pitch, plus the header, its gap and the "+ Add" row. Example:
    // three lines give 3 * 38 + 18 + 4 + 30 = 166, so the box is 182 high.
    auto section = addSection (area, count * linePitch + headerHeight + gap + rowHeight);

    auto header = section.removeFromTop (headerHeight);
    header.removeFromLeft (leadWidth);
    // The first header is capped at the slider width, or takes what is left if the page is
    // narrower.
    columnHeaders[0].setBounds (header.removeFromLeft (juce::jmin (header.getWidth(), sliderWidth)));
    header.removeFromLeft (gap);
    columnHeaders[1].setBounds (header.removeFromLeft (sliderWidth));
    header.removeFromLeft (gap);
    columnHeaders[2].setBounds (header);
    section.removeFromTop (gap);

    for (int i = 0; i < count; ++i)
    {
        // Each row gets a full pitch of the section but only rowHeight of it. The remaining 8 is
        // the gap to the next row.
        getRow (i).setBounds (section.removeFromTop (linePitch).withHeight (rowHeight));
    }

    // "+ Add" sits under the last visible row, at a fixed width on the left.
    addButton.setBounds (section.removeFromTop (rowHeight).withWidth (addWidth));
}
