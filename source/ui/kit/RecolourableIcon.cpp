/*
 * Parses SVG text into a JUCE drawable and recolours it lazily. draw() swaps the remembered colour
 * for the requested one only when they differ, so repeated draws in one colour do no recolouring.
 */
#include "ui/kit/RecolourableIcon.h"

void RecolourableIcon::setSvg (const juce::String& svgText)
{
    if (const auto xml = juce::parseXML (svgText))
        drawable = juce::Drawable::createFromSVG (*xml);

    currentColour = juce::Colour (0xff000000);
}

void RecolourableIcon::clear() noexcept
{
    drawable.reset();
}

void RecolourableIcon::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (drawable == nullptr)
        return;

    if (colour != currentColour)
    {
        drawable->replaceColour (currentColour, colour);
        currentColour = colour;
    }

    drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
