#pragma once

#include "support/LocalHttpServer.h"

/** Reading the usage events that a test's collector received: each request carries one event
    as Measurement Protocol JSON.
*/
namespace CollectedEvents
{
    inline juce::String eventName (const LocalHttpServer::Request& request)
    {
        return juce::JSON::parse (request.body)["events"][0]["name"].toString();
    }

    inline juce::String eventParam (const LocalHttpServer::Request& request, const char* key)
    {
        return juce::JSON::parse (request.body)["events"][0]["params"][key].toString();
    }

    /** "name" or "name value", the value being the event's "mode" or "name" parameter. */
    inline juce::String describe (const LocalHttpServer::Request& request)
    {
        const auto value = eventParam (request, "mode").isNotEmpty() ? eventParam (request, "mode") : eventParam (request, "name");
        return (eventName (request) + " " + value).trim();
    }
}
