/*
 * Runs the game's rules one tick at a time. newGame lays out the formation and resets every
 * counter; step moves the cannon and may fire, then advances the bullet, the formation, the bomb
 * drop and the bombs, in that order, before judging the result. Movement is in field units per
 * tick. Each random choice comes from a xorshift generator that newGame reseeds, so the same key
 * input replays the same game. The state stays playing until the formation is cleared (won), or an
 * invader reaches the cannon's line or the lives run out (lost).
 */
#include "ui/editor/SpaceInvadersGameState.h"

#include <algorithm>

namespace
{
    /** Whether two boxes overlap, edges that only touch not counted. */
    bool overlaps (float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) noexcept
    {
        // The comparisons are strict, so a bullet whose top edge only meets an invader's bottom
        // edge is no hit.
        return ax < bx + bw && ax + aw > bx && ay < by + bh && ay + ah > by;
    }
}

void SpaceInvadersGameState::newGame()
{
    invaders.clear();

    // Row 0 is the top row. For example, column 2 of row 1 starts at x = 16 + 16 × 2 = 48 and y =
    // 24 + 14 × 1 = 38.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            invaders.push_back ({ originX + (invaderWidth + gapX) * static_cast<float> (c),
                                  originY + (invaderHeight + gapY) * static_cast<float> (r), r, true });

    bombs.clear();
    bulletX = bulletY = 0.0f;
    bulletActive = false;
    // Centres the cannon: (224 − 18) / 2 = 103.
    playerX = (fieldWidth - playerWidth) * 0.5f;
    direction = 1;
    score = 0;
    lives = startLives;
    tick = 0;
    fireTimer = bombTimer = 0;
    state = playing;
    randomState = seed;
}

int SpaceInvadersGameState::aliveCount() const noexcept
{
    return static_cast<int> (std::count_if (invaders.begin(), invaders.end(), [] (const Invader& i) { return i.alive; }));
}

void SpaceInvadersGameState::step (bool leftHeld, bool rightHeld, bool fireHeld)
{
    // The timers stop at zero, so a timer at 0 means its action is ready.
    ++tick;
    fireTimer = std::max (0, fireTimer - 1);
    bombTimer = std::max (0, bombTimer - 1);

    if (leftHeld)
        playerX -= playerSpeed;

    if (rightHeld)
        playerX += playerSpeed;

    // Holding both arrows cancels out; the clamp keeps the cannon within 0 .. 206.
    playerX = std::clamp (playerX, 0.0f, fieldWidth - playerWidth);

    // Only one bullet flies at a time. Shots are at least fireCooldown (16) ticks apart, even when
    // the last bullet ended sooner.
    if (fireHeld && fireTimer == 0 && ! bulletActive)
    {
        bulletActive = true;
        fireTimer = fireCooldown;
        bulletX = playerX + playerWidth * 0.5f - bulletWidth * 0.5f;
        // The bullet starts centred on the cannon, with its bottom on the cannon's top.
        bulletY = playerTop - bulletHeight;
    }

    moveBullet();
    moveFormation();
    dropBomb();
    moveBombs();

    // moveBombs may already have set lost this tick. That result stands, and the formation check
    // is skipped.
    if (state != playing)
        return;

    if (aliveCount() == 0)
        state = won;
    else if (std::any_of (invaders.begin(), invaders.end(),
                          [] (const Invader& i) { return i.alive && i.y + invaderHeight >= playerTop; }))
        state = lost;
}

void SpaceInvadersGameState::moveBullet()
{
    if (! bulletActive)
        return;

    bulletY -= bulletSpeed;

    // The bullet is gone once its bottom edge has passed above y = 0.
    if (bulletY + bulletHeight < 0.0f)
    {
        bulletActive = false;
        return;
    }

    // Only the first live invader in vector order that overlaps is hit; the return stops any
    // second hit from the same bullet.
    for (auto& invader : invaders)
    {
        if (invader.alive && overlaps (bulletX, bulletY, bulletWidth, bulletHeight,
                                       invader.x, invader.y, invaderWidth, invaderHeight))
        {
            invader.alive = false;
            bulletActive = false;
            // This equals 5 × (6 − row): the top row (0) scores 30 and the bottom row (4) scores
            // 10.
            score += 5 * rows - 5 * invader.row + 5;
            return;
        }
    }
}

void SpaceInvadersGameState::moveFormation()
{
    const auto alive = aliveCount();

    if (alive == 0)
        return;

    auto minX = fieldWidth, maxRight = 0.0f;

    for (const auto& invader : invaders)
    {
        if (invader.alive)
        {
            minX = std::min (minX, invader.x);
            maxRight = std::max (maxRight, invader.x + invaderWidth);
        }
    }

    const auto total = static_cast<float> (rows * columns);
    // The speed grows with kills, as (1 + 1.5 × killed / 40) × 0.35. With all 40 alive that is
    // 0.35; with one left it is 0.35 × 2.4625 ≈ 0.86. direction gives the sign.
    const auto step = ((total - static_cast<float> (alive)) / total * 1.5f + 1.0f) * baseStep * static_cast<float> (direction);
    // Turns when the next step would take the live edge past the margin. Moving right, the limit
    // is 224 − 8 = 216, so maxRight 215.7 plus step 0.35 = 216.05 turns.
    const auto turns = (direction > 0 && fieldWidth - edgeMargin < maxRight + step)
                    || (direction < 0 && edgeMargin > minX + step);

    if (turns)
        direction = -direction;

    // On a turning tick, live invaders drop by dropDistance instead of moving sideways. Dead
    // invaders are never moved.
    for (auto& invader : invaders)
    {
        if (! invader.alive)
            continue;

        if (turns)
            invader.y += dropDistance;
        else
            invader.x += step;
    }
}

void SpaceInvadersGameState::dropBomb()
{
    const auto alive = aliveCount();

    // At most maxBombs (3) bombs are in flight, with at least bombInterval (45) ticks between
    // drops.
    if (bombTimer > 0 || static_cast<int> (bombs.size()) >= maxBombs || alive == 0)
        return;

    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;

    // Picks the n-th live invader in vector order. For example, with 7 alive and randomState % 7 =
    // 2, the third live invader drops the bomb.
    auto n = static_cast<int> (randomState % static_cast<std::uint32_t> (alive));

    for (const auto& invader : invaders)
    {
        if (invader.alive && n-- == 0)
        {
            // The bomb starts centred under the chosen invader's bottom edge.
            bombs.push_back ({ invader.x + invaderWidth * 0.5f - bombWidth * 0.5f, invader.y + invaderHeight, true });
            break;
        }
    }

    // The interval restarts only after a drop that passed the checks above.
    bombTimer = bombInterval;
}

void SpaceInvadersGameState::moveBombs()
{
    // Spent bombs are only flagged here and stay in the vector until the erase below, so the loop
    // never removes elements while it iterates.
    for (auto& bomb : bombs)
    {
        bomb.y += bombSpeed;

        if (overlaps (bomb.x, bomb.y, bombWidth, bombHeight, playerX, playerTop, playerWidth, playerHeight))
        {
            bomb.active = false;

            // Each hit costs one life. At zero the game is lost, though the remaining bombs still
            // move this tick.
            if (--lives < 1)
            {
                lives = 0;
                state = lost;
            }
        }
        else if (bomb.y > fieldHeight)
        {
            bomb.active = false;
        }
    }

    // Erase–remove clears every bomb flagged inactive above.
    bombs.erase (std::remove_if (bombs.begin(), bombs.end(), [] (const Bomb& b) { return ! b.active; }), bombs.end());
}
