/*
 * Paints the pill: a fill that depends on toggle, hover and enabled state, then either the
 * recoloured icon or the bold text centred in a padded row. The accent colour gives the on fill
 * and the content colour; disabled content uses a faded accent. An icon, once set, replaces the
 * text.
 */
#include "ui/kit/PillButton.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/PillPainting.h"
#include "ui/kit/ThemePalette.h"

PillButton::PillButton (const juce::String& buttonText, juce::uint32 accent, float height)
    : juce::Button (buttonText), accentColour (accent), fontHeight (height)
{
    setButtonText (buttonText);
    setClickingTogglesState (true);
    setBufferedToImage (true);
}

void PillButton::setIcon (const juce::String& svgText)
{
    icon.setSvg (svgText);
    repaint();
}

void PillButton::setAccentColour (juce::uint32 newAccent)
{
    if (newAccent == accentColour)
        return;

    accentColour = newAccent;
    repaint();
}

void PillButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace PillPainting;

    const auto pill = pillArea (getWidth(), getHeight());
    const auto accent = juce::Colour (accentColour);
    const auto on = getToggleState();
    const auto fill = on ? accent.withAlpha (static_cast<juce::uint8> (0x2e)) : juce::Colour (ThemePalette::buttonFill);

    auto content = accent;

    // A disabled button paints no fill at all, only its faded content.
    if (! isEnabled())
    {
        content = accent.withAlpha (static_cast<juce::uint8> (0x4c));
    }
    else
    {
        if (shouldDrawButtonAsHighlighted)
        {
            const auto lit = fill.brighter (0.1f);
            setVerticalBlend (g, lit.brighter (0.06f), lit.darker (0.14f), static_cast<float> (getHeight() - 1));
        }
        else
        {
            g.setColour (fill);
        }

        g.fillRoundedRectangle (pill, cornerRadius);
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto font = getMonoBoldFont (fontHeight);
    // Leaves 8 px above and below the icon: a 30 px tall button gets a 14 px icon, and anything 16
    // px or shorter gets none.
    const auto iconSide = juce::jmax (0.0f, h - 16.0f);
    const auto contentWidth = icon.isEmpty() ? font.getStringWidthFloat (getButtonText()) : iconSide;
    // Spacers of 8 px sit on each side. When the text is too wide, layoutRow shrinks the text box
    // first, and drawText then ends the text in an ellipsis.
    const auto row = layoutRow<3> ({ 8.0f, contentWidth, 8.0f }, 1, w, h, true);

    if (! icon.isEmpty())
    {
        const auto side = juce::jmin (row[1].getWidth(), iconSide);
        icon.draw (g, row[1].withSizeKeepingCentre (side, side), content);
        return;
    }

    // In the on state the text uses the theme text colour over the accent-tinted fill; otherwise
    // it is drawn in the content colour.
    g.setColour (on ? juce::Colour (ThemePalette::text) : content);
    g.setFont (font);
    g.drawText (getButtonText(), row[1], juce::Justification::centred, true);
}
