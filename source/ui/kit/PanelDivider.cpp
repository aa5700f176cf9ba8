#include "ui/kit/PanelDivider.h"

#include "ui/kit/ThemePalette.h"

float PanelDivider::screenX (const juce::MouseEvent& e) const
{
    // JUCE's desktop coordinates are already divided by the global scale factor: dividing
    // them again would make the divider trail the pointer whenever that factor is not 1.
    return localPointToGlobal (e.position).x;
}

void PanelDivider::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PanelDivider::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PanelDivider::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    lastX = screenX (e);
    repaint();
}

void PanelDivider::mouseDrag (const juce::MouseEvent& e)
{
    const auto x = screenX (e);

    if (onDrag)
        onDrag (lastX - x);

    lastX = x;
}

void PanelDivider::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void PanelDivider::paint (juce::Graphics& g)
{
    if (getHeight() <= 0)
        return;

    g.setColour (hovered || dragging ? juce::Colour (ThemePalette::accentGreen).withAlpha (static_cast<juce::uint8> (0x73))
                                     : juce::Colour (ThemePalette::outline));
    g.fillRect (getWidth() / 2, 0, 1, getHeight());
}
