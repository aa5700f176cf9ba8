/*
 * Draws and drives the arcade game. The constructor builds three sprites from rows of bits and
 * starts a 16 ms timer. Each tick steps the game with the arrow and Space keys read as held, and
 * paint scales the 224 × 256 field to fit the component and draws everything in screen pixels.
 * keyPressed handles only quitting through onClose and restarting after a game ends; movement and
 * firing never pass through it.
 */
#include "ui/editor/SpaceInvadersOverlay.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

#include <cstring>
#include <initializer_list>

namespace
{
    /** A sprite from rows of "1" (a pixel in the colour) and "0" (transparent). */
    juce::Image makeSprite (std::initializer_list<const char*> rows, juce::Colour colour)
    {
        // The width is taken from the first row alone, so every row must be at least that long.
        const auto width = static_cast<int> (std::strlen (*rows.begin()));
        // The true argument clears the image, so pixels not set stay transparent.
        juce::Image image (juce::Image::ARGB, width, static_cast<int> (rows.size()), true, juce::SoftwareImageType());
        int y = 0;

        for (const auto* row : rows)
        {
            for (int x = 0; x < width; ++x)
                if (row[x] == '1')
                    image.setPixelAt (x, y, colour);

            ++y;
        }

        return image;
    }

    // Plain means no Shift, Ctrl or Alt is held; Command is not checked.
    bool isPlain (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    }
}

SpaceInvadersOverlay::SpaceInvadersOverlay()
{
    const juce::Colour green (ThemePalette::accentGreen);

    invaderFrameA = makeSprite ({ "00100000100", "00010001000", "00111111100", "01101110110",
                                  "11111111111", "10111111101", "10100000101", "00011011000" }, green);
    invaderFrameB = makeSprite ({ "00100000100", "10010001001", "10111111101", "11101110111",
                                  "11111111111", "01111111110", "00100000100", "01000000010" }, green);
    cannon = makeSprite ({ "0000001000000", "0000011100000", "0000011100000", "0111111111110",
                           "1111111111111", "1111111111111", "1111111111111", "1111111111111" }, green);

    // Opaque because paint fills the whole area first. Keyboard focus is wanted so that keyPressed
    // receives Escape and Return.
    setOpaque (true);
    setWantsKeyboardFocus (true);
    startTimer (16);
}

bool SpaceInvadersOverlay::keyPressed (const juce::KeyPress& key)
{
    // onClose is optional; with none set, Escape is swallowed and nothing happens.
    if (isPlain (key) && key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
    }
    else if (isPlain (key) && key.getKeyCode() == juce::KeyPress::returnKey && game.state != GameState::playing)
    {
        game.newGame();
    }

    // Returns true for every key, ignored ones included, so no key reaches the editor while the
    // overlay has focus.
    return true;
}

void SpaceInvadersOverlay::timerCallback()
{
    // Keys are sampled once per tick, so a key pressed and released between two ticks is missed.
    if (game.state == GameState::playing)
        game.step (juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::leftKey),
                   juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::rightKey),
                   juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey));

    // Repaints after the game ends as well, so the end screen keeps being drawn.
    repaint();
}

void SpaceInvadersOverlay::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // Fits the field to the tighter axis with a 14% margin. For example, a 448 × 600 component
    // gives min(2.34, 2.0) × 0.86 = 1.72 pixels per unit.
    const auto s = juce::jmin (h / GameState::fieldHeight, w / GameState::fieldWidth) * 0.86f;
    // Centres the scaled field in the component.
    const auto ox = w * 0.5f - GameState::fieldWidth * s * 0.5f;
    const auto oy = h * 0.5f - GameState::fieldHeight * s * 0.5f;
    const juce::Colour green (ThemePalette::accentGreen), yellow (ThemePalette::accentYellow);

    g.fillAll (juce::Colour (0xff05070a));
    g.setColour (green.withAlpha (static_cast<juce::uint8> (0x59)));
    g.drawRect (juce::Rectangle<float> (ox, oy, GameState::fieldWidth * s, GameState::fieldHeight * s), 2.0f);
    // Low resampling quality is for the enlarged sprites, so their pixels are not smoothed.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);

    // The sprite is scaled first and then moved, so x and y are its top-left corner on screen.
    const auto drawSprite = [&g] (const juce::Image& sprite, float x, float y, float scale)
    {
        g.drawImageTransformed (sprite, juce::AffineTransform::scale (scale).translated (x, y));
    };

    // Frames alternate every 20 ticks: ticks 0–19 show B and ticks 20–39 show A. tick stops once
    // the game ends, which freezes the frame.
    const auto& invaderFrame = (game.tick / 20) % 2 == 1 ? invaderFrameA : invaderFrameB;

    for (const auto& invader : game.invaders)
        if (invader.alive)
            drawSprite (invaderFrame, ox + s * invader.x, oy + s * invader.y, s * GameState::invaderWidth / 11.0f);

    // Stretches the 13-pixel-wide cannon across playerWidth field units.
    drawSprite (cannon, ox + s * game.playerX, oy + s * GameState::playerTop, s * GameState::playerWidth / 13.0f);

    if (game.bulletActive)
    {
        g.setColour (green);
        g.fillRect (ox + s * game.bulletX, oy + s * game.bulletY, s * GameState::bulletWidth, s * GameState::bulletHeight);
    }

    g.setColour (yellow);

    for (const auto& bomb : game.bombs)
        g.fillRect (ox + s * bomb.x, oy + s * bomb.y, s * GameState::bombWidth, s * GameState::bombHeight);

    g.setColour (juce::Colour (ThemePalette::text));
    g.setFont (getMonoBoldFont (14.0f));
    // The score sits 22 pixels above the field, outside it; this offset is in screen pixels, not
    // field units.
    g.drawText ("SCORE " + juce::String (game.score), juce::Rectangle<float> (ox, oy - 22.0f, 160.0f, 18.0f),
                juce::Justification::centredLeft, false);

    // Lives are drawn as cannons at 70% width, placed right to left from the field's right edge
    // with 6-pixel gaps.
    const auto lifeWidth = s * GameState::playerWidth * 0.7f;

    for (int i = 1; i <= game.lives; ++i)
        drawSprite (cannon, ox + GameState::fieldWidth * s - static_cast<float> (i) * (lifeWidth + 6.0f), oy - 22.0f,
                    lifeWidth / 13.0f);

    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x2e)));

    // Darkens every third pixel row across the whole component, not only the field.
    for (int y = 0; y < getHeight(); y += 3)
        g.fillRect (0, y, getWidth(), 1);

    // While playing, drawing ends here. Otherwise a dimming layer and the result text go on top.
    if (game.state == GameState::playing)
        return;

    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x8c)));
    g.setColour (game.state == GameState::won ? green : yellow);
    g.setFont (getMonoBoldFont (42.0f));
    // The result text ends at 55% of the height, and the hint line starts just below it.
    g.drawText (game.state == GameState::won ? "YOU WIN" : "GAME OVER", juce::Rectangle<float> (0.0f, 0.0f, w, 0.55f * h),
                juce::Justification::centredBottom, false);
    g.setColour (juce::Colour (ThemePalette::text));
    g.setFont (getMonoBoldFont (16.0f));
    g.drawText ("PRESS ENTER TO PLAY AGAIN     ESC TO QUIT", juce::Rectangle<float> (0.0f, 0.55f * h, w, 0.45f * h),
                juce::Justification::centredTop, false);
}
