#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME at a fresh folder for its lifetime, so a benchmark that builds settings pages
    reads and writes no real user's settings.
*/
struct BenchUserHome
{
    BenchUserHome()
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~BenchUserHome() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarvane-bench-home", {});
};
