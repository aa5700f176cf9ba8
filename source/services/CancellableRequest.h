#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

/** One web request at a time, run on the calling worker thread, that any other thread can cancel
    at once: whatever the request is doing, its name lookup included.

    The transfer runs on libcurl directly. A cancelled transfer hands a name lookup still under
    way to libcurl's resolver thread, which finishes it on its own and runs nothing of this
    program's; libcurl itself stays loaded for the rest of the process, so that thread never
    outlives the code it runs. cancel() also refuses every later request, so a worker being
    stopped never starts a new one.
*/
class CancellableRequest
{
public:
    struct Request
    {
        juce::URL address;             // with its parameters in the query
        juce::String jsonBody;         // empty: a GET; otherwise a POST of this JSON text
        int connectionTimeoutMs = 5000;
        size_t maxBodyBytes = 64 * 1024;
        int timeLimitMs = 30000;       // the whole request, from the connection to the body's end
    };

    struct Answer
    {
        int status = 0;
        juce::MemoryBlock body;
    };

    CancellableRequest() = default;

    /** Runs the request to its end. Nothing when it failed (no connection, a time-out, a body
        over the limit) or when cancel() was called before or during it. No redirect is
        followed; the transfer gives up when less than 100 bytes a second arrive for as long as
        the connection time-out, and in any case once the request's time limit has passed, so
        that an answer trickling in just fast enough never holds the worker longer.
    */
    std::optional<Answer> perform (const Request& request);

    /** Cancels the request in flight, if any, and every later one; returns at once. Any thread. */
    void cancel();

    /** Sets libcurl up for the whole process, once; false when it cannot be set up. Its set-up
        cannot be cancelled, so an owner calls this on its own thread before it starts a worker
        that performs requests: a worker never waits in it, and stopping one never waits for it.
    */
    static bool prepare();

private:
    juce::CriticalSection lock;
    void* activeMulti = nullptr;   // libcurl's multi handle (CURLM) while perform() runs; under lock
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (CancellableRequest)
};
