#include "ui/kit/AlertBoxPainting.h"

namespace AlertBoxPainting
{
    namespace
    {
        constexpr float cornerSize = 4.0f;

        /** The icon's shape with its character cut out, in JUCE's hues but opaque: JUCE's
            translucent colours sink into a dark ground until the character cannot be read.
        */
        void paintIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
        {
            juce::Path icon;
            auto character = '!';
            auto colour = juce::Colour (0xffff2a00);

            if (type == juce::MessageBoxIconType::WarningIcon)
            {
                icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
                icon = icon.createPathWithRoundedCorners (3.0f);
            }
            else
            {
                character = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
                colour = juce::Colour (0xff00b0b9);
                icon.addEllipse (area);
            }

            // The character sits in the triangle's lower part, in the middle of a circle.
            const auto glyphArea = type == juce::MessageBoxIconType::WarningIcon ? area.withTrimmedTop (area.getHeight() * 0.3f) : area;
            juce::GlyphArrangement glyph;
            glyph.addFittedText ({ glyphArea.getHeight() * 0.8f, juce::Font::bold }, juce::String::charToString (character),
                                 glyphArea.getX(), glyphArea.getY(), glyphArea.getWidth(), glyphArea.getHeight(),
                                 juce::Justification::centred, 1);
            glyph.createPath (icon);

            icon.setUsingNonZeroWinding (false);
            g.setColour (colour);
            g.fillPath (icon);
        }
    }

    juce::Rectangle<float> iconArea (const juce::AlertWindow& alert)
    {
        if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon)
            return {};

        constexpr auto side = static_cast<float> (iconSide);
        return { static_cast<float> (iconColumnWidth - iconSide) * 0.5f, static_cast<float> (textTop) - 4.0f, side, side };
    }

    void paint (juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& textLayout, int buttonHeight)
    {
        g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
        g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

        const auto bounds = alert.getLocalBounds().reduced (1);
        g.reduceClipRegion (bounds);
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

        const auto icon = iconArea (alert);

        if (! icon.isEmpty())
            paintIcon (g, alert.getAlertType(), icon);

        // The text where JUCE lays it out: right of the icon column when there is an icon.
        const auto textLeft = bounds.getX() + (icon.isEmpty() ? 0 : iconColumnWidth);
        g.setColour (alert.findColour (juce::AlertWindow::textColourId));
        textLayout.draw (g, juce::Rectangle<int> (textLeft, textTop, bounds.getWidth(), bounds.getHeight() - buttonHeight - 20).toFloat());
    }
}
