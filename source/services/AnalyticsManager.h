#pragma once

#include "services/AnalyticsEvent.h"
#include "services/CancellableRequest.h"
#include "services/NetworkEndpoints.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** Sends usage events to the analytics property, one HTTPS request each, and only while the user
    consents ("analyticsConsent").

    Any thread may report an event; it is queued and sent by the manager's own worker, so no caller
    waits on the network. Consent is read when an event is reported and again before each send:
    once it is off, whatever is queued is dropped. A build without the property's identifiers
    sends nothing. Nothing is retried and nothing is stored but the client identifier; failures
    are silent.
*/
class AnalyticsManager : private juce::Thread
{
public:
    /** The longest an event's request may take in all. */
    static constexpr int requestLimitMs = 10000;

    /** Starts the worker when the build can send (setting libcurl up for the process first,
        once, see CancellableRequest::prepare) and reports "plugin_loaded" for the given
        deliverable; each event's request takes at most timeLimitMs.
    */
    explicit AnalyticsManager (juce::AudioProcessor::WrapperType wrapperType,
                               const NetworkEndpoints::AnalyticsProperty& property = NetworkEndpoints::analytics(),
                               int timeLimitMs = requestLimitMs);

    /** Cancels a request in flight and waits for the worker, which every step lets go at once;
        events still queued are never sent. The worker is never killed.
    */
    ~AnalyticsManager() override;

    /** Queues the event when the build can send and the user consents; without consent drops it
        and whatever is still queued. Any thread; reads the settings file.
    */
    void trackEvent (const AnalyticsEvent& event);

    /** The identifier shared by every instance and both deliverables: created once, on first use,
        and kept in the user settings.
    */
    static juce::String getClientId();

    /** The format a usage event names for a deliverable: "VST3", "AU", "AAX", "Standalone" or
        "Unknown".
    */
    static juce::String formatName (juce::AudioProcessor::WrapperType wrapperType);

    /** The body of an event's request: {"client_id": ..., "events": [{"name": ..., "params": {...}}]}. */
    static juce::String makePayload (const juce::String& clientId, const AnalyticsEvent& event);

    static constexpr int connectionTimeoutMs = 5000;

private:
    void run() override;
    void sendEvent (const AnalyticsEvent& event);
    bool shouldStop() const;
    void dropQueue();

    const NetworkEndpoints::AnalyticsProperty property;
    const int timeLimitMs;

    juce::CriticalSection queueLock;
    std::vector<AnalyticsEvent> queue;
    juce::WaitableEvent wakeUp;
    std::atomic<bool> shuttingDown { false };

    CancellableRequest request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsManager)
};
