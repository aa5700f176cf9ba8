#pragma once

#include <juce_core/juce_core.h>

/** Where the program's two network services send their requests.

    The production addresses are fixed in the build; the services take them as constructor
    arguments, so a test can point them at a server of its own on this machine.
*/
namespace NetworkEndpoints
{
    /** The version document on the maker's web site. */
    juce::URL updateCheck();

    /** A usage-analytics property: the collection endpoint and the property's two identifiers. */
    struct AnalyticsProperty
    {
        juce::URL collect;
        juce::String measurementId;
        juce::String apiSecret;

        /** True when events can go anywhere: a permitted endpoint and both identifiers set. */
        bool isConfigured() const;
    };

    /** This build's property. The identifiers are build settings, empty by default, and a build
        without them sends nothing.
    */
    AnalyticsProperty analytics();

    /** Requests go out over HTTPS only; plain HTTP is allowed to this machine's loopback address
        (127.0.0.1) alone, where nothing leaves the machine.
    */
    bool isPermitted (const juce::URL& url);

    /** Where a service's request goes: the production addresses unless a caller names others. */
    struct Services
    {
        juce::URL updateCheck = NetworkEndpoints::updateCheck();
        AnalyticsProperty analytics = NetworkEndpoints::analytics();

        /** No service at all: nothing is ever requested (for tools and tests that must stay off
            the network).
        */
        static Services offline() { return { juce::URL(), AnalyticsProperty() }; }
    };
}
