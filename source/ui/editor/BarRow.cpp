/*
 * Builds a new FlexBox with the bar's row settings and no items; each call returns a separate
 * object.
 */
#include "ui/editor/BarRow.h"

juce::FlexBox makeBarRow()
{
    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.alignContent = juce::FlexBox::AlignContent::stretch;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    return row;
}
