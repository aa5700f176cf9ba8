#pragma once

#include "ui/editor/SpaceInvadersGameState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The hidden arcade game over the editor's content below the header, opened and closed by a
    click on the logo mark. While open it takes every key press and runs the game on its own 16 ms
    timer; the arrows and Space are read as held keys at each step.
*/
class SpaceInvadersOverlay : public juce::Component,
                             public juce::Timer
{
public:
    using GameState = SpaceInvadersGameState;

    SpaceInvadersOverlay();

    /** Called on Escape; filled by the editor with its closing operation. */
    std::function<void()> onClose;

    void paint (juce::Graphics&) override;

    /** Escape closes, Return starts a new game once this one is over; every key is taken. */
    bool keyPressed (const juce::KeyPress&) override;

    /** One game step while playing, then a repaint in any state. */
    void timerCallback() override;

    const GameState& getGameState() const noexcept { return game; }
    GameState& getGameState() noexcept { return game; }

private:
    GameState game;
    juce::Image invaderFrameA, invaderFrameB, cannon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpaceInvadersOverlay)
};
