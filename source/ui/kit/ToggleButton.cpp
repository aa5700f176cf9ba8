/*
 * Implements a flat on/off button painted from the current palette, with three exclusive layouts
 * chosen at paint time: a lone main icon, a leading icon followed by text, or centred text. When
 * hasClickZone is set, hover tracking splits the width at getZoneWidth() into a zone part and a
 * label part, and paintButton lights only the hovered part. clicked either defers to juce::Button
 * or, in split mode, routes by modifier keys and the x position saved in mouseDown. Setters store
 * their input and repaint, because the button is buffered to an image.
 */
#include "ui/kit/ToggleButton.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/PillPainting.h"
#include "ui/kit/ThemePalette.h"

ToggleButton::ToggleButton (const juce::String& buttonText, juce::uint32 accent, float height)
    : juce::Button (buttonText), accentColour (accent), fontHeight (height)
{
    setButtonText (buttonText);
    setClickingTogglesState (true);
    // Because the look is cached as an image, every setter must call repaint or the old image
    // stays on screen.
    setBufferedToImage (true);
}

void ToggleButton::setIcon (const juce::String& svgText)
{
    mainIcon.setSvg (svgText);
    repaint();
}

void ToggleButton::setLeadingIcon (const juce::String& svgText, float width)
{
    leadingIcon.setSvg (svgText);
    leadingIconWidth = width;
    repaint();
}

void ToggleButton::setLeadingOffIcon (const juce::String& svgText)
{
    // An empty text clears the icon rather than parsing, since setSvg keeps the old drawing on
    // unparsable text and could not remove it.
    if (svgText.isEmpty())
        leadingOffIcon.clear();
    else
        leadingOffIcon.setSvg (svgText);

    repaint();
}

void ToggleButton::setAccentColour (juce::uint32 argb)
{
    accentColour = argb;
    repaint();
}

float ToggleButton::getZoneWidth() const noexcept
{
    if (! hasClickZone)
        return -1.0f;

    // The icon width plus 8 of padding on each side. With no given width the icon counts as height
    // minus 8, so a 32-pixel-high button gets 24 + 16 = 40.
    return (leadingIconWidth > 0.0f ? leadingIconWidth : static_cast<float> (getHeight()) - 8.0f) + 16.0f;
}

float ToggleButton::leadingIconSize() const noexcept
{
    // For a 32-pixel button with no given width this is 31 - 8 = 23. Heights under 9 go negative,
    // which paintLeadingRow clamps to 0.
    return leadingIconWidth > 0.0f ? leadingIconWidth
                                   : juce::jmax (0.0f, static_cast<float> (getHeight()) - 1.0f) - 8.0f;
}

void ToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace PillPainting;

    const auto pill = pillArea (getWidth(), getHeight());
    const auto lastRow = pill.getHeight();
    // In zone mode the icon's on look comes from zoneOn, which the owner keeps, while the text
    // colour still follows getToggleState.
    const auto on = hasClickZone ? zoneOn : getToggleState();
    const auto outline = juce::Colour (ThemePalette::outline);

    if (framed)
    {
        g.setColour (juce::Colour (ThemePalette::surface));
        g.fillRoundedRectangle (pill, cornerRadius);
    }

    if (shouldDrawButtonAsHighlighted)
    {
        const auto top = juce::Colour (ThemePalette::buttonFill).brighter (0.1f);
        setVerticalBlend (g, top, halved (top), lastRow);

        const auto zoneWidth = getZoneWidth();

        // With a hovered zone, the fill is clipped to that side of the split so only the zone or
        // only the label part lights up. The saved state lifts the clip again before the outline
        // is drawn.
        if (hasClickZone && hoveredZone != -1 && zoneWidth > 0.0f)
        {
            const auto split = juce::roundToInt (zoneWidth);
            const juce::Graphics::ScopedSaveState state (g);

            // Zone 0 is the strip left of the split. Zone 1 is the rest, with its width floored at
            // 0.
            if (hoveredZone == 0)
                g.reduceClipRegion (0, 0, split, getHeight());
            else
                g.reduceClipRegion (split, 0, juce::jmax (0, getWidth() - split), getHeight());

            g.fillRoundedRectangle (pill, cornerRadius);
        }
        else
        {
            g.fillRoundedRectangle (pill, cornerRadius);
        }

        if (hasClickZone)
        {
            g.setColour (outline);
            g.drawRoundedRectangle (pill, cornerRadius, 1.0f);
        }
    }

    if (framed)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (pill, cornerRadius, 1.0f);
    }

    auto textColour = juce::Colour (ThemePalette::textMuted);
    auto iconColour = textColour;

    // Disabled buttons show both text and icon as muted text at alpha 0x4c, whatever the state.
    if (! isEnabled())
    {
        textColour = iconColour = PillPainting::withAlphaByte (ThemePalette::textMuted, 0x4c);
    }
    else
    {
        const auto idle = juce::Colour (shouldDrawButtonAsHighlighted ? ThemePalette::neutralGrey : ThemePalette::textMuted);
        // Text brightens while toggled on; the icon takes the accent when on. Idle parts turn
        // neutral grey under hover.
        textColour = getToggleState() ? juce::Colour (ThemePalette::textSecondary) : idle;
        iconColour = on ? juce::Colour (accentColour) : idle;
    }

    // The layouts are checked in order, so a main icon hides both the text and the leading icon.
    if (! mainIcon.isEmpty())
    {
        mainIcon.draw (g, pill.reduced (0.28f * lastRow), iconColour);
        return;
    }

    if (! leadingIcon.isEmpty())
    {
        paintLeadingRow (g, on, iconColour, textColour);
        return;
    }

    g.setColour (textColour);
    g.setFont (getMonoBoldFont (fontHeight));
    g.drawText (getButtonText(), pill, juce::Justification::centred, true);
}

void ToggleButton::paintLeadingRow (juce::Graphics& g, bool on, juce::Colour iconColour, juce::Colour textColour)
{
    const auto font = getMonoBoldFont (fontHeight);
    const auto iconSize = juce::jmax (0.0f, leadingIconSize());
    const auto zoneSlot = hasClickZone ? 1.0f : 0.0f;
    const auto zoneGap = hasClickZone ? 8.0f : 0.0f;
    // Seven slot widths, left to right: padding, icon, padding, a 1-pixel slot and an 8-pixel gap
    // for the zone divider (both 0 without a zone), the measured text, and padding. row[5] is the
    // text slot.
    const auto row = PillPainting::layoutRow<7> ({ 8.0f, iconSize, 8.0f, zoneSlot, zoneGap,
                                                   font.getStringWidthFloat (getButtonText()), 8.0f }, 5,
                                                 static_cast<float> (getWidth()), static_cast<float> (getHeight()), false);

    // Square and no larger than its slot, so a narrow slot shrinks the icon instead of stretching
    // it.
    const auto side = juce::jmin (row[1].getWidth(), iconSize);
    const auto iconBox = row[1].withSizeKeepingCentre (side, side);
    const auto accent = juce::Colour (accentColour);

    // A radial glow from the accent at alpha 0x26 fading to clear over 1.2 icon sides. A 24-pixel
    // icon gets a radius of 28.8, a disc 57.6 wide.
    if (on && isEnabled() && side > 0.0f)
    {
        const auto centre = iconBox.getCentre();
        const auto radius = 1.2f * side;
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (static_cast<juce::uint8> (0x26)), centre,
                                                 accent.withAlpha (static_cast<juce::uint8> (0)), centre.translated (radius, 0.0f),
                                                 true));
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
    }

    // The off icon is used only while off and only if one was set. Otherwise the same icon serves
    // both states, told apart by colour.
    auto& shown = (on || leadingOffIcon.isEmpty()) ? leadingIcon : leadingOffIcon;
    shown.draw (g, iconBox, iconColour);

    g.setColour (textColour);
    g.setFont (font);
    g.drawText (getButtonText(), row[5], juce::Justification::centredLeft, true);

    const auto zoneWidth = getZoneWidth();

    if (hasClickZone && zoneWidth > 0.0f)
    {
        g.setColour (juce::Colour (ThemePalette::outline));
        // The divider sits at the zone's right edge and runs from y 8 down to height minus 8.
        g.drawVerticalLine (juce::roundToInt (zoneWidth), 8.0f,
                            juce::jmax (0.0f, static_cast<float> (getHeight()) - 16.0f) + 8.0f);
    }
}

void ToggleButton::updateHoveredZone (float x)
{
    const auto zoneWidth = getZoneWidth();

    if (! hasClickZone || zoneWidth <= 0.0f)
        return;

    // An x exactly on the edge counts as the label part, matching the strict test in clicked.
    const auto zone = x < zoneWidth ? 0 : 1;

    if (zone != hoveredZone)
    {
        hoveredZone = zone;
        repaint();
    }
}

void ToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    updateHoveredZone (e.position.x);
    juce::Button::mouseEnter (e);
}

void ToggleButton::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredZone (e.position.x);
}

void ToggleButton::mouseExit (const juce::MouseEvent& e)
{
    if (hoveredZone != -1)
    {
        hoveredZone = -1;
        repaint();
    }

    juce::Button::mouseExit (e);
}

void ToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // The press position is kept because clicked receives only modifiers, and the zone test must
    // use where the press began.
    mouseDownX = e.x;
    juce::Button::mouseDown (e);
}

void ToggleButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (! splitMode)
    {
        juce::Button::clicked (modifiers);
        return;
    }

    const auto call = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    };

    // Modifiers take priority over position, so a shift-click inside the zone still goes to
    // onModifierClick.
    if (modifiers.isShiftDown() || modifiers.isAltDown())
    {
        call (onModifierClick);
        return;
    }

    const auto zoneWidth = getZoneWidth();

    // With no zone, getZoneWidth is -1 and the first test fails, so the click falls through to a
    // toggle.
    if (zoneWidth > 0.0f && zoneWidth > static_cast<float> (mouseDownX))
    {
        call (onZoneClick);
        return;
    }

    // With dontSendNotification, Button listeners are not told of the flip; onToggle is the
    // signal.
    setToggleState (! getToggleState(), juce::dontSendNotification);
    call (onToggle);
}
