/*
 * Paints one vertical pixel column in the outline colour and paints nothing when the vertical
 * insets use up the whole height.
 */
#include "ui/kit/VerticalDivider.h"

#include "ui/kit/ThemePalette.h"

VerticalDivider::VerticalDivider (float vertical, float horizontal)
    : verticalInset (vertical), horizontalInset (horizontal)
{
    setInterceptsMouseClicks (false, false);
}

void VerticalDivider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto length = static_cast<float> (getHeight()) - 2.0f * verticalInset;

    if (length <= 0.0f)
        return;

    // Truncated to a whole pixel. Width 9 with inset 4 gives 1 / 2 + 4 = 4.5, drawn at x 4.
    const auto x = std::trunc (juce::jmax (0.0f, w - 2.0f * horizontalInset) / 2.0f + horizontalInset);
    g.setColour (juce::Colour (ThemePalette::outline));
    g.fillRect (juce::Rectangle<float> (x, verticalInset, 1.0f, length));
}
