#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** A small HTTP/1.1 server on 127.0.0.1 for the network services' tests: it listens on a free
    port, answers one connection at a time on its own thread with what the test's handler returns,
    and records every request. It stops by itself when destroyed; every wait in it is bounded.
*/
class LocalHttpServer : private juce::Thread
{
public:
    struct Request
    {
        juce::String method, target;    // target: path and query, as sent
        juce::StringPairArray headers;
        juce::String body;
    };

    struct Response
    {
        int status = 200;
        juce::String body;
        juce::StringPairArray headers;
        bool neverAnswer = false;       // hold the connection open without a word until the client leaves
        int dripBytesPerSecond = 0;     // above 0: a body without end, sent this slowly until the client leaves
    };

    using Handler = std::function<Response (const Request&)>;

    explicit LocalHttpServer (Handler handler);
    ~LocalHttpServer() override;

    /** http://127.0.0.1:port + path. */
    juce::URL url (const juce::String& path) const;

    std::vector<Request> getRequests() const;

    /** Waits until at least count requests arrived (generous bound); true when they did. */
    bool waitForRequests (size_t count, int timeoutMs = 60000) const;

    /** Connections that the client closed while the server was holding them unanswered or
        dripping their body.
    */
    int getConnectionsClosedByClient() const;

    /** Waits until the client closed count held connections (generous bound). */
    bool waitForClosedConnections (int count, int timeoutMs = 60000) const;

    /** A fixed answer for every request. */
    static Handler answer (int status, const juce::String& body, const juce::StringPairArray& headers = {});

private:
    void run() override;
    void serve (int connection);
    void holdUntilClientLeaves (int connection);
    void dripUntilClientLeaves (int connection, int bytesPerSecond);
    void countClosedByClient();

    Handler handler;
    int listener = -1;
    int port = 0;

    mutable juce::CriticalSection lock;
    std::vector<Request> requests;
    int closedByClient = 0;
};
