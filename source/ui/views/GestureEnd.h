#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Tells once that a gesture of quick changes (a run of wheel steps) has ended, so that what it
    changed is stored once instead of at every step.

    A gesture ends after a quiet spell without a change, or at once when its owner ends it (a
    modifier released, the pointer gone, the view hidden). A gesture that changed nothing tells
    nothing. Message thread only.
*/
class GestureEnd : private juce::Timer
{
public:
    explicit GestureEnd (int quietMilliseconds) noexcept : quietSpell (quietMilliseconds) {}

    /** Called once at the end of a gesture that changed something. */
    std::function<void()> onEnd;

    /** A change within the gesture: it goes on until the next quiet spell. */
    void changed();

    /** Ends the gesture now; onEnd when it changed something. */
    void end();

private:
    void timerCallback() override { end(); }

    const int quietSpell;
    bool pending = false;
};
