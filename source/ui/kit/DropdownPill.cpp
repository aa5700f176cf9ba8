/*
 * A pill-shaped selector over a fixed list of texts. A mouse-up inside the enabled pill opens a
 * popup menu through showMenu, and the chosen item comes back asynchronously to menuResult.
 * menuResult stamps the time of every result, a dismissal included, and mayOpenMenu compares
 * against that stamp so the click that closed a menu cannot reopen it at once. Menu item IDs are
 * indices plus one, because a result of 0 means no choice. paint lays out a row of nine slots
 * through PillPainting::layoutRow and draws the icon, label, divider and triangle into them.
 */
#include "ui/kit/DropdownPill.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/PillPainting.h"
#include "ui/kit/ThemePalette.h"

DropdownPill::DropdownPill (juce::StringArray itemTexts, juce::uint32 accent)
    : items (std::move (itemTexts)), accentColour (accent)
{
    // The drawing is cached; each setter calls repaint, which also renews the cache.
    setBufferedToImage (true);
}

void DropdownPill::setSelectedIndex (int index)
{
    selectedIndex = index;
    repaint();
}

juce::String DropdownPill::getSelectedText() const
{
    // Guards both ends: index -1, or 5 with three items, both give an empty text.
    return juce::isPositiveAndBelow (selectedIndex, items.size()) ? items[selectedIndex] : juce::String();
}

void DropdownPill::setAccentColour (juce::uint32 argb)
{
    accentColour = argb;
    repaint();
}

void DropdownPill::setIcon (const juce::String& svgText, float size)
{
    icon.setSvg (svgText);
    iconSize = size;
    repaint();
}

bool DropdownPill::mayOpenMenu (juce::uint32 now, juce::uint32 lastTime) noexcept
{
    // Unsigned subtraction still gives the elapsed time across a wrap of the counter. With a last
    // result at 1000: 1200 gives 200 > 199 and opens; 1150 gives 150 and does not.
    return now - lastTime > 199;
}

void DropdownPill::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DropdownPill::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DropdownPill::mouseUp (const juce::MouseEvent& e)
{
    // A press dragged off the pill before its release is taken back, as with a button.
    if (! getLocalBounds().toFloat().contains (e.position))
        return;

    // A disabled pill never opens its menu.
    if (isEnabled() && mayOpenMenu (juce::Time::getMillisecondCounter(), lastMenuTime))
        showMenu();
}

void DropdownPill::showMenu()
{
    juce::PopupMenu menu;

    // IDs run from 1 so that 0 stays free for a dismissed menu; only the item at selectedIndex is
    // ticked.
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], true, i == selectedIndex);

    // Anchored at the pointer, as a plain menu is; the deletion check closes the menu with the pill.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMousePosition()
                             .withMinimumWidth (getWidth())
                             .withDeletionCheck (*this);

    // If the pill is deleted before the result arrives, the safe pointer is null and the result is
    // dropped.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<DropdownPill> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->menuResult (result);
    });
}

void DropdownPill::menuResult (int itemId)
{
    // Stamped before the dismissal check, so a click on the pill that closes the menu falls within
    // 199 ms and its mouse-up does not reopen it.
    lastMenuTime = juce::Time::getMillisecondCounter();

    if (itemId <= 0)
        return;

    // ID back to an index; onChange is called even when the same item is chosen again.
    selectedIndex = itemId - 1;
    repaint();

    if (onChange)
        onChange (selectedIndex);
}

void DropdownPill::paint (juce::Graphics& g)
{
    using namespace PillPainting;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto pill = pillArea (getWidth(), getHeight());
    const auto fill = juce::Colour (ThemePalette::buttonFill);
    const auto enabled = isEnabled();

    // Only an enabled, hovered pill gets a vertical blend starting from a brightened fill;
    // otherwise the fill is flat.
    if (enabled && hovered)
    {
        const auto top = fill.brighter (0.1f);
        setVerticalBlend (g, top, halved (top), h - 1.0f);
    }
    else
    {
        g.setColour (fill);
    }

    g.fillRoundedRectangle (pill, cornerRadius);

    const auto muted = withAlphaByte (ThemePalette::textMuted, 0x4c);

    if (! enabled)
    {
        g.setColour (muted);
        g.drawRoundedRectangle (pill, cornerRadius, 1.0f);
    }

    const auto content = enabled ? juce::Colour (accentColour) : muted;
    const auto font = getMonoBoldFont (14.0f);
    const auto label = getSelectedText();
    const juce::String triangle (juce::CharPointer_UTF8 ("\xe2\x96\xbe"));
    const auto hasIcon = ! icon.isEmpty();
    // The given icon size, or the height less 8 when it is 0 or less (a height of 32 gives 24);
    // with no icon, both the slot and its gap are zero.
    const auto side = hasIcon ? (iconSize > 0.0f ? iconSize : h - 8.0f) : 0.0f;

    // Slots in order: margin, icon, gap, label, margin, divider, margin, triangle, margin; the
    // label and triangle slots take their text widths.
    const auto row = layoutRow<9> ({ 8.0f, side, hasIcon ? 8.0f : 0.0f,
                                     font.getStringWidthFloat (label), 8.0f, 1.0f, 8.0f,
                                     font.getStringWidthFloat (triangle), 8.0f },
                                   3, w, h, false);

    g.setColour (content.withAlpha (static_cast<juce::uint8> (0x40)));
    // A one-pixel divider at slot 5's centre, floored to a whole pixel and inset 8 pixels from the
    // top and bottom; jmax keeps pills under 16 pixels high from getting a negative height.
    g.fillRect (juce::Rectangle<float> (std::floor (row[5].getCentreX()), 8.0f, 1.0f, juce::jmax (0.0f, h - 16.0f)));

    if (hasIcon)
    {
        // The icon's square is the smaller of its side and its slot's width, so a squeezed slot
        // shrinks the icon rather than letting it overflow.
        const auto box = juce::jmax (0.0f, juce::jmin (side, row[1].getWidth()));
        icon.draw (g, row[1].withSizeKeepingCentre (box, box), content);
    }

    g.setColour (content);
    g.setFont (font);
    // The label may be cut short with an ellipsis when its slot is too narrow; the triangle is
    // not.
    g.drawText (label, row[3], juce::Justification::centredLeft, true);
    g.drawText (triangle, row[7], juce::Justification::centred, false);
}
