#include "HostDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// A host process: the X display set up as a host has it, JUCE's message manager running for
// the whole test, and HOME pointing at a fresh folder so that the plug-in's per-user files never
// touch the real user's.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const HostDisplay display;

    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quarvane-host-home", {}, false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
