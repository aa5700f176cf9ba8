#pragma once

#include "services/SettingsStore.h"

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

    ~BenchUserHome()
    {
        // What the benchmark changed is written first, so no writer recreates the folder after.
        SettingsStore::getInstance().waitUntilWritten (60000);
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarvane-bench-home", {});
};
