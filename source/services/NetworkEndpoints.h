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

    /** Where each service's requests go. */
    struct Services
    {
        juce::URL updateCheck;
        AnalyticsProperty analytics;

        /** The production addresses, or none once keepThisProcessOffline() was called. */
        static Services forThisProcess();

        /** No service at all: nothing is ever requested. */
        static Services offline();
    };

    /** From now on, services built for this process make no request: for test programs and
        fuzzers, which must never reach the outside network.
    */
    void keepThisProcessOffline();
}
