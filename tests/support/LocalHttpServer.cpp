/*
 * Runs the server thread. run accepts one loopback connection at a time, and serve reads the
 * request head and its Content-Length body and asks the handler for a response. serve then records
 * the request under the lock and answers, holds the connection silent, or drips an endless body.
 * Every wait polls in 20 ms steps and checks threadShouldExit, so the destructor's stopThread ends
 * the thread soon. The request list and the closed-by-client count are shared with the test thread
 * under the same lock.
 */
#include "LocalHttpServer.h"

#include "WaitUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    constexpr int pollStepMs = 20;
    constexpr int requestReadLimitMs = 5000;

    /** Waits for the socket to become readable, in short steps so a stop request is seen soon. */
    bool waitReadable (int socket, int timeoutMs, const std::function<bool()>& shouldStop)
    {
        // The loop makes about timeoutMs / pollStepMs polls, so 5000 ms is up to 250 polls of 20
        // ms; it returns false on timeout or stop, and true as soon as data or a hang-up is
        // readable.
        for (int waited = 0; waited < timeoutMs && ! shouldStop(); waited += pollStepMs)
        {
            pollfd entry { socket, POLLIN, 0 };

            if (::poll (&entry, 1, pollStepMs) > 0)
                return true;
        }

        return false;
    }

    bool sendAll (int socket, const char* data, size_t size)
    {
        while (size > 0)
        {
            // MSG_NOSIGNAL makes a send to a peer that hung up fail with an error instead of
            // raising SIGPIPE; a partial send advances data and the loop sends the rest.
            const auto sent = ::send (socket, data, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return false;

            data += sent;
            size -= static_cast<size_t> (sent);
        }

        return true;
    }

    juce::String statusText (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 302: return "Found";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            // Any other status gets a generic reason phrase, so 204 is sent as "204 Status".
            default:  return "Status";
        }
    }
}

LocalHttpServer::LocalHttpServer (Handler h)
    : juce::Thread ("LocalHttpServer"), handler (std::move (h))
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back into address.
    address.sin_port = 0;

    socklen_t length = sizeof (address);

    if (listener < 0
        || ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listener, 8) != 0
        || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        // On any failure the thread is never started and port stays 0, so url() names port 0 and
        // no request is ever recorded.
        jassertfalse;
        return;
    }

    port = ntohs (address.sin_port);
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // Every loop in the thread checks threadShouldExit at least once a second, and every 20 ms
    // inside waitReadable, so this returns well within the 10 s bound.
    stopThread (10000);

    if (listener >= 0)
        ::close (listener);
}

juce::URL LocalHttpServer::url (const juce::String& path) const
{
    return juce::URL ("http://127.0.0.1:" + juce::String (port) + path);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::getRequests() const
{
    const juce::ScopedLock sl (lock);
    return requests;
}

bool LocalHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    return TestSupport::waitUntil ([&] { return getRequests().size() >= count; }, timeoutMs);
}

int LocalHttpServer::getConnectionsClosedByClient() const
{
    const juce::ScopedLock sl (lock);
    return closedByClient;
}

bool LocalHttpServer::waitForClosedConnections (int count, int timeoutMs) const
{
    return TestSupport::waitUntil ([&] { return getConnectionsClosedByClient() >= count; }, timeoutMs);
}

LocalHttpServer::Handler LocalHttpServer::answer (int status, const juce::String& body, const juce::StringPairArray& headers)
{
    return [=] (const Request&) { return Response { status, body, headers, false }; };
}

//==============================================================================
void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        // A second without a connection only rechecks the exit flag.
        if (! waitReadable (listener, 1000, [this] { return threadShouldExit(); }))
            continue;

        const auto connection = ::accept (listener, nullptr, nullptr);

        // A failed accept is ignored. After serving, the connection is closed here, whichever way
        // serve returned.
        if (connection >= 0)
        {
            serve (connection);
            ::close (connection);
        }
    }
}

void LocalHttpServer::serve (int connection)
{
    const auto shouldStop = [this] { return threadShouldExit(); };
    juce::MemoryBlock received;
    char buffer[4096];

    // The head, then as much body as Content-Length announces.
    Request request;
    // bodyStart stays 0 until the head is parsed, and a parsed head sets it to at least 4, so it
    // also marks whether the head is done.
    size_t bodyStart = 0, bodyLength = 0;

    for (;;)
    {
        // A client that stays silent for 5 s or closes early leaves its request unrecorded and
        // unanswered.
        if (! waitReadable (connection, requestReadLimitMs, shouldStop))
            return;

        const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

        if (n <= 0)
            return;

        received.append (buffer, static_cast<size_t> (n));
        const auto text = received.toString();

        if (bodyStart == 0)
        {
            const auto headEnd = text.indexOf ("\r\n\r\n");

            // Keep reading until the blank line that ends the headers has arrived.
            if (headEnd < 0)
                continue;

            auto lines = juce::StringArray::fromLines (text.substring (0, headEnd));
            const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
            request.method = requestLine[0];
            request.target = requestLine[1];

            for (int i = 1; i < lines.size(); ++i)
                request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                     lines[i].fromFirstOccurrenceOf (":", false, false).trim());

            bodyStart = static_cast<size_t> (headEnd) + 4;
            // A missing Content-Length header means an empty body.
            bodyLength = static_cast<size_t> (request.headers.getValue ("Content-Length", "0").getLargeIntValue());
        }

        // For example, a head ending at offset 100 gives bodyStart 104; with Content-Length 20 the
        // loop reads until 124 bytes have arrived, and any bytes beyond those are ignored.
        if (received.getSize() >= bodyStart + bodyLength)
        {
            request.body = juce::String::fromUTF8 (static_cast<const char*> (received.getData()) + bodyStart,
                                                   static_cast<int> (bodyLength));
            break;
        }
    }

    // The request is recorded only after the handler returns. A handler that blocks, as
    // HeldFirstRequest does, therefore keeps its request out of getRequests and waitForRequests
    // until it is released.
    const auto response = handler (request);

    {
        const juce::ScopedLock sl (lock);
        requests.push_back (request);
    }

    // Connections are served one at a time, so further clients wait in the listen backlog while
    // this one is held or dripped.
    if (response.neverAnswer)
    {
        holdUntilClientLeaves (connection);
        return;
    }

    const auto dripping = response.dripBytesPerSecond > 0;
    const auto body = response.body.toStdString();
    juce::String head;
    // A dripping response announces 2^40 bytes so the client never reaches its end; the handler's
    // own headers follow the server's.
    head << "HTTP/1.1 " << response.status << " " << statusText (response.status) << "\r\n"
         << "Content-Length: " << (dripping ? juce::int64 { 1 } << 40 : static_cast<juce::int64> (body.size())) << "\r\n"
         << "Connection: close\r\n";

    for (const auto& key : response.headers.getAllKeys())
        head << key << ": " << response.headers[key] << "\r\n";

    head << "\r\n";

    const auto headText = head.toStdString();

    if (! sendAll (connection, headText.data(), headText.size()))
        return;

    if (dripping)
        dripUntilClientLeaves (connection, response.dripBytesPerSecond);
    else
        sendAll (connection, body.data(), body.size());
}

void LocalHttpServer::holdUntilClientLeaves (int connection)
{
    char byte;

    while (! threadShouldExit())
    {
        if (! waitReadable (connection, 1000, [this] { return threadShouldExit(); }))
            continue;

        // Data from the client is read and dropped, and only end of stream or an error counts as
        // the client leaving. A thread stop returns without counting.
        if (::recv (connection, &byte, 1, 0) <= 0)
        {
            countClosedByClient();
            return;
        }
    }
}

void LocalHttpServer::dripUntilClientLeaves (int connection, int bytesPerSecond)
{
    // A tenth of the rate, then a tenth of a second's pause, in which a hang-up shows.
    constexpr int stepsPerSecond = 10;
    // For example, 50 bytes per second sends 5 spaces per step; below 10 bytes per second a step
    // is still one byte.
    const std::string step (static_cast<size_t> (std::max (1, bytesPerSecond / stepsPerSecond)), ' ');
    char byte;

    while (! threadShouldExit())
    {
        // A failed send, or a readable socket that yields end of stream, counts as the client
        // leaving; bytes the client sends are dropped and dripping goes on.
        if (! sendAll (connection, step.data(), step.size())
            || (waitReadable (connection, 1000 / stepsPerSecond, [this] { return threadShouldExit(); })
                && ::recv (connection, &byte, 1, 0) <= 0))
        {
            countClosedByClient();
            return;
        }
    }
}

void LocalHttpServer::countClosedByClient()
{
    // Called on the server thread; the lock pairs it with getConnectionsClosedByClient on the test
    // thread.
    const juce::ScopedLock sl (lock);
    ++closedByClient;
}
