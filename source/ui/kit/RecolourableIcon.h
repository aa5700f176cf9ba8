#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An icon made from a short SVG text drawn in black, recoloured in place to the colour it
    is drawn in. It remembers the colour its drawing has, so each recolour replaces exactly that.
*/
class RecolourableIcon
{
public:
    /** Replaces the drawing by JUCE's reading of the text when the text is valid XML; keeps the
        old drawing otherwise. The current colour is black again in either case.
    */
    void setSvg (const juce::String& svgText);

    /** Drops the drawing. */
    void clear() noexcept;

    bool isEmpty() const noexcept { return drawable == nullptr; }

    /** Recolours the drawing to the colour and draws it within the area, centred, keeping its
        proportions, at full opacity.
    */
    void draw (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour);

private:
    std::unique_ptr<juce::Drawable> drawable;
    juce::Colour currentColour { 0xff000000 };
};
