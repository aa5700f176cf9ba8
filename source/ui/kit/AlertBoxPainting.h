#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the program's alert windows are drawn: JUCE's frame, background and text, with the icon
    inside the window at its proper size, beside the title.

    JUCE's own drawing makes the icon 130 pixels high from above the window's top-left corner, so
    that it is cut off at the window's edge and runs under the title. Here it fills a square in
    the column JUCE keeps free for it left of the text, its top level with the title's.
*/
namespace AlertBoxPainting
{
    /** Where the text starts in an alert that has an icon (JUCE's layout), and the icon's side. */
    constexpr int iconColumnWidth = 80, textTop = 30, iconSide = 40;

    /** The icon's square in the alert's coordinates; empty for an alert without an icon. */
    juce::Rectangle<float> iconArea (const juce::AlertWindow&);

    void paint (juce::Graphics&, juce::AlertWindow&, juce::TextLayout&, int buttonHeight);
}
