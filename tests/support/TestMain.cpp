#include "services/NetworkEndpoints.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager exists for the whole run, as it does inside a host. Processors made
// without naming their services make no network request; the network tests name a server of
// their own on 127.0.0.1.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    NetworkEndpoints::keepThisProcessOffline();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
