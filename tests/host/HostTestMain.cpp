#include "HostDisplay.h"
#include "HostHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

// A host process: the X display set up as a host has it, JUCE's message manager running for
// the whole test, and HOME pointing at a fresh folder so that the plug-in's per-user files never
// touch the real user's (with today's update check already done, so no test asks the network).
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const HostDisplay display;

    // mkdtemp makes the folder at once, so test processes running side by side never share one.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("quarvane-host-home-XXXXXX").getFullPathName().toStdString();

    if (mkdtemp (pattern.data()) == nullptr)
        return 1;

    const juce::File home (pattern);
    setenv ("HOME", pattern.c_str(), 1);

    if (! writePluginSettings (home))
        return 1;

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
