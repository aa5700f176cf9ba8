#pragma once

#include <cstdint>
#include <vector>

/** The arcade game's whole state and rules, in field units: a field 224 wide and 256 high, y
    growing downward. A formation of 5 x 8 invaders marches sideways and down and drops bombs;
    the cannon at the bottom moves and shoots. Every game starts with the same random sequence.
*/
struct SpaceInvadersGameState
{
    static constexpr float fieldWidth = 224.0f, fieldHeight = 256.0f;
    static constexpr int rows = 5, columns = 8;
    static constexpr float invaderWidth = 12.0f, invaderHeight = 8.0f;
    static constexpr float gapX = 4.0f, gapY = 6.0f;
    static constexpr float originX = 16.0f, originY = 24.0f;
    static constexpr float edgeMargin = 8.0f;
    static constexpr float baseStep = 0.35f;
    static constexpr float dropDistance = 8.0f;
    static constexpr float playerWidth = 18.0f, playerHeight = 8.0f;
    static constexpr float playerTop = fieldHeight - 18.0f;
    static constexpr float playerSpeed = 2.2f;
    static constexpr float bulletWidth = 2.0f, bulletHeight = 6.0f, bulletSpeed = 6.0f;
    static constexpr float bombWidth = 2.0f, bombHeight = 6.0f, bombSpeed = 2.2f;
    static constexpr int fireCooldown = 16;
    static constexpr int bombInterval = 45;
    static constexpr int maxBombs = 3;
    static constexpr int startLives = 3;
    static constexpr std::uint32_t seed = 0x1234567;

    enum State { playing = 0, won = 1, lost = 2 };

    struct Invader { float x, y; int row; bool alive; };
    struct Bomb { float x, y; bool active; };

    SpaceInvadersGameState() { newGame(); }

    /** Puts every variable back to its start value, the random generator included. */
    void newGame();

    /** One tick of the game while playing, with the keys held at this moment. */
    void step (bool leftHeld, bool rightHeld, bool fireHeld);

    int aliveCount() const noexcept;

    std::vector<Invader> invaders;
    std::vector<Bomb> bombs;
    float bulletX = 0.0f, bulletY = 0.0f;
    bool bulletActive = false;
    float playerX = 0.0f;
    int direction = 1;
    int score = 0;
    int lives = startLives;
    int tick = 0;
    int fireTimer = 0, bombTimer = 0;
    int state = playing;
    std::uint32_t randomState = seed;

private:
    void moveBullet();
    void moveFormation();
    void dropBomb();
    void moveBombs();
};
