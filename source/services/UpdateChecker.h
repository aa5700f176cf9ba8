#pragma once

#include "services/CancellableRequest.h"
#include "services/NetworkEndpoints.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Asks the maker's web site, at most once per instance and not again on a day on which a check
    already succeeded, which version is the latest.

    The request runs on the checker's own thread; a successful answer is stored in the user
    settings ("lastUpdateCheckDate", "latestKnownVersion"), which both deliverables share, and
    handed to the update callback on the message thread. A failed check (no network, a time-out,
    any status but 200, a body over 64 KiB, no valid version) stores nothing and calls nothing,
    so the next instance tries again the same day.
*/
class UpdateChecker : private juce::Thread,
                      private juce::AsyncUpdater
{
public:
    using UpdateCallback = std::function<void (const juce::String& latestVersion, bool updateAvailable)>;

    /** The longest a check's request may take in all. */
    static constexpr int requestLimitMs = 30000;

    /** Stores the running version, where to ask and how long a request may take in all; nothing
        starts yet.
    */
    explicit UpdateChecker (const juce::String& currentVersion,
                            const juce::URL& versionDocument = NetworkEndpoints::updateCheck(),
                            int timeLimitMs = requestLimitMs);

    /** Clears the callback, cancels a request in flight and waits for the thread, which every
        step of a check lets go at once; no callback follows. The thread is never killed.
    */
    ~UpdateChecker() override;

    /** Starts the check when the address may be asked and no check succeeded today. Only the
        first call on an instance goes on; it sets libcurl up for the process first (once, see
        CancellableRequest::prepare) and never waits for the request.
    */
    void checkForUpdatesIfDue();

    /** Replaces the callback that receives a successful check's result on the message thread;
        an empty function clears it.
    */
    void setUpdateCallback (UpdateCallback callback);

    /** True when the version stored by the last successful check is newer than the running one. */
    bool hasCachedUpdate() const;

    /** The version stored by the last successful check, or an empty text. */
    juce::String getLatestKnownVersion() const;

    /** True while a check's request is under way. */
    bool isChecking() const;

    /** Compares two dotted versions part by part as numbers: -1, 0 or 1. Missing parts and parts
        without leading digits count as 0, so "1.2" equals "1.2.0" and "2.0b" equals "2.0".
    */
    static int compareVersions (const juce::String& a, const juce::String& b);

    /** Today's local date, "%Y-%m-%d". */
    static juce::String getTodayString();

    static constexpr int connectionTimeoutMs = 5000;

private:
    void run() override;
    void handleAsyncUpdate() override;

    /** The version the document names, or an empty text when the request or the document fails. */
    juce::String fetchLatestVersion();

    const juce::String currentVersion;
    const juce::URL versionDocument;
    const int timeLimitMs;
    std::atomic<int> started { 0 };

    CancellableRequest request;

    mutable juce::CriticalSection resultLock;
    juce::String latestVersion;
    bool updateAvailable = false;

    juce::CriticalSection callbackLock;
    UpdateCallback updateCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
