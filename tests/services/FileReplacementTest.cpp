#include "services/FileReplacement.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
    bool replaceWhole (const juce::File& file, const juce::String& text)
    {
        return FileReplacement::replace (file, text.toRawUTF8(), text.getNumBytesAsUTF8(), FileReplacement::Writers::unlocked);
    }
}

// Temporary files of writers that are gone (untouched for long) go with the next write in the
// folder; a recent one (a writer still at work) and files of other names stay.
TEST (FileReplacement, StaleTemporaryFilesOfGoneWritersAreRemovedByTheNextWrite)
{
    const TemporaryFolder folder { "replacement" };
    struct Leftover
    {
        const char* name;
        bool old;
        bool removed;
    };

    const std::vector<Leftover> leftovers {
        { "Warm.xml.0123abcd.tmp", true, true },
        { "Other Preset.xml.89abcdef.tmp", true, true },
        { "Warm.xml.0a1b2c3d.tmp", false, false },
        { "notes.txt.0123abcd.tmp", true, false },
        { "Warm.xml.0123abcg.tmp", true, false },
        { "Warm.xml.tmp", true, true },
        { "Other Preset.xml.tmp", true, false },
        { "Warm.xml.0123abcd.tmp.keep", true, false },
    };

    for (const auto& leftover : leftovers)
    {
        const auto file = folder.get().getChildFile (leftover.name);
        ASSERT_TRUE (file.replaceWithText ("half a pre"));

        const auto age = leftover.old ? juce::RelativeTime::hours (1) : juce::RelativeTime();
        ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - age));
    }

    ASSERT_TRUE (replaceWhole (folder.get().getChildFile ("Warm.xml"), "preset"));

    for (const auto& leftover : leftovers)
        EXPECT_EQ (folder.get().getChildFile (leftover.name).existsAsFile(), ! leftover.removed) << leftover.name;
}
