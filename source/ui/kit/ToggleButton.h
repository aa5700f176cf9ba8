#pragma once

#include "ui/kit/RecolourableIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The bars' flat on/off button (not juce::ToggleButton): text only, text with a leading
    icon, or an icon alone. Painted entirely from the theme palette and buffered to an image.

    In split mode (the owner sets splitMode and turns clicking-toggles-state off) a click is
    routed: shift or alt calls onModifierClick; a click inside the click zone around the leading
    icon calls onZoneClick; any other click flips the state silently and calls onToggle.
*/
class ToggleButton : public juce::Button
{
public:
    ToggleButton (const juce::String& text, juce::uint32 accentColour, float fontHeight);

    std::function<void()> onToggle, onZoneClick, onModifierClick;

    /** The main icon; when present the button shows only this icon. Invalid XML keeps the old one. */
    void setIcon (const juce::String& svgText);

    /** The icon before the text; width 0 or less means the default size. The width is
        kept even when the text is not valid XML.
    */
    void setLeadingIcon (const juce::String& svgText, float width);

    /** The width given with the leading icon; 0 when none was given. */
    float getLeadingIconWidth() const noexcept { return leadingIconWidth; }

    /** The leading icon shown while off; an empty text removes it. */
    void setLeadingOffIcon (const juce::String& svgText);

    /** The colour of the on state's icon and glow; the button repaints. */
    void setAccentColour (juce::uint32 argb);

    /** -1 without a click zone; else the leading icon's size plus 16. */
    float getZoneWidth() const noexcept;

    /** The part under the mouse: -1 none, 0 the click zone, 1 the label part. */
    int getHoveredZone() const noexcept { return hoveredZone; }

    bool splitMode = false;    // clicks go to the three callbacks
    bool hasClickZone = false; // the leading icon forms its own click zone
    bool framed = false;       // drawn on a surface pill with an outline
    bool zoneOn = false;       // the on state the zone's icon shows, kept by the owner

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys&) override;

private:
    void updateHoveredZone (float x);
    float leadingIconSize() const noexcept;
    void paintLeadingRow (juce::Graphics&, bool on, juce::Colour iconColour, juce::Colour textColour);

    int mouseDownX = 0;
    juce::uint32 accentColour;
    const float fontHeight;
    RecolourableIcon mainIcon, leadingIcon, leadingOffIcon;
    float leadingIconWidth = 0.0f;
    int hoveredZone = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};
