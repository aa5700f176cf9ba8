#pragma once

#include "support/LocalHttpServer.h"
#include "support/WaitUntil.h"

#include <atomic>

/** A server's answer for tests that act while a request is in flight: the first request is held
    unanswered until release(), and every request is answered 204 (no content). Outlives the
    server it answers for.
*/
class HeldFirstRequest
{
public:
    LocalHttpServer::Handler handler()
    {
        return [this] (const LocalHttpServer::Request&)
        {
            if (arrived++ == 0)
                released.wait (60000);

            return LocalHttpServer::Response { 204, {}, {}, false };
        };
    }

    /** Waits until the first request arrived and is held (generous bound); true when it did. */
    bool waitUntilHeld() const
    {
        return TestSupport::waitUntil ([this] { return arrived > 0; }, 60000);
    }

    void release() { released.signal(); }

private:
    std::atomic<int> arrived { 0 };
    juce::WaitableEvent released;
};
