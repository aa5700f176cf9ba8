#include "services/UpdateChecker.h"

#include "services/UserSettings.h"
#include "services/VersionDocument.h"

#include <optional>

namespace
{
    /** The value of a version part: its leading digits, as a number of any length. */
    juce::String leadingDigits (const juce::String& part)
    {
        const auto digits = part.initialSectionContainingOnly ("0123456789");
        const auto firstNonZero = digits.indexOfAnyOf ("123456789");
        return firstNonZero < 0 ? juce::String() : digits.substring (firstNonZero);
    }

    int compareNumbers (const juce::String& a, const juce::String& b)
    {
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

    /** The whole body, or nothing when the status is not 200, the body is too long or the
        transfer fails.
    */
    std::optional<juce::MemoryBlock> readBody (juce::WebInputStream& stream)
    {
        if (! stream.connect (nullptr) || stream.getStatusCode() != 200)
            return std::nullopt;

        juce::MemoryBlock body;
        char buffer[4096];

        while (! stream.isExhausted())
        {
            const auto bytesRead = stream.read (buffer, static_cast<int> (sizeof (buffer)));

            if (bytesRead <= 0)
                break;

            body.append (buffer, static_cast<size_t> (bytesRead));

            if (body.getSize() > VersionDocument::maxBodyBytes)
                return std::nullopt;
        }

        if (stream.isError())
            return std::nullopt;

        return body;
    }
}

//==============================================================================
UpdateChecker::UpdateChecker (const juce::String& version, const juce::URL& document)
    : juce::Thread ("Quarvane UpdateChecker"),
      currentVersion (version),
      versionDocument (document)
{
}

UpdateChecker::~UpdateChecker()
{
    setUpdateCallback ({});
    signalThreadShouldExit();
    request.cancel();
    stopThread (stopLimitMs);
    cancelPendingUpdate();
}

void UpdateChecker::checkForUpdatesIfDue()
{
    int expected = 0;

    if (! started.compare_exchange_strong (expected, 1))
        return;

    if (UserSettings::getLastUpdateCheckDate() != getTodayString())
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

    if (version.isEmpty() || threadShouldExit())
        return;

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
    if (! NetworkEndpoints::isPermitted (versionDocument))
        return {};

    // No redirect is followed: the document lives at one fixed HTTPS address, and a redirect
    // could lead to plain HTTP.
    juce::WebInputStream stream (versionDocument, false);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (0);

    std::optional<juce::MemoryBlock> body;

    if (! request.perform (stream, [&] { body = readBody (stream); }) || ! body.has_value())
        return {};

    return VersionDocument::readVersion (body->getData(), body->getSize());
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

    if (callback)
        callback (version, available);
}

//==============================================================================
int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = splitAtPoints (a);
    const auto partsB = splitAtPoints (b);

    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
        if (const auto order = compareNumbers (leadingDigits (partsA[i]), leadingDigits (partsB[i])); order != 0)
            return order;

    return 0;
}

juce::String UpdateChecker::getTodayString()
{
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
}
