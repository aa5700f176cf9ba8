/*
 * Tests the analytics manager against a local HTTP server that stands in for the collector. Each
 * test sets consent through user settings, builds a manager and reports events. It then waits
 * until the server has received a given number of requests and decodes their JSON bodies to check
 * event names, parameters and the client id. The fixture gives every test its own temporary user
 * home, from which the stored client id is read back. Several tests report a marker event last:
 * events go out one at a time and in order, so the marker's arrival shows that nothing queued
 * before it is still on its way.
 */
#include "services/TemporaryUserHome.h"

#include "services/AnalyticsManager.h"
#include "services/UserSettings.h"
#include "support/HeldFirstRequest.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Params = std::vector<std::pair<juce::String, juce::String>>;

    // What one request carried, in the form the tests compare against.
    struct SentEvent
    {
        // clientId comes from the top level of the body and name from the first entry of "events".
        juce::String clientId, name;
        // Kept as ordered pairs so that a comparison also checks the order of the parameters in
        // the JSON object.
        Params params;
    };

    /** The event a request carried, read back from its JSON body. */
    SentEvent decode (const LocalHttpServer::Request& request)
    {
        // Only the first entry of "events" is read; any further entries in the same body are
        // ignored.
        const auto payload = juce::JSON::parse (request.body);
        const auto& event = payload["events"][0];

        SentEvent sent { payload["client_id"].toString(), event["name"].toString(), {} };

        // getDynamicObject gives null when "params" is absent or is not an object, which leaves
        // params empty; this is how cases that expect no parameters match. Every value is turned
        // into a string.
        if (auto* params = event["params"].getDynamicObject())
            for (const auto& property : params->getProperties())
                sent.params.emplace_back (property.name.toString(), property.value.toString());

        return sent;
    }

    // Names come out in the order the server received the requests, which is the order the
    // assertions spell out.
    std::vector<juce::String> namesOf (const std::vector<LocalHttpServer::Request>& requests)
    {
        std::vector<juce::String> names;

        for (const auto& request : requests)
            names.push_back (decode (request).name);

        return names;
    }

    // Accepts exactly 32 lowercase hexadecimal digits, so an uppercase digit or a shorter id
    // fails.
    bool isClientIdForm (const juce::String& id)
    {
        return id.length() == 32 && id.containsOnly ("0123456789abcdef");
    }

    class Analytics : public testing::Test
    {
    protected:
        // Points at the given server's "/mp/collect" path with a fixed measurement id and secret,
        // which later reappear as query parameters in the request target.
        NetworkEndpoints::AnalyticsProperty propertyOf (const LocalHttpServer& s) const
        {
            return { s.url ("/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" };
        }

        // VST3 is the default wrapper, and it is what "plugin_loaded" reports under "format".
        std::unique_ptr<AnalyticsManager> makeManager (juce::AudioProcessor::WrapperType wrapper
                                                           = juce::AudioProcessor::wrapperType_VST3)
        {
            return std::make_unique<AnalyticsManager> (wrapper, propertyOf (server));
        }

        TemporaryUserHome home;
        // Answers every request with 204 and an empty body.
        LocalHttpServer server { LocalHttpServer::answer (204, {}) };
    };
}

TEST_F (Analytics, SendsEveryEventWithItsFieldsInOrder)
{
    // Consent is saved before the manager exists, so its "plugin_loaded" goes out as well.
    UserSettings::saveAnalyticsConsent (true);
    auto manager = makeManager();

    // Out-of-range view modes such as 7 read as Waterfall, while channel modes 9 and -1 fall back
    // to Mid/Side. The quotes and ampersand in the saved preset name must come through the JSON
    // encoding intact.
    const struct { AnalyticsEvent event; const char* name; Params params; } cases[] {
        { UsageEvents::editorOpened(),            "editor_opened",        {} },
        { UsageEvents::viewModeChanged (0),       "view_mode_changed",    { { "mode", "Spectrum" } } },
        { UsageEvents::viewModeChanged (1),       "view_mode_changed",    { { "mode", "Oscilloscope" } } },
        { UsageEvents::viewModeChanged (2),       "view_mode_changed",    { { "mode", "Waterfall" } } },
        { UsageEvents::viewModeChanged (7),       "view_mode_changed",    { { "mode", "Waterfall" } } },
        { UsageEvents::channelModeChanged (0),    "channel_mode_changed", { { "mode", "Mid/Side" } } },
        { UsageEvents::channelModeChanged (1),    "channel_mode_changed", { { "mode", "Left/Right" } } },
        { UsageEvents::channelModeChanged (2),    "channel_mode_changed", { { "mode", "Tonal/Transient" } } },
        { UsageEvents::channelModeChanged (3),    "channel_mode_changed", { { "mode", "Mono (L+R)" } } },
        { UsageEvents::channelModeChanged (9),    "channel_mode_changed", { { "mode", "Mid/Side" } } },
        { UsageEvents::channelModeChanged (-1),   "channel_mode_changed", { { "mode", "Mid/Side" } } },
        { UsageEvents::presetLoaded ("Mastering"), "preset_loaded",       { { "name", "Mastering" } } },
        { UsageEvents::presetSaved ("Mix \"B\" & more"), "preset_saved",  { { "name", "Mix \"B\" & more" } } },
    };

    for (const auto& c : cases)
        manager->trackEvent (c.event);

    // One more than the cases for "plugin_loaded": 13 cases give 14 requests.
    const auto count = std::size (cases) + 1;
    ASSERT_TRUE (server.waitForRequests (count));
    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), count);

    // value_or("") turns a missing id into a failed form check rather than an exception.
    const auto clientId = home.readStoredValue ("analyticsClientId").value_or ("");
    EXPECT_TRUE (isClientIdForm (clientId)) << clientId;

    for (const auto& request : requests)
    {
        EXPECT_EQ (request.method, "POST");
        // The measurement id and the secret travel in the query string, not in the body.
        EXPECT_EQ (request.target, "/mp/collect?measurement_id=G-TEST123456&api_secret=Secret0Secret1Secret2x");
        EXPECT_EQ (request.headers["Content-Type"], "application/json");
        EXPECT_EQ (decode (request).clientId, clientId);
    }

    const auto first = decode (requests[0]);
    EXPECT_EQ (first.name, "plugin_loaded");
    // The parameters must come in this order, and the os value expects the tests to run on Linux.
    EXPECT_EQ (first.params, (Params { { "version", "1.2.2" }, { "os", "Linux" }, { "format", "VST3" } }));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto sent = decode (requests[i + 1]);
        EXPECT_EQ (sent.name, cases[i].name) << i;
        EXPECT_EQ (sent.params, cases[i].params) << cases[i].name;
    }
}

// Consent is never saved here before the manager is built, so not even "plugin_loaded" may go out.
TEST_F (Analytics, NothingIsSentOrStoredWithoutConsent)
{
    auto manager = makeManager();
    manager->trackEvent (UsageEvents::editorOpened());
    manager->trackEvent (UsageEvents::viewModeChanged (1));
    // No client id may be written while consent is off.
    EXPECT_FALSE (home.readStoredValue ("analyticsClientId").has_value());

    // Events go out in order, so anything queued before the marker would arrive first.
    UserSettings::saveAnalyticsConsent (true);
    manager->trackEvent (UsageEvents::presetLoaded ("marker"));

    ASSERT_TRUE (server.waitForRequests (1));
    // Exactly one request: neither "plugin_loaded" nor the two earlier events were held back to be
    // sent later.
    EXPECT_EQ (namesOf (server.getRequests()), std::vector<juce::String> { "preset_loaded" });
    EXPECT_TRUE (isClientIdForm (home.readStoredValue ("analyticsClientId").value_or ("")));
}

TEST_F (Analytics, ABuildWithoutItsIdentifiersSendsNothing)
{
    UserSettings::saveAnalyticsConsent (true);

    // Each case lacks one identifier, or points plain http at a remote host; in every case the
    // manager must send nothing.
    const struct { const char* name; NetworkEndpoints::AnalyticsProperty property; } cases[] {
        { "no secret",          { server.url ("/mp/collect"), "G-TEST123456", "" } },
        { "no measurement id",  { server.url ("/mp/collect"), "", "Secret0Secret1Secret2x" } },
        { "plain http away",    { juce::URL ("http://example.com/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" } },
        { "no endpoint",        { juce::URL(), "G-TEST123456", "Secret0Secret1Secret2x" } },
    };

    for (const auto& c : cases)
    {
        {
            // The manager is destroyed at the end of each pass, before the stored id is checked.
            AnalyticsManager manager (juce::AudioProcessor::wrapperType_Standalone, c.property);
            manager.trackEvent (UsageEvents::editorOpened());
        }

        // Sending starts by creating the client identifier: none means nothing was attempted.
        EXPECT_FALSE (home.readStoredValue ("analyticsClientId").has_value()) << c.name;
    }

    // The remote http case could never reach this server anyway, so for that case the stored-id
    // check is what counts.
    EXPECT_TRUE (server.getRequests().empty());
}

TEST_F (Analytics, AFailedRequestIsNotRetriedAndHoldsUpNoOtherEvent)
{
    // The counter sits behind a shared_ptr so that every copy of the handler shares one count: the
    // first request gets 500 and every later one 204.
    LocalHttpServer failingFirst ([calls = std::make_shared<std::atomic<int>>()] (const LocalHttpServer::Request&)
    {
        return LocalHttpServer::Response { (*calls)++ == 0 ? 500 : 204, {}, {}, false };
    });

    UserSettings::saveAnalyticsConsent (true);
    AnalyticsManager manager (juce::AudioProcessor::wrapperType_VST3, propertyOf (failingFirst));
    manager.trackEvent (UsageEvents::viewModeChanged (1));
    manager.trackEvent (UsageEvents::viewModeChanged (2));

    // One event more, once the three are in: a retry of the failed one would come before it.
    ASSERT_TRUE (failingFirst.waitForRequests (3));
    manager.trackEvent (UsageEvents::presetSaved ("marker"));
    ASSERT_TRUE (failingFirst.waitForRequests (4));
    // Exactly four requests: the failed "plugin_loaded" was never sent a second time.
    EXPECT_EQ (namesOf (failingFirst.getRequests()),
               (std::vector<juce::String> { "plugin_loaded", "view_mode_changed", "view_mode_changed", "preset_saved" }));
}

TEST_F (Analytics, WithdrawnConsentDropsWhatIsQueuedConcurrency)
{
    // Holds the first request open until release is called.
    HeldFirstRequest hold;
    LocalHttpServer heldFirst (hold.handler());

    UserSettings::saveAnalyticsConsent (true);
    AnalyticsManager manager (juce::AudioProcessor::wrapperType_VST3, propertyOf (heldFirst));

    // While "plugin_loaded" is in flight, two events queue up; then the user withdraws consent,
    // and the next event reported finds it off.
    ASSERT_TRUE (hold.waitUntilHeld());

    manager.trackEvent (UsageEvents::viewModeChanged (1));
    manager.trackEvent (UsageEvents::channelModeChanged (2));
    UserSettings::saveAnalyticsConsent (false);
    // Reported while consent is off, so this event must be dropped along with the two queued
    // before it.
    manager.trackEvent (UsageEvents::editorOpened());

    // Consent is back on before the held request is released. The queued events must therefore
    // already have been dropped when the event above was reported, not merely skipped when the
    // sender reaches them.
    UserSettings::saveAnalyticsConsent (true);
    hold.release();
    manager.trackEvent (UsageEvents::presetSaved ("marker"));

    // The events are sent in their order: any of the dropped ones would come before the marker.
    ASSERT_TRUE (heldFirst.waitForRequests (2));
    // Exactly two requests, the marker directly after "plugin_loaded".
    EXPECT_EQ (namesOf (heldFirst.getRequests()), (std::vector<juce::String> { "plugin_loaded", "preset_saved" }));
}

TEST_F (Analytics, ClosingCancelsAHangingRequestAndSendsNothingQueuedConcurrency)
{
    // Every request made to this server hangs and is never answered.
    LocalHttpServer hanging ([] (const LocalHttpServer::Request&) { return LocalHttpServer::Response { 200, {}, {}, true }; });
    UserSettings::saveAnalyticsConsent (true);

    {
        AnalyticsManager manager (juce::AudioProcessor::wrapperType_VST3, propertyOf (hanging));
        // Waits until "plugin_loaded" has reached the server, so that the events below queue up
        // behind a request that hangs.
        ASSERT_TRUE (hanging.waitForRequests (1));

        // Reporting never waits for the hanging request.
        for (int mode = 0; mode < 3; ++mode)
            manager.trackEvent (UsageEvents::viewModeChanged (mode));
    }

    // The client hung up on the hanging request, and nothing queued behind it went out.
    EXPECT_TRUE (hanging.waitForClosedConnections (1));
    // Only "plugin_loaded" arrived; the three view-mode events died with the manager.
    EXPECT_EQ (namesOf (hanging.getRequests()), std::vector<juce::String> { "plugin_loaded" });
}

TEST_F (Analytics, AnAnswerTricklingInEndsAtTheTimeLimit)
{
    // 200 bytes a second stay above the low-speed limit: only the time limit ends a request, and
    // the next event goes out after it.
    LocalHttpServer trickling ([] (const LocalHttpServer::Request&) { return LocalHttpServer::Response { 200, {}, {}, false, 200 }; });
    UserSettings::saveAnalyticsConsent (true);
    // The last argument, 500, is the time limit that the comment above relies on to end the
    // trickling request.
    AnalyticsManager manager (juce::AudioProcessor::wrapperType_VST3, propertyOf (trickling), 500);

    ASSERT_TRUE (trickling.waitForRequests (1));
    manager.trackEvent (UsageEvents::editorOpened());

    // The client, not the server, has to close the connection once the limit is reached.
    EXPECT_TRUE (trickling.waitForClosedConnections (1));
    ASSERT_TRUE (trickling.waitForRequests (2));
    EXPECT_EQ (namesOf (trickling.getRequests()), (std::vector<juce::String> { "plugin_loaded", "editor_opened" }));
}

TEST_F (Analytics, BothDeliverablesShareOneClientId)
{
    UserSettings::saveAnalyticsConsent (true);

    {
        // Both managers share one user home, and therefore one stored client id.
        const auto vst3 = makeManager (juce::AudioProcessor::wrapperType_VST3);
        // Waiting for the first "plugin_loaded" before building the second manager fixes the
        // order: requests[0] comes from VST3 and requests[1] from Standalone.
        ASSERT_TRUE (server.waitForRequests (1));
        const auto standalone = makeManager (juce::AudioProcessor::wrapperType_Standalone);
        ASSERT_TRUE (server.waitForRequests (2));
    }

    const auto requests = server.getRequests();
    const auto stored = home.readStoredValue ("analyticsClientId").value_or ("");
    ASSERT_TRUE (isClientIdForm (stored)) << stored;

    EXPECT_EQ (decode (requests[0]).clientId, stored);
    EXPECT_EQ (decode (requests[1]).clientId, stored);
    // params[2] is "format", which comes third after "version" and "os".
    EXPECT_EQ (decode (requests[0]).params[2].second, "VST3");
    EXPECT_EQ (decode (requests[1]).params[2].second, "Standalone");
}

TEST_F (Analytics, AClientIdIsCreatedOnceWhenAskedFromManyThreadsConcurrency)
{
    // Eight threads ask for the id with no consent saved and no manager built.
    std::vector<juce::String> ids (8);
    std::vector<std::thread> threads;

    for (auto& id : ids)
        threads.emplace_back ([&id] { id = AnalyticsManager::getClientId(); });

    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (isClientIdForm (ids[0])) << ids[0];
    // All eight ids equal the first one, so only one was ever created.
    EXPECT_EQ (std::count (ids.begin(), ids.end(), ids[0]), static_cast<std::ptrdiff_t> (ids.size()));
    EXPECT_EQ (home.readStoredValue ("analyticsClientId"), ids[0]);
}
