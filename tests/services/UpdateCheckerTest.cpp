/*
 * Runs UpdateChecker against a local HTTP server inside a throwaway home, then checks three
 * things: what reached the callback, what landed in the settings file, and how many requests the
 * server saw. The fixture's TemporaryUserHome keeps the stored check date and version in a fresh
 * file, so each instance reads what earlier ones left. check() drives one check to its end by
 * pumping the message loop until isChecking() turns false. It then pumps briefly once more, so a
 * callback posted late is still counted.
 */
#include "services/TemporaryUserHome.h"

#include "services/UpdateChecker.h"
#include "services/UserSettings.h"
#include "support/LocalHttpServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <atomic>

namespace
{
    constexpr auto runningVersion = "1.2.2";

    // One callback invocation: the version the checker reported and whether it judged that version
    // newer than runningVersion.
    struct Result
    {
        juce::String version;
        bool available;
    };

    // Returns what TestSupport::runMessageLoopUntil gives, which the tests treat as "the condition
    // held before the timeout".
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = 60000)
    {
        return TestSupport::runMessageLoopUntil (condition, timeoutMs);
    }

    // Builds the body the site serves: "1.3.0" gives {"name": "Quarvane", "version": "1.3.0"}. The
    // version is pasted in unescaped, so the garbage and empty cases send exactly their text.
    juce::String versionDocument (const juce::String& version)
    {
        return R"({"name": "Quarvane", "version": ")" + version + R"("})";
    }

    class UpdateCheck : public testing::Test
    {
    protected:
        /** Runs one check to its end and gathers what reached the callback. */
        std::vector<Result> check (UpdateChecker& checker)
        {
            std::vector<Result> results;
            // Every call the checker makes is appended, so a test can tell zero, one or several
            // callbacks apart.
            checker.setUpdateCallback ([&] (const juce::String& v, bool a) { results.push_back ({ v, a }); });
            checker.checkForUpdatesIfDue();

            // If the check never ends within the timeout, this records a failure but still returns
            // whatever had arrived.
            EXPECT_TRUE (pumpUntil ([&] { return ! checker.isChecking(); }));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);  // a late callback would land here
            return results;
        }

        std::vector<Result> checkAgainst (LocalHttpServer& server)
        {
            // A fresh checker per call, so in-instance state starts clean while the home's file
            // carries over between calls.
            UpdateChecker checker (runningVersion, server.url ("/plugins/quarvane/version.json"));
            return check (checker);
        }

        void expectNothingStored()
        {
            // Both keys absent means a failed check left no trace, which is what lets a later
            // instance try again.
            EXPECT_FALSE (home.readStoredValue ("lastUpdateCheckDate").has_value());
            EXPECT_FALSE (home.readStoredValue ("latestKnownVersion").has_value());
        }

        TemporaryUserHome home;
    };
}

TEST_F (UpdateCheck, StoresAndReportsTheVersionTheSiteNames)
{
    // "1.2.10" against the running "1.2.2" must count as newer, so versions are compared part by
    // part as numbers, not as text.
    const struct { const char* published; bool newer; } cases[] {
        { "1.3.0", true },
        { "1.2.10", true },
        { "1.2.2", false },
        { "1.0.9", false },
    };

    for (const auto& c : cases)
    {
        // Empties the file first; otherwise the previous case's date would make today's check not
        // due and no request would be sent.
        home.writeStoredValues ({});
        LocalHttpServer server (LocalHttpServer::answer (200, versionDocument (c.published)));
        const auto results = checkAgainst (server);

        ASSERT_EQ (results.size(), 1u) << c.published;
        EXPECT_EQ (results[0].version, c.published);
        EXPECT_EQ (results[0].available, c.newer) << c.published;

        // The stored date is what a later instance compares against today to decide whether a
        // check is due.
        EXPECT_EQ (home.readStoredValue ("lastUpdateCheckDate"), UpdateChecker::getTodayString());
        EXPECT_EQ (home.readStoredValue ("latestKnownVersion"), juce::String (c.published));

        const auto requests = server.getRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].method, "GET");
        EXPECT_EQ (requests[0].target, "/plugins/quarvane/version.json");

        // Pointed at "/" and never asked to check, so its answers can only come from the values
        // stored above.
        const UpdateChecker later (runningVersion, server.url ("/"));
        EXPECT_EQ (later.hasCachedUpdate(), c.newer) << c.published;
        EXPECT_EQ (later.getLatestKnownVersion(), c.published);
    }
}

TEST_F (UpdateCheck, AFailedCheckStoresAndReportsNothing)
{
    const auto newer = versionDocument ("9.0.0");

    // A document padded with blanks to 1 MB: valid, but far over the limit.
    const auto huge = versionDocument ("9.0.0") + juce::String::repeatedString (" ", 1024 * 1024);

    // Each answer must end with no callback and nothing stored, after exactly one request.
    const struct { const char* name; LocalHttpServer::Handler handler; } cases[] {
        { "not found",       LocalHttpServer::answer (404, newer) },
        { "server error",    LocalHttpServer::answer (500, newer) },
        { "no content",      LocalHttpServer::answer (204, {}) },
        { "one megabyte",    LocalHttpServer::answer (200, huge) },
        { "garbage version", LocalHttpServer::answer (200, versionDocument ("9.0.0; echo pwned")) },
        { "not json",        LocalHttpServer::answer (200, "<html><body>maintenance</body></html>") },
        { "empty version",   LocalHttpServer::answer (200, versionDocument ("")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalHttpServer server (c.handler);

        EXPECT_TRUE (checkAgainst (server).empty());
        // Exactly one request: a failed check is not retried within the same check.
        EXPECT_EQ (server.getRequests().size(), 1u);
        expectNothingStored();
    }
}

TEST_F (UpdateCheck, ARedirectIsNotFollowed)
{
    // The redirect leads to plain HTTP with a newer version: taking it would be a downgrade of
    // the transport, so the check fails as any non-200 answer does.
    std::unique_ptr<LocalHttpServer> server;
    // The handler reaches the server through the pointer so the redirect can name the same
    // server's address; it only runs once a request arrives, by which time the pointer is set.
    server = std::make_unique<LocalHttpServer> ([&] (const LocalHttpServer::Request& request)
    {
        if (request.target == "/moved.json")
            return LocalHttpServer::Response { 200, versionDocument ("9.0.0"), {}, false };

        juce::StringPairArray headers;
        headers.set ("Location", server->url ("/moved.json").toString (false));
        return LocalHttpServer::Response { 302, {}, headers, false };
    });

    // No callback, and the single request below shows /moved.json was never fetched.
    EXPECT_TRUE (checkAgainst (*server).empty());

    const auto requests = server->getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, "/plugins/quarvane/version.json");
    expectNothingStored();
}

TEST_F (UpdateCheck, OnlyHttpsOrThisMachineIsAsked)
{
    // The real update endpoint must pass the same rule it enforces, and over https.
    EXPECT_TRUE (NetworkEndpoints::isPermitted (NetworkEndpoints::updateCheck()));
    EXPECT_EQ (NetworkEndpoints::updateCheck().getScheme(), "https");

    const struct { const char* url; bool permitted; } cases[] {
        { "https://example.com/v.json",     true },
        { "http://127.0.0.1:8080/v.json",   true },
        { "http://example.com/v.json",      false },
        { "http://127.0.0.2/v.json",        false },
        { "http://127.0.0.1.example.com/",  false },
        { "ftp://127.0.0.1/v.json",         false },
        { "file:///etc/passwd",             false },
        { "",                               false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NetworkEndpoints::isPermitted (juce::URL (c.url)), c.permitted) << c.url;
}

TEST_F (UpdateCheck, ChecksAtMostOnceADayAcrossInstances)
{
    LocalHttpServer server (LocalHttpServer::answer (200, versionDocument ("1.3.0")));
    const auto document = server.url ("/plugins/quarvane/version.json");

    {
        UpdateChecker first (runningVersion, document);
        EXPECT_EQ (check (first).size(), 1u);

        // A second call on the same instance does nothing.
        first.checkForUpdatesIfDue();
        // Still not checking right after the call, so no second request was started on this
        // instance.
        EXPECT_FALSE (first.isChecking());
    }

    // A new instance (a restart, or the other deliverable sharing the file) does not ask again
    // today, yet still knows the stored answer.
    UpdateChecker restarted (runningVersion, document);
    // No callback because today's date is stored, yet the stored 1.3.0 is above 1.2.2, so a cached
    // update is reported.
    EXPECT_TRUE (check (restarted).empty());
    EXPECT_TRUE (restarted.hasCachedUpdate());
    EXPECT_EQ (server.getRequests().size(), 1u);

    // A date from another day makes the check due again.
    home.writeStoredValues ({ { "lastUpdateCheckDate", "2020-01-01" }, { "latestKnownVersion", "1.2.2" } });
    // The stored date is not today, so this instance asks the server again.
    UpdateChecker nextDay (runningVersion, document);
    EXPECT_EQ (check (nextDay).size(), 1u);
    EXPECT_EQ (server.getRequests().size(), 2u);
}

TEST_F (UpdateCheck, AFailedCheckIsTriedAgainByTheNextInstanceOnly)
{
    // Atomic because the handler runs on the server's thread while the test thread flips it.
    std::atomic<bool> failing { true };
    LocalHttpServer server ([&] (const LocalHttpServer::Request&)
    {
        return LocalHttpServer::Response { failing ? 500 : 200, versionDocument ("1.3.0"), {}, false };
    });
    const auto document = server.url ("/plugins/quarvane/version.json");

    UpdateChecker first (runningVersion, document);
    EXPECT_TRUE (check (first).empty());

    failing = false;
    // Even with the server now healthy, an instance that has already checked once does not start
    // another request.
    first.checkForUpdatesIfDue();
    EXPECT_FALSE (first.isChecking());
    EXPECT_EQ (server.getRequests().size(), 1u);

    // The failed check stored nothing, so a new instance finds a check due and succeeds.
    UpdateChecker next (runningVersion, document);
    EXPECT_EQ (check (next).size(), 1u);
    EXPECT_EQ (server.getRequests().size(), 2u);
}

TEST_F (UpdateCheck, AStoredVersionCountsOnlyWhenValidAndNewer)
{
    // Only a well-formed version above 1.2.2 counts; an equal version, a short form, an empty
    // value, words or trailing markup all give no update.
    const struct { const char* stored; bool update; } cases[] {
        { "1.3.0", true },
        { "1.2.2", false },
        { "1.1", false },
        { "", false },
        { "99 bottles", false },
        { "1.3.0<script>", false },
    };

    for (const auto& c : cases)
    {
        home.writeStoredValues ({ { "latestKnownVersion", c.stored } });
        // An empty URL is never fetched; the answer comes from the stored value the constructor
        // reads.
        EXPECT_EQ (UpdateChecker (runningVersion, juce::URL()).hasCachedUpdate(), c.update) << c.stored;
    }
}

TEST_F (UpdateCheck, AServerThatNeverAnswersIsGivenUpWithoutBlocking)
{
    // The response's last flag makes the server hold the request without answering, so only the
    // client's own limits can end it.
    LocalHttpServer server ([] (const LocalHttpServer::Request&) { return LocalHttpServer::Response { 200, {}, {}, true }; });

    std::vector<Result> results;
    UpdateChecker checker (runningVersion, server.url ("/plugins/quarvane/version.json"));
    checker.setUpdateCallback ([&] (const juce::String& v, bool a) { results.push_back ({ v, a }); });

    // The call returns while the request is still open.
    checker.checkForUpdatesIfDue();
    // Waits until the request has reached the server, so isChecking() is read while the request is
    // really open.
    ASSERT_TRUE (server.waitForRequests (1));
    EXPECT_TRUE (checker.isChecking());

    // The request's low-speed limit ends it on its own; the connection is closed by the client.
    EXPECT_TRUE (pumpUntil ([&] { return ! checker.isChecking(); }));
    // The server sees its connection closed, so the client gave up rather than the server.
    EXPECT_TRUE (server.waitForClosedConnections (1));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (results.empty());
    expectNothingStored();
}

TEST_F (UpdateCheck, AnAnswerTricklingInEndsAtTheTimeLimit)
{
    // 200 bytes a second stay above the low-speed limit: only the time limit ends the request.
    LocalHttpServer server ([] (const LocalHttpServer::Request&) { return LocalHttpServer::Response { 200, {}, {}, false, 200 }; });
    // The 500 passed here is the limit this test expects to end the trickling request, well before
    // the 60 s pump timeout in check().
    UpdateChecker checker (runningVersion, server.url ("/plugins/quarvane/version.json"), 500);

    EXPECT_TRUE (check (checker).empty());
    EXPECT_TRUE (server.waitForClosedConnections (1));
    expectNothingStored();
}

TEST_F (UpdateCheck, ClosingCancelsARequestInFlightConcurrency)
{
    LocalHttpServer server ([] (const LocalHttpServer::Request&) { return LocalHttpServer::Response { 200, {}, {}, true }; });

    int callbacks = 0;

    {
        // The checker goes out of scope while its request is still open, and its destruction must
        // cancel that request.
        UpdateChecker checker (runningVersion, server.url ("/plugins/quarvane/version.json"));
        checker.setUpdateCallback ([&] (const juce::String&, bool) { ++callbacks; });
        checker.checkForUpdatesIfDue();
        ASSERT_TRUE (server.waitForRequests (1));
    }

    // The client hung up: the request was cancelled, not left to run out.
    EXPECT_TRUE (server.waitForClosedConnections (1));
    // Gives any callback posted during destruction a chance to run before counting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (callbacks, 0);
    expectNothingStored();
}

TEST_F (UpdateCheck, NoCallbackReachesAnOwnerThatClearedItConcurrency)
{
    // A result that arrives after the owner cleared its callback (an editor that closed) goes
    // nowhere, while the result is still stored for the next owner.
    LocalHttpServer server (LocalHttpServer::answer (200, versionDocument ("1.3.0")));
    UpdateChecker checker (runningVersion, server.url ("/plugins/quarvane/version.json"));

    int callbacks = 0;
    checker.setUpdateCallback ([&] (const juce::String&, bool) { ++callbacks; });
    checker.checkForUpdatesIfDue();
    // Cleared before any pumping, so the result, which reaches the callback only through the
    // message loop, finds no callback.
    checker.setUpdateCallback ({});

    EXPECT_TRUE (pumpUntil ([&] { return ! checker.isChecking(); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (callbacks, 0);
    // The result was still stored even though no callback received it.
    EXPECT_TRUE (checker.hasCachedUpdate());
}
