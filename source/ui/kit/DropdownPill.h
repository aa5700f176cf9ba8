#pragma once

#include "ui/kit/RecolourableIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The compact selector of the bars: a pill showing the selected item of a fixed list, an
    optional leading icon and a small triangle. A click opens a popup menu of every item with
    the selected one ticked; a choice is reported through onChange (also when it is the item
    already selected).
*/
class DropdownPill : public juce::Component
{
public:
    DropdownPill (juce::StringArray items, juce::uint32 accentColour);

    /** Called with the new index after a menu choice. */
    std::function<void (int)> onChange;

    /** Stores the index as given (no range check, no callback); one outside the list shows an
        empty label and ticks nothing.
    */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** The selected item's text; empty for an index outside the list. */
    juce::String getSelectedText() const;

    /** The colour of the text, icon and triangle; the pill repaints. */
    void setAccentColour (juce::uint32 argb);

    /** Replaces the icon when the text is valid XML; size 0 or less means height - 8. */
    void setIcon (const juce::String& svgText, float size);

    /** The size given with the icon; 0 while there is none. */
    float getIconSize() const noexcept { return icon.isEmpty() ? 0.0f : iconSize; }

    /** Whether a mouse-up at time now may open the menu: not within 199 ms of the last menu
        result, so the click that dismissed a menu does not reopen it.
    */
    static bool mayOpenMenu (juce::uint32 now, juce::uint32 lastMenuTime) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void showMenu();
    void menuResult (int itemId);

    const juce::StringArray items;
    juce::uint32 accentColour;
    int selectedIndex = 0;
    juce::uint32 lastMenuTime = 0;
    RecolourableIcon icon;
    float iconSize = 0.0f;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownPill)
};
