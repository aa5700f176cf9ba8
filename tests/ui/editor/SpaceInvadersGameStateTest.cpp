/*
 * Steps the arcade game's state directly, without drawing, and checks its layout, scoring, pacing
 * and end conditions. Tests reach into the public state (invaders, bullet, bombs, bomb timer,
 * lives, state) to set up exact situations. They then call step with the left, right and fire
 * inputs for one tick and read the result. Setting bombTimer to bombInterval before a step keeps a
 * new bomb from appearing in that step. aimAt places the bullet so the next step hits a chosen
 * invader, and bombStarts records where bombs appear over a run.
 */
#include "ui/editor/SpaceInvadersGameState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Game = SpaceInvadersGameState;

    /** Puts the bullet just below the invader, so that the next step hits it. */
    void aimAt (Game& game, const Game::Invader& invader)
    {
        // Centred on the invader's width, one unit under its bottom edge.
        game.bulletActive = true;
        game.bulletX = invader.x + Game::invaderWidth * 0.5f;
        game.bulletY = invader.y + Game::invaderHeight + 1.0f;
    }

    /** Where each bomb starts, over a number of steps with no key held. */
    std::vector<float> bombStarts (Game& game, int steps)
    {
        std::vector<float> starts;

        // Stops early once the game leaves playing, so a lost game yields fewer starts.
        for (int i = 0; i < steps && game.state == Game::playing; ++i)
        {
            const auto before = game.bombs.size();
            game.step (false, false, false);

            // A longer bomb list means this step dropped a bomb, taken to be the last element.
            if (game.bombs.size() > before)
                starts.push_back (game.bombs.back().x);
        }

        return starts;
    }
}

TEST (SpaceInvadersGame, StartsWithTheFullFormationAndTheCannonCentred)
{
    const Game game;

    // Forty invaders in rows of eight: index 9 is row 1, column 1 at (32, 38) and index 39 is row
    // 4, column 7 at (128, 80), so columns lie 16 apart and rows 14 apart.
    ASSERT_EQ (game.invaders.size(), 40u);
    EXPECT_EQ (game.invaders[9].x, 32.0f) << "row 1, column 1";
    EXPECT_EQ (game.invaders[9].y, 38.0f);
    EXPECT_EQ (game.invaders[39].x, 128.0f);
    EXPECT_EQ (game.invaders[39].y, 80.0f);
    EXPECT_EQ (game.playerX, 103.0f);
    EXPECT_EQ (game.lives, 3);
    EXPECT_EQ (game.state, Game::playing);
}

TEST (SpaceInvadersGame, HoldingFireShootsOneBulletAtATimeAtMostEverySixteenTicks)
{
    Game game;
    std::vector<int> shotTicks;
    auto wasActive = false;

    for (int i = 0; i < 200 && game.state == Game::playing; ++i)
    {
        game.step (false, false, true);

        // A shot counts on the tick the bullet turns active after being inactive, so a bullet in
        // flight holds back the next one.
        if (game.bulletActive && ! wasActive)
            shotTicks.push_back (game.tick);

        wasActive = game.bulletActive;
    }

    // Two hundred held ticks must give at least three shots, each at least fireCooldown ticks
    // after the previous one.
    ASSERT_GE (shotTicks.size(), 3u);

    for (size_t i = 1; i < shotTicks.size(); ++i)
        EXPECT_GE (shotTicks[i] - shotTicks[i - 1], Game::fireCooldown);
}

TEST (SpaceInvadersGame, RowsScoreFromThirtyAtTheTopToTenAtTheBottomAndEightHundredInAll)
{
    Game game;
    // Index 0 is in the top row, worth 30; index 32 starts the bottom row (32 / 8 = 4) and adds
    // 10.
    aimAt (game, game.invaders[0]);
    game.step (false, false, false);
    EXPECT_EQ (game.score, 30);
    EXPECT_FALSE (game.invaders[0].alive);
    EXPECT_FALSE (game.bulletActive);

    aimAt (game, game.invaders[32]);
    game.step (false, false, false);
    EXPECT_EQ (game.score, 40) << "a bottom-row invader is worth 10";

    // Shooting the rest one at a time: eight invaders in each of five rows whose values sum to 100
    // give 8 × 100 = 800, and the last kill wins.
    for (auto& invader : game.invaders)
    {
        if (! invader.alive)
            continue;

        game.bombs.clear(); // keep the cannon alive while clearing the field
        aimAt (game, invader);
        game.step (false, false, false);
        ASSERT_FALSE (invader.alive);
    }

    EXPECT_EQ (game.score, 800);
    EXPECT_EQ (game.state, Game::won);
}

TEST (SpaceInvadersGame, FormationSpeedsUpAsItThinsOut)
{
    Game full;
    const auto x0 = full.invaders[0].x;
    full.step (false, false, false);
    // With all 40 alive the formation moves 0.35 per step.
    EXPECT_NEAR (full.invaders[0].x - x0, 0.35f, 1.0e-4f);

    Game last;
    for (size_t i = 1; i < last.invaders.size(); ++i)
        last.invaders[i].alive = false;

    const auto x1 = last.invaders[0].x;
    last.step (false, false, false);
    // With 39 of 40 gone the step grows to (1 + 1.5 × 39/40) × 0.35 = 2.4625 × 0.35 ≈ 0.862.
    EXPECT_NEAR (last.invaders[0].x - x1, (39.0f / 40.0f * 1.5f + 1.0f) * 0.35f, 1.0e-4f);
}

TEST (SpaceInvadersGame, FormationTurnsAndDropsAtTheEdge)
{
    Game game;
    const auto y0 = game.invaders[0].y;
    auto steps = 0;

    // Steps until the direction flips, capped at 1000 so a formation that does not turn fails
    // instead of hanging.
    while (game.direction > 0 && steps < 1000)
    {
        game.step (false, false, false);
        ++steps;
    }

    EXPECT_EQ (game.direction, -1);
    EXPECT_EQ (game.invaders[0].y - y0, Game::dropDistance);
    // Index 7, the right end of the top row, must still sit inside the edge margin after turning.
    EXPECT_LE (game.invaders[7].x + Game::invaderWidth, Game::fieldWidth - Game::edgeMargin);
}

TEST (SpaceInvadersGame, ThreeBombHitsLoseAndANewGameRepeatsTheBombs)
{
    Game game;
    const auto firstBombs = bombStarts (game, 300);
    ASSERT_FALSE (firstBombs.empty());

    game.newGame();

    for (int hit = 1; hit <= 3; ++hit)
    {
        // One bomb four units above the cannon's top and eight units in from its left edge, placed
        // to hit on the next step.
        game.bombs.assign (1, { game.playerX + 8.0f, Game::playerTop - 4.0f, true });
        game.bombTimer = Game::bombInterval; // no new bomb in this step
        game.step (false, false, false);
        EXPECT_EQ (game.lives, 3 - hit);
        EXPECT_TRUE (game.bombs.empty());
    }

    EXPECT_EQ (game.state, Game::lost);

    game.newGame();
    // The new game repeats the first game's bomb positions, so bomb placement starts over with
    // each game.
    EXPECT_EQ (bombStarts (game, 300), firstBombs);
}

TEST (SpaceInvadersGame, AnInvaderReachingTheCannonRowLoses)
{
    Game game;

    // Moves the bottom row, at y 80, down to playerTop − invaderHeight − 1, so its lower edge ends
    // one unit above the cannon row.
    for (auto& invader : game.invaders)
        invader.y += Game::playerTop - Game::invaderHeight - 81.0f;

    game.bombTimer = Game::bombInterval;
    game.step (false, false, false);
    // One unit short, the first step leaves the game running.
    EXPECT_EQ (game.state, Game::playing);

    for (int i = 0; i < 1000 && game.state == Game::playing; ++i)
    {
        game.bombTimer = Game::bombInterval; // no bombs: only the formation can end the game
        game.step (false, false, false);
    }

    EXPECT_EQ (game.state, Game::lost);
    // Unchanged lives show the loss came from the formation.
    EXPECT_EQ (game.lives, 3) << "lost to the formation, not to bombs";
}

TEST (SpaceInvadersGame, CannonStaysOnTheField)
{
    Game game;

    for (int i = 0; i < 100; ++i)
        game.step (true, false, false);

    // A hundred steps left pin the cannon at 0; two hundred right stop it at fieldWidth −
    // playerWidth.
    EXPECT_EQ (game.playerX, 0.0f);

    for (int i = 0; i < 200; ++i)
        game.step (false, true, false);

    EXPECT_EQ (game.playerX, Game::fieldWidth - Game::playerWidth);
}
