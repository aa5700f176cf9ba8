/*
 * Shared drawing and layout for the preference pages. A page's resized() carves sections off the
 * top of its bounds with addSection() or addSectionBox(), which record each box in sectionBoxes
 * and hand back the padded inside. The page then cuts that inside into rows with takeRow() and
 * layoutRow(). paint() later draws the recorded boxes behind the children, so a layout must clear
 * sectionBoxes before adding new ones. The static style helpers give labels, combo boxes and
 * slider value boxes the current ThemePalette colours and the mono fonts.
 */
#include "ui/preferences/PreferenceTab.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Inset between a section box's edge and its content on every side, so a box is 16 taller than
    // its content.
    constexpr int sectionPadding = 8;

    juce::Rectangle<int> insideSection (juce::Rectangle<int> box)
    {
        return box.reduced (sectionPadding);
    }

    void setLabelStyle (juce::Label& label, const juce::Font& font, juce::Colour colour,
                        juce::Justification justification)
    {
        // A label whose font is already right is not given it again.
        if (label.getFont() != font)
            label.setFont (font);
        // A scale of 1 means the text is never compressed horizontally to fit its bounds.
        label.setMinimumHorizontalScale (1.0f);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, colour);
    }
}

void PreferenceTab::paint (juce::Graphics& g)
{
    const juce::Colour outline (ThemePalette::outline);

    for (const auto& box : sectionBoxes)
    {
        // A section squeezed to nothing by a short page draws neither fill nor border.
        if (box.getWidth() <= 0 || box.getHeight() <= 0)
            continue;

        // A faint fill of the outline colour, then a 1 px stroke. The stroke's rectangle is inset
        // by half a pixel so the line stays inside the box.
        g.setColour (outline.withAlpha ((juce::uint8) 0x38));
        g.fillRoundedRectangle (box.toFloat(), 4.0f);
        g.setColour (outline);
        g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 4.0f, 1.0f);
    }
}

juce::Rectangle<int> PreferenceTab::addSection (juce::Rectangle<int>& area, int contentHeight)
{
    // Example: four rows give rowsHeight (4) = 4 * 30 + 3 * 4 = 132, so the box asks for 148. With
    // only 100 left in area it gets 100, and its inside is 84.
    const auto height = juce::jmin (contentHeight + 2 * sectionPadding, area.getHeight());
    // The height is never negative, so removeFromTop never gets a negative amount.
    return addSectionBox (area.removeFromTop (juce::jmax (0, height)));
}

juce::Rectangle<int> PreferenceTab::addSectionBox (juce::Rectangle<int> box)
{
    // Recorded before shrinking, so paint() draws the full box while the caller lays out inside
    // the padding.
    sectionBoxes.push_back (box);
    return insideSection (box);
}

juce::Rectangle<int> PreferenceTab::takeRow (juce::Rectangle<int>& area)
{
    const auto row = area.removeFromTop (rowHeight);
    // The gap is taken even after the last row of a section, where it only eats into the bottom
    // padding.
    area.removeFromTop (rowGap);
    return row;
}

void PreferenceTab::layoutRow (juce::Rectangle<int>& area, juce::Label& label, juce::Component& control,
                               int maxLabelWidth)
{
    auto row = takeRow (area);
    // The label gets maxLabelWidth, or the whole row if that is narrower, and the control gets
    // whatever is left.
    label.setBounds (row.removeFromLeft (maxLabelWidth));
    control.setBounds (row);
}

void PreferenceTab::styleComboBox (juce::ComboBox& combo, juce::Colour text, juce::Colour background)
{
    combo.setColour (juce::ComboBox::textColourId, text);
    combo.setColour (juce::ComboBox::arrowColourId, text);
    combo.setColour (juce::ComboBox::backgroundColourId, background);
    // A transparent outline leaves only the background to show the combo's extent.
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    combo.repaint();
}

void PreferenceTab::styleRowLabel (juce::Label& label)
{
    setLabelStyle (label, getMonoFont (14.0f), juce::Colour (ThemePalette::text),
                   juce::Justification::centredRight);
}

void PreferenceTab::styleSectionHeader (juce::Label& label)
{
    setLabelStyle (label, getMonoBoldFont (14.0f), juce::Colour (ThemePalette::textTranslucent),
                   juce::Justification::centredLeft);
}

void PreferenceTab::styleValueBox (juce::Slider& slider)
{
    // Component::setColour notifies (and the slider repaints) only when a colour really changes.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (ThemePalette::text));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (ThemePalette::surface));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}
