#include "services/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    class FileReplacementTest : public testing::Test
    {
    protected:
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarvane-replacement-" + juce::Uuid().toString());
        const juce::File preset = folder.getChildFile ("Warm.xml");

        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
        void TearDown() override { folder.deleteRecursively(); }

        bool save (const juce::String& text) const
        {
            return FileReplacement::replace (preset, text.toRawUTF8(), text.getNumBytesAsUTF8(), FileReplacement::Writers::unlocked);
        }
    };

    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
}

// A file saved over one its owner could not read or write is one its owner reads and writes
// again; what else the old mode allowed stays.
TEST_F (FileReplacementTest, TheNewFileIsReadableAndWritableByItsOwnerWhateverTheOldMode)
{
    const std::vector<std::pair<mode_t, mode_t>> modes { { 0000, 0600 }, { 0200, 0600 }, { 0400, 0600 }, { 0640, 0640 }, { 0604, 0604 } };

    for (const auto& [before, after] : modes)
    {
        ASSERT_TRUE (save ("before"));
        ASSERT_EQ (::chmod (preset.getFullPathName().toRawUTF8(), before), 0);

        EXPECT_TRUE (save ("after"));
        EXPECT_EQ (modeOf (preset), after) << "saved over mode " << std::oct << before;
        EXPECT_EQ (preset.loadFileAsString(), "after");
    }
}

// Temporary files of writers that are gone (untouched for long) go with the next write in the
// folder; a recent one (a writer still at work) and files of other names stay.
TEST_F (FileReplacementTest, StaleTemporaryFilesOfGoneWritersAreRemovedByTheNextWrite)
{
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
        { "Warm.xml.tmp", true, false },
        { "Warm.xml.0123abcd.tmp.keep", true, false },
    };

    for (const auto& leftover : leftovers)
    {
        const auto file = folder.getChildFile (leftover.name);
        ASSERT_TRUE (file.replaceWithText ("half a pre"));

        const auto age = leftover.old ? juce::RelativeTime::hours (1) : juce::RelativeTime();
        ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - age));
    }

    ASSERT_TRUE (save ("preset"));

    for (const auto& leftover : leftovers)
        EXPECT_EQ (folder.getChildFile (leftover.name).existsAsFile(), ! leftover.removed) << leftover.name;
}
