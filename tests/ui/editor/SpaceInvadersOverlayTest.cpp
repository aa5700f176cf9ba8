/*
 * Checks the arcade overlay's keyboard handling, timer-driven stepping and drawing. The overlay
 * owns a game state that it advances once per timerCallback. Tests stop the timer and call
 * timerCallback themselves so the number of steps is exact. They then render the overlay and
 * sample pixels at places computed with the same field geometry the overlay draws with, writing a
 * picture for each theme and scale to a gallery folder.
 */
#include "ui/editor/SpaceInvadersOverlay.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct SpaceInvadersOverlayTest : KitFixture
    {
        /** Where the playing field lies in an overlay of this size, as the overlay draws it. */
        static juce::Rectangle<float> field (juce::Rectangle<int> bounds)
        {
            const auto w = static_cast<float> (bounds.getWidth()), h = static_cast<float> (bounds.getHeight());
            const auto s = juce::jmin (h / 256.0f, w / 224.0f) * 0.86f;
            return { w * 0.5f - 112.0f * s, h * 0.5f - 128.0f * s, 224.0f * s, 256.0f * s };
        }
    };
}

TEST_F (SpaceInvadersOverlayTest, TakesEveryKeyEscapeClosesAndReturnRestartsOnlyAfterTheGame)
{
    SpaceInvadersOverlay overlay;
    auto closes = 0;
    overlay.onClose = [&closes] { ++closes; };

    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());

    // Even an unbound key is reported as used.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (closes, 0) << "Shift+Escape is swallowed, not a close";
    // Plain Escape calls onClose once.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);

    // Each timerCallback is one step, so thirty calls leave tick at 30.
    for (int i = 0; i < 30; ++i)
        overlay.timerCallback();

    EXPECT_EQ (overlay.getGameState().tick, 30);
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (overlay.getGameState().tick, 30) << "Return while playing does nothing";
}

TEST_F (SpaceInvadersOverlayTest, DrawsTheFormationCannonAndScoreAndWritesPictures)
{
    const auto folder = galleryFolder ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto theme : themes)
    {
        useTheme (theme);
        SpaceInvadersOverlay overlay;
        // Stopped so that only the fifty manual steps below move the game before rendering.
        overlay.stopTimer();
        overlay.setSize (1100, 640);

        for (int i = 0; i < 50; ++i)
            overlay.timerCallback();

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (themeNames[(size_t) theme]) + " x" + juce::String (scale));
            const auto image = render (overlay, scale);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("arcade-") + themeNames[(size_t) theme]
                                                                 + "-x" + juce::String ((int) scale) + ".png")));

            const auto f = field (overlay.getLocalBounds());
            const auto s = f.getWidth() / 224.0f;
            const auto& game = overlay.getGameState();
            const juce::Colour green (ThemePalette::accentGreen), ground (0xff05070a);

            // The middle of an invader's full-width fifth sprite row, and of the cannon's base.
            const auto& invader = game.invaders[0];
            // Game units map to pixels through the field origin and s, then the render scale; with
            // sprite rows 12/11 units tall, 4.5 rows down is the middle of the fifth.
            const auto invaderPixel = juce::Point<float> (f.getX() + s * (invader.x + 6.0f), f.getY() + s * (invader.y + 4.5f * 12.0f / 11.0f)) * scale;
            const auto cannonPixel = juce::Point<float> (f.getX() + s * (game.playerX + 9.0f), f.getY() + s * (238.0f + 6.0f)) * scale;

            for (const auto p : { invaderPixel, cannonPixel })
            {
                const auto c = image.getPixelAt ((int) p.x, (int) p.y);
                // The sampled pixel must be closer to the accent green than to the background.
                EXPECT_LT (channelDistance (c, green), channelDistance (c, ground)) << p.toString();
            }

            // A strip starting 22 pixels above the field, 160 by 18 before render scaling, must
            // hold something other than the background.
            EXPECT_TRUE (hasInk (image, juce::Rectangle<float> (f.getX(), f.getY() - 22.0f, 160.0f, 18.0f).toNearestInt() * scale, ground))
                << "the score";
        }
    }
}

TEST_F (SpaceInvadersOverlayTest, GameOverScreenDarkensAndShowsItsTitle)
{
    SpaceInvadersOverlay overlay;
    overlay.stopTimer();
    overlay.setSize (800, 600);

    // A bomb on the cannon's last life ends the game.
    auto& game = overlay.getGameState();
    // One life left, a bomb just above the cannon, and a full bomb timer so no other bomb appears:
    // one timer step should end the game.
    game.lives = 1;
    game.bombs.assign (1, { game.playerX + 8.0f, SpaceInvadersOverlay::GameState::playerTop - 4.0f, true });
    game.bombTimer = SpaceInvadersOverlay::GameState::bombInterval;
    overlay.timerCallback();
    ASSERT_EQ (game.state, SpaceInvadersOverlay::GameState::lost);

    const auto image = render (overlay);
    ASSERT_TRUE (writePng (image, galleryFolder ("panel-gallery").getChildFile ("arcade-game-over.png")));
    // The band from 280 to 330 pixels down must carry ink, apart from black, within a channel
    // distance of 8 of accent yellow.
    const auto titleArea = juce::Rectangle<int> (0, 0, 800, 330).removeFromBottom (50);
    EXPECT_LE (channelDistance (inkIn (image, titleArea, juce::Colours::black), juce::Colour (ThemePalette::accentYellow)), 8);

    const auto tick = game.tick;
    overlay.timerCallback();
    EXPECT_EQ (game.tick, tick) << "no steps once the game is over";

    // Return after the game has ended starts a new one with full lives.
    overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (game.state, SpaceInvadersOverlay::GameState::playing);
    EXPECT_EQ (game.lives, 3);
}
