#include "services/TemporaryUserHome.h"

#include "services/AnalyticsManager.h"
#include "services/UserSettings.h"
#include "support/HeldFirstRequest.h"

#include <gtest/gtest.h>

TEST (AnalyticsConsentConcurrency, EventsAlreadyQueuedAreNotSentOnceConsentIsWithdrawn)
{
    // How long a late event is waited for: a loaded machine can only make this too short to
    // catch a faulty sender, never fail a working one.
    constexpr int lateEventWaitMs = 2000;

    const TemporaryUserHome home;
    HeldFirstRequest hold;
    LocalHttpServer collector (hold.handler());

    UserSettings::saveAnalyticsConsent (true);
    AnalyticsManager manager (juce::AudioProcessor::wrapperType_VST3,
                              { collector.url ("/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" });

    // While "plugin_loaded" is in flight, two events are queued with consent given; then consent
    // is withdrawn and nothing more is reported, so only the sender's own reading before each
    // send can keep them back.
    ASSERT_TRUE (hold.waitUntilHeld());
    manager.trackEvent (UsageEvents::viewModeChanged (1));
    manager.trackEvent (UsageEvents::channelModeChanged (2));
    UserSettings::saveAnalyticsConsent (false);
    hold.release();

    EXPECT_FALSE (collector.waitForRequests (2, lateEventWaitMs));
    EXPECT_EQ (collector.getRequests().size(), 1u);
}
