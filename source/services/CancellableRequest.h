#pragma once

#include <juce_core/juce_core.h>

/** Lets one thread cancel the blocking web request that a worker thread has in flight.

    The worker runs each request through perform(), which publishes the stream for the request's
    blocking part; cancel(), from any thread, cancels the published stream at once (JUCE then
    returns from the blocking call) and refuses every later request, so a worker being stopped
    never starts a new one.
*/
class CancellableRequest
{
public:
    CancellableRequest() = default;

    /** Calls blockingPart with the stream published; returns false, without calling it, once
        cancel() has been called.
    */
    template <typename BlockingPart>
    bool perform (juce::WebInputStream& stream, BlockingPart&& blockingPart)
    {
        {
            const juce::ScopedLock sl (lock);

            if (cancelled)
                return false;

            activeStream = &stream;
        }

        blockingPart();

        const juce::ScopedLock sl (lock);
        activeStream = nullptr;
        return ! cancelled;
    }

    /** Cancels the request in flight, if any, and every later one. */
    void cancel()
    {
        const juce::ScopedLock sl (lock);
        cancelled = true;

        if (activeStream != nullptr)
            activeStream->cancel();
    }

private:
    juce::CriticalSection lock;
    juce::WebInputStream* activeStream = nullptr;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (CancellableRequest)
};
