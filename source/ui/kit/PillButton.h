#pragma once

#include "ui/kit/RecolourableIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A rounded push or toggle button in one accent colour, showing either its text or an SVG
    icon, centred. Painted entirely from the theme palette and buffered to an image, so it
    repaints only when JUCE marks it dirty (state, hover, enabled or text changes).

    Clicking toggles the state by default; owners that want a push button turn that off.
*/
class PillButton : public juce::Button
{
public:
    PillButton (const juce::String& text, juce::uint32 accentColour, float fontHeight);

    /** The font height of the bars' and the preference panel's pills. */
    static constexpr float barFontHeight = 14.0f;

    /** Replaces the icon by the SVG (drawn in black, recoloured at paint time); text that is
        not valid XML keeps the previous icon. An icon hides the text.
    */
    void setIcon (const juce::String& svgText);

    /** Replaces the accent colour; repaints only when it changes. */
    void setAccentColour (juce::uint32 newAccent);
    juce::uint32 getAccentColour() const noexcept { return accentColour; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::uint32 accentColour;
    const float fontHeight;
    RecolourableIcon icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillButton)
};
