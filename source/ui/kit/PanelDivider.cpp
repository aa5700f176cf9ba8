#include "ui/kit/PanelDivider.h"

#include "ui/kit/ThemePalette.h"

float PanelDivider::screenX (const juce::MouseEvent& e) const
{
    const auto x = localPointToGlobal (e.position).x;
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    return scale != 1.0f ? x / scale : x;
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
