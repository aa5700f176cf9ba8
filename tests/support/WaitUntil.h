#pragma once

#include <juce_events/juce_events.h>

/** Bounded waits for tests: each returns whether its condition came true before a generous time
    limit, which is never itself a check on time.
*/
namespace TestSupport
{
    /** Calls step until the condition holds or the time is up. */
    template <typename Condition, typename Step>
    bool waitUntil (Condition condition, int timeoutMs, Step step)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            step();
        }

        return true;
    }

    /** Sleeps in short steps: for conditions that other threads make true. */
    template <typename Condition>
    bool waitUntil (Condition condition, int timeoutMs)
    {
        return waitUntil (condition, timeoutMs, [] { juce::Thread::sleep (5); });
    }

    /** Runs the message loop meanwhile: for conditions that messages make true. */
    template <typename Condition>
    bool runMessageLoopUntil (Condition condition, int timeoutMs)
    {
        return waitUntil (condition, timeoutMs,
                          [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); });
    }
}
