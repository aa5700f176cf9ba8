#include "services/NetworkEndpoints.h"

#include <AnalyticsProperty.h>

#include <atomic>

namespace NetworkEndpoints
{

namespace
{
    // Atomic, so it may be set on one thread and read on another.
    std::atomic<bool> offlineProcess { false };
}

juce::URL updateCheck()
{
    return juce::URL ("https://pellucorde.com/plugins/quarvane/version.json");
}

AnalyticsProperty analytics()
{
    return { juce::URL ("https://www.google-analytics.com/mp/collect"),
             QUARVANE_ANALYTICS_MEASUREMENT_ID,
             QUARVANE_ANALYTICS_API_SECRET };
}

bool AnalyticsProperty::isConfigured() const
{
    return isPermitted (collect) && measurementId.isNotEmpty() && apiSecret.isNotEmpty();
}

bool isPermitted (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    const auto host = url.getDomain();

    if (scheme.equalsIgnoreCase ("https"))
        return host.isNotEmpty();

    // The host is compared exactly, so "localhost" is refused.
    return scheme.equalsIgnoreCase ("http") && host == "127.0.0.1";
}

Services Services::forThisProcess()
{
    // The flag is read at each call; Services built before it was set keep their addresses.
    return offlineProcess ? offline() : Services { NetworkEndpoints::updateCheck(), NetworkEndpoints::analytics() };
}

Services Services::offline()
{
    return { juce::URL(), AnalyticsProperty() };
}

void keepThisProcessOffline()
{
    offlineProcess = true;
}

} // namespace NetworkEndpoints
