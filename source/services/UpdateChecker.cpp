/*
 * Runs at most one background version check per instance. checkForUpdatesIfDue starts the thread
 * only on its first call, and only when the address is permitted and no check succeeded today. run
 * fetches the document through the cancellable request, stores the date and version in the user
 * settings, keeps the result under resultLock and triggers an async update. handleAsyncUpdate then
 * copies the result and the callback under their separate locks and calls the callback on the
 * message thread. compareVersions orders dotted versions numerically, comparing each part's
 * leading digits as text of any length.
 */
#include "services/UpdateChecker.h"

#include "services/UserSettings.h"
#include "services/VersionDocument.h"

namespace
{
    /** The value of a version part: its leading digits, as a number of any length. */
    juce::String leadingDigits (const juce::String& part)
    {
        // Leading zeros are stripped so that length decides magnitude: "007x" gives "7". A part
        // made only of zeros, or with no leading digits, gives an empty text, which ranks lowest,
        // the same as a missing part.
        const auto digits = part.initialSectionContainingOnly ("0123456789");
        const auto firstNonZero = digits.indexOfAnyOf ("123456789");
        return firstNonZero < 0 ? juce::String() : digits.substring (firstNonZero);
    }

    int compareNumbers (const juce::String& a, const juce::String& b)
    {
        // With no leading zeros, a longer digit string is the larger number, so "10" beats "9"
        // before any character is compared. Equal lengths fall through to a text comparison, which
        // matches numeric order for digits.
        if (a.length() != b.length())
            return a.length() < b.length() ? -1 : 1;

        const auto order = a.compare (b);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

    juce::StringArray splitAtPoints (const juce::String& version)
    {
        if (version.isEmpty())
            return {};

        return juce::StringArray::fromTokens (version, ".", "");
    }
}

//==============================================================================
UpdateChecker::UpdateChecker (const juce::String& version, const juce::URL& document, int requestTimeLimitMs)
    : juce::Thread ("Quarvane UpdateChecker"),
      currentVersion (version),
      versionDocument (document),
      timeLimitMs (requestTimeLimitMs)
{
}

UpdateChecker::~UpdateChecker()
{
    // The callback is cleared first, so an update still being handled finds nothing to call.
    // Cancelling the request lets a blocked transfer return, so stopThread (-1) can wait without a
    // time limit. cancelPendingUpdate then drops an update the thread triggered before it ended.
    setUpdateCallback ({});
    signalThreadShouldExit();
    request.cancel();
    stopThread (-1);
    cancelPendingUpdate();
}

void UpdateChecker::checkForUpdatesIfDue()
{
    int expected = 0;

    // Only the call that turns started from 0 to 1 goes on. Any later or concurrent call returns,
    // even when the first call chose not to start the thread.
    if (! started.compare_exchange_strong (expected, 1))
        return;

    // The && chain means CancellableRequest::prepare is called only when both earlier conditions
    // hold.
    if (NetworkEndpoints::isPermitted (versionDocument)
        && UserSettings::getLastUpdateCheckDate() != getTodayString()
        && CancellableRequest::prepare())
        startThread();
}

void UpdateChecker::setUpdateCallback (UpdateCallback callback)
{
    const juce::ScopedLock sl (callbackLock);
    updateCallback = std::move (callback);
}

bool UpdateChecker::hasCachedUpdate() const
{
    const auto known = getLatestKnownVersion();
    return VersionDocument::isValidVersion (known) && compareVersions (known, currentVersion) > 0;
}

juce::String UpdateChecker::getLatestKnownVersion() const
{
    return UserSettings::getLatestKnownVersion();
}

bool UpdateChecker::isChecking() const
{
    return isThreadRunning();
}

//==============================================================================
void UpdateChecker::run()
{
    const auto version = fetchLatestVersion();

    // An empty version means the request or the document failed. Nothing is stored then, so a
    // later instance tries again the same day. A requested exit also skips storing.
    if (version.isEmpty() || threadShouldExit())
        return;

    // The settings are written before the result is published, so they already hold it when the
    // callback runs.
    UserSettings::saveUpdateCheckResult (getTodayString(), version);

    {
        const juce::ScopedLock sl (resultLock);
        latestVersion = version;
        updateAvailable = compareVersions (version, currentVersion) > 0;
    }

    triggerAsyncUpdate();
}

juce::String UpdateChecker::fetchLatestVersion()
{
    // No redirect is followed: the document lives at one fixed HTTPS address, and a redirect
    // could lead to plain HTTP.
    const auto answer = request.perform ({ versionDocument, {}, connectionTimeoutMs, VersionDocument::maxBodyBytes, timeLimitMs });

    if (! answer.has_value() || answer->status != 200)
        return {};

    return VersionDocument::readVersion (answer->body.getData(), answer->body.getSize());
}

void UpdateChecker::handleAsyncUpdate()
{
    juce::String version;
    bool available = false;

    {
        const juce::ScopedLock sl (resultLock);
        version = latestVersion;
        available = updateAvailable;
    }

    UpdateCallback callback;

    {
        const juce::ScopedLock sl (callbackLock);
        callback = updateCallback;
    }

    // The copy is called after both locks are released, so the callback may replace or clear
    // itself through setUpdateCallback.
    if (callback)
        callback (version, available);
}

//==============================================================================
int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = splitAtPoints (a);
    const auto partsB = splitAtPoints (b);

    // The loop runs over the longer part count, and StringArray gives an empty text past its end.
    // So "1.2" against "1.2.0" ends with "" against "" and returns 0. "1.10" against "1.9" returns
    // 1 at the second part, because "10" is longer than "9".
    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
        if (const auto order = compareNumbers (leadingDigits (partsA[i]), leadingDigits (partsB[i])); order != 0)
            return order;

    return 0;
}

juce::String UpdateChecker::getTodayString()
{
    // The date uses local time, so the once-a-day rule follows the user's clock.
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
}
