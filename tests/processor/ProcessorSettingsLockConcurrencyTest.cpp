#include "services/HeldSettingsLock.h"
#include "services/TemporaryUserHome.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/UserSettings.h"

#include <gtest/gtest.h>

// Another Quarvane process holds the settings file's lock for the whole run (hung, or stopped
// in a debugger). The processor's construction, its usage sender and update checker, and its
// destruction read and write the settings without waiting for that lock.
TEST (ProcessorSettingsLockConcurrency, BuildingAndDestroyingTheProcessorWaitsForNoLock)
{
    const TemporaryUserHome home;

    // With consent every event reads it again, from the constructor and the worker.
    UserSettings::saveAnalyticsConsent (true);
    ASSERT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));

    HeldSettingsLock lock;
    ASSERT_TRUE (lock.isHeld());

    EXPECT_TRUE (lock.actionEndsWhileHeld ([]
    {
        for (int round = 0; round < 3; ++round)
            std::make_unique<QuarvaneAudioProcessor> (NetworkEndpoints::Services::offline()).reset();
    }));
}
