/*
 * Builds processors against local HTTP servers inside a temporary user home, and checks which
 * network requests they make. One test checks which usage events reach an analytics collector. The
 * other checks that one daily version check is shared between the standalone program and a
 * plug-in. The processor finds its endpoints only in the Services value given to it; everything
 * starts from Services::offline(), and each test points one service at its local server.
 */
#include "services/TemporaryUserHome.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/UserSettings.h"
#include "support/CollectedEvents.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace
{
    /** Builds processors as the given deliverable would, talking to the test's servers. */
    std::unique_ptr<QuarvaneAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType wrapper,
                                                           const NetworkEndpoints::Services& services)
    {
        // The wrapper type is process-wide state read while the processor is built; the "format"
        // the collector receives comes from it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        auto processor = std::make_unique<QuarvaneAudioProcessor> (services);
        // Reset at once, so a processor built later in the same process is not taken for this
        // deliverable.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }
}

using CollectedEvents::eventName;
using CollectedEvents::eventParam;

TEST (ProcessorNetwork, UserActionsAreReportedRestoresAreNot)
{
    const TemporaryUserHome home;
    // Consent must be stored before the processor is built, or no event would be sent.
    UserSettings::saveAnalyticsConsent (true);

    LocalHttpServer collector (LocalHttpServer::answer (204, {}));
    auto services = NetworkEndpoints::Services::offline();
    services.analytics = { collector.url ("/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone, services);

    // Each pass builds an editor and destroys it at once, so two opened editors should mean two
    // "editor_opened" events.
    for (int opening = 0; opening < 2; ++opening)
        std::unique_ptr<juce::AudioProcessorEditor> (processor->createEditor());

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Requests arrive in order, so a reported restore would show up before this marker and make
    // the count five.
    processor->trackUsageEvent (UsageEvents::presetLoaded ("marker"));

    ASSERT_TRUE (collector.waitForRequests (4));
    const auto requests = collector.getRequests();
    ASSERT_EQ (requests.size(), 4u);

    EXPECT_EQ (eventName (requests[0]), "plugin_loaded");
    EXPECT_EQ (eventParam (requests[0], "format"), "Standalone");
    EXPECT_EQ (eventName (requests[1]), "editor_opened");
    EXPECT_EQ (eventName (requests[2]), "editor_opened");
    EXPECT_EQ (eventName (requests[3]), "preset_loaded");
}

TEST (ProcessorNetwork, OneCheckADayServesBothDeliverables)
{
    const TemporaryUserHome home;
    LocalHttpServer site (LocalHttpServer::answer (200, R"({"version": "1.3.0"})"));

    auto services = NetworkEndpoints::Services::offline();
    services.updateCheck = site.url ("/plugins/quarvane/version.json");

    {
        const auto standalone = makeProcessor (juce::AudioProcessor::wrapperType_Standalone, services);
        ASSERT_TRUE (site.waitForRequests (1));

        // Wait for the check to end before the standalone processor is destroyed, so the stored
        // answer is complete.
        EXPECT_TRUE (TestSupport::waitUntil ([&] { return ! standalone->getUpdateChecker().isChecking(); }, 60000));
    }

    EXPECT_EQ (home.readStoredValue ("latestKnownVersion"), juce::String ("1.3.0"));

    // The plug-in, opened later the same day, shares the settings file: it only reads the answer.
    const auto plugin = makeProcessor (juce::AudioProcessor::wrapperType_VST3, services);
    // Same settings file, same day: the plug-in finds the stored answer and sends no request of
    // its own.
    EXPECT_FALSE (plugin->getUpdateChecker().isChecking());
    EXPECT_TRUE (plugin->getUpdateChecker().hasCachedUpdate());
    EXPECT_EQ (site.getRequests().size(), 1u);
}
