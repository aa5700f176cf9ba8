/*
 * Queues usage events from any thread and sends each one on this object's own worker thread as a
 * JSON POST through a CancellableRequest. trackEvent appends under queueLock and signals wakeUp.
 * run waits on wakeUp, swaps the whole queue out under the lock and sends the events outside it,
 * checking shouldStop and consent before each one. The destructor sets shuttingDown, signals the
 * thread and wakeUp, and cancels the request before it waits, so neither a wait nor a transfer
 * holds it up.
 */
#include "services/AnalyticsManager.h"

#include "services/UserSettings.h"

AnalyticsManager::AnalyticsManager (juce::AudioProcessor::WrapperType wrapperType,
                                    const NetworkEndpoints::AnalyticsProperty& analyticsProperty,
                                   int requestTimeLimitMs)
    : juce::Thread ("AnalyticsManager"),
      property (analyticsProperty),
      timeLimitMs (requestTimeLimitMs)
{
    // prepare runs here on the owner's thread, so the worker never waits in libcurl's set-up. The
    // worker is started only when the property is configured and that set-up succeeded.
    if (property.isConfigured() && CancellableRequest::prepare())
        startThread();

    // This event passes through trackEvent like any other, so it is sent only with consent.
    trackEvent (UsageEvents::pluginLoaded (JucePlugin_VersionString, formatName (wrapperType)));
}

AnalyticsManager::~AnalyticsManager()
{
    shuttingDown = true;
    signalThreadShouldExit();
    // Without this signal, a worker blocked in wait (-1) would never see the exit flag.
    wakeUp.signal();
    // This ends a transfer in flight and refuses every later one, so the worker cannot start a new
    // request while stopping.
    request.cancel();
    // A timeout of -1 waits for the worker however long it takes and never kills it.
    stopThread (-1);
}

void AnalyticsManager::trackEvent (const AnalyticsEvent& event)
{
    if (! property.isConfigured())
        return;

    if (! UserSettings::getAnalyticsConsent())
    {
        // Withdrawn consent also discards events that were queued while consent was still on.
        dropQueue();
        return;
    }

    {
        const juce::ScopedLock sl (queueLock);
        queue.push_back (event);
    }

    wakeUp.signal();
}

juce::String AnalyticsManager::getClientId()
{
    return UserSettings::getOrCreateAnalyticsClientId ([] { return juce::Uuid().toString(); });
}

juce::String AnalyticsManager::formatName (juce::AudioProcessor::WrapperType wrapperType)
{
    switch (wrapperType)
    {
        case juce::AudioProcessor::wrapperType_VST3:        return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:   return "AU";
        case juce::AudioProcessor::wrapperType_AAX:         return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone:  return "Standalone";
        default:                                            return "Unknown";
    }
}

juce::String AnalyticsManager::makePayload (const juce::String& clientId, const AnalyticsEvent& event)
{
    auto params = std::make_unique<juce::DynamicObject>();

    for (const auto& key : event.params.getAllKeys())
        params->setProperty (key, event.params[key]);

    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("name", event.name);
    entry->setProperty ("params", params.release());

    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty ("client_id", clientId);
    payload->setProperty ("events", juce::Array<juce::var> { juce::var (entry.release()) });

    // Passing true gives the JSON on a single line.
    return juce::JSON::toString (juce::var (payload.release()), true);
}

//==============================================================================
void AnalyticsManager::run()
{
    while (! shouldStop())
    {
        wakeUp.wait (-1);

        if (shouldStop())
            return;

        std::vector<AnalyticsEvent> taken;

        {
            const juce::ScopedLock sl (queueLock);
            // Swapping leaves the queue empty and moves the network work outside the lock, so
            // trackEvent never waits on a send. Several signals that arrive before the worker
            // wakes are served by this one batch.
            taken.swap (queue);
        }

        for (const auto& event : taken)
        {
            if (shouldStop())
                return;

            if (! UserSettings::getAnalyticsConsent())
            {
                dropQueue();
                // The break also skips the rest of this batch, so nothing further is sent without
                // consent.
                break;
            }

            sendEvent (event);
        }
    }
}

void AnalyticsManager::sendEvent (const AnalyticsEvent& event)
{
    // getClientId may create and store the identifier on first use, which is why stopping is
    // checked again before sending.
    const auto payload = makePayload (getClientId(), event);

    if (shouldStop())
        return;

    // The address carries the secret: no redirect is followed anywhere with it. The answer is
    // not looked at: the event is gone whatever happened.
    CancellableRequest::Request post { property.collect.withParameter ("measurement_id", property.measurementId)
                                                       .withParameter ("api_secret", property.apiSecret),
                                       payload, connectionTimeoutMs };
    post.timeLimitMs = timeLimitMs;
    request.perform (post);
}

bool AnalyticsManager::shouldStop() const
{
    return shuttingDown || threadShouldExit();
}

void AnalyticsManager::dropQueue()
{
    const juce::ScopedLock sl (queueLock);
    queue.clear();
}
