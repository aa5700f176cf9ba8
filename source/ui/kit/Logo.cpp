/*
 * Draws the header mark at a scale of height / 60 and wobbles its bars on demand. A mouse-down
 * either calls onMarkClick, when it lands in markArea as left by the last paint, or flips
 * animating. While animating, a 16 ms timer advances phase and repaints, and paint shifts each bar
 * vertically by a sine of phase. paint recomputes markArea on every call from the first letter's
 * glyph width, so mouseDown tests the letter only once a paint has run.
 */
#include "ui/kit/Logo.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    constexpr float fullTurns = 628.31854f; // 200 pi: the phase wraps here, keeping sin() exact

    // The five bars in units of height / 60: x, y, width, height.
    constexpr float bars[5][4] { { 0.0f, 14.0f, 9.0f, 35.0f }, { 15.0f, 7.0f, 9.0f, 48.0f },
                                 { 30.0f, 36.0f, 9.0f, 19.0f }, { 45.0f, 8.0f, 9.0f, 41.0f },
                                 { 60.0f, 36.0f, 9.0f, 19.0f } };

    const juce::String productName (JucePlugin_Name);
}

bool Logo::hitTest (int x, int)
{
    // Clicks count only within 220 / 60 of the height from the left edge: at a height of 30 that
    // is x from 0 to 110. Clicks further right fall through to whatever lies beneath.
    return x >= 0 && static_cast<float> (x) <= static_cast<float> (getHeight()) / 60.0f * 220.0f;
}

void Logo::mouseDown (const juce::MouseEvent& e)
{
    if (onMarkClick && markArea.contains (e.position))
    {
        onMarkClick();
        return;
    }

    // A click on the mark has already returned above, so it never starts or stops the wobble.
    animating = ! animating;

    if (onAnimationToggled)
        onAnimationToggled (animating);

    // A still logo is cached; a moving one would only rebuild the cache every frame.
    setBufferedToImage (! animating);

    if (animating)
    {
        // Each start begins from phase 0, so the ripple always opens with the same bar positions.
        phase = 0.0f;
        startTimer (16);
    }
    else
    {
        stopTimer();
        repaint();
    }
}

void Logo::timerCallback()
{
    phase += 0.15f;

    if (phase > fullTurns)
        phase -= fullTurns;

    repaint();
}

void Logo::paint (juce::Graphics& g)
{
    const auto height = static_cast<float> (getHeight());
    const auto s = height / 60.0f;
    const auto text = juce::Colour (ThemePalette::text);
    const auto accent = juce::Colour (ThemePalette::accentGreen);

    g.setColour (animating ? accent : text);

    for (int i = 0; i < 5; ++i)
    {
        const auto* bar = bars[i];
        // Bar i runs 1.2 radians ahead of bar i - 1, which makes the bars ripple. The drop is at
        // most 6 units, that is 6 * s pixels: 3 pixels at a height of 30.
        const auto drop = animating ? std::sin (1.2f * static_cast<float> (i) + phase) * 6.0f : 0.0f;
        g.fillRoundedRectangle (bar[0] * s, (bar[1] + drop) * s, bar[2] * s, bar[3] * s, 3.5f * s);
    }

    g.setColour (text.withAlpha (static_cast<juce::uint8> (0x26)));
    g.fillRect (juce::Rectangle<float> (85.0f * s, 10.0f * s, 2.0f * s, 38.0f * s));

    const auto font = getMonoBoldFont (24.0f);
    const auto first = productName.substring (0, 1);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, first, 0.0f, 0.0f);
    const auto glyphWidth = glyphs.getBoundingBox (0, -1, true).getWidth();

    const auto left = 102.0f * s;
    // Two pixels wider than the glyph; this is the area that mouseDown tests for onMarkClick.
    markArea = { left, 0.0f, glyphWidth + 2.0f, height };

    g.setFont (font);
    g.setColour (accent);
    g.drawText (first, markArea, juce::Justification::centredLeft, false);

    g.setColour (text);
    g.drawText ("/" + productName.substring (1), juce::Rectangle<float> (left + glyphWidth + 1.0f, 0.0f, 150.0f, height),
                juce::Justification::centredLeft, false);
}
