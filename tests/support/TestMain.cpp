#include "services/NetworkEndpoints.h"
#include "support/ScopedXErrorTolerance.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager exists for the whole run, as it does inside a host. X errors are
// tolerated for the whole run too: the suite runs in one process, and a window-manager query
// left pending by one test may fail on the bare test screen while a later test runs the loop.
// Processors made without naming their services make no network request; the network tests
// name a server of their own on 127.0.0.1.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    NetworkEndpoints::keepThisProcessOffline();
    const juce::ScopedJuceInitialiser_GUI juce;
    const ScopedXErrorTolerance xErrors;
    return RUN_ALL_TESTS();
}
