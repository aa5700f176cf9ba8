/*
 * Small colour and geometry helpers used by the pill-shaped widgets.
 */
#include "ui/kit/PillPainting.h"

namespace PillPainting
{
    juce::Rectangle<float> pillArea (int width, int height) noexcept
    {
        // A 40 x 20 component gives (0.5, 0.5, 39, 19). Sizes of 0 or 1 give a zero width or
        // height rather than a negative one.
        return { 0.5f, 0.5f,
                 juce::jmax (0.0f, static_cast<float> (width) - 1.0f),
                 juce::jmax (0.0f, static_cast<float> (height) - 1.0f) };
    }

    juce::Colour withAlphaByte (juce::uint32 argb, juce::uint8 alpha) noexcept
    {
        return juce::Colour (argb).withAlpha (alpha);
    }

    juce::Colour halved (juce::Colour c) noexcept
    {
        // Integer halving truncates, so a channel of 255 becomes 127; alpha is left unchanged.
        return juce::Colour (static_cast<juce::uint8> (c.getRed() / 2),
                             static_cast<juce::uint8> (c.getGreen() / 2),
                             static_cast<juce::uint8> (c.getBlue() / 2),
                             c.getAlpha());
    }

    void setVerticalBlend (juce::Graphics& g, juce::Colour top, juce::Colour bottom, float lastRow)
    {
        // A span of zero or less has no room for a gradient, so the top colour is used alone.
        if (lastRow <= 0.0f)
            g.setColour (top);
        else
            g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, lastRow));
    }
}
