#include "standalone/WrapperSettings.h"

#include "services/SettingsText.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
    class WrapperSettingsTest : public testing::Test
    {
    protected:
        const TemporaryFolder temporary { "wrapper" };
        const juce::File& folder = temporary.get();
        const juce::File file = folder.getChildFile ("Quarvane.settings");

        /** Stores the values as the wrapper leaves them at exit. */
        bool storeWith (const juce::String& key, const juce::String& value) const
        {
            WrapperSettings settings (file);
            settings.setValue (key, value);
            return settings.storeAtExit();
        }
    };

    /** Files this process writes may grow to at most this many bytes while it lives, as on a
        disk that is full past them: a write beyond them is cut short.
    */
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            ::getrlimit (RLIMIT_FSIZE, &before);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { bytes, before.rlim_max };
            ::setrlimit (RLIMIT_FSIZE, &limit);
        }

        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &before);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit before {};
        void (*previousHandler) (int) = nullptr;
    };
}

// A store cut short by a full disk is reported as failed and leaves the earlier file as it
// was; once there is room it lands.
TEST_F (WrapperSettingsTest, AShortWriteIsReportedAndKeepsTheEarlierFile)
{
    ASSERT_TRUE (storeWith ("windowX", "12"));
    const auto before = file.loadFileAsString();
    const auto audioSetup = "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"" + juce::String::repeatedString ("system ", 1000) + "\"/>";

    {
        const ScopedFileSizeLimit fullDisk (4096);
        EXPECT_FALSE (storeWith ("audioSetup", audioSetup));
    }

    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_TRUE (storeWith ("audioSetup", audioSetup));
    EXPECT_EQ (WrapperSettings (file).getValue ("audioSetup"), audioSetup);
    EXPECT_EQ (WrapperSettings (file).getValue ("windowX"), "12");
}

// A value the reader takes is written in a form of about its own length, so that it reads
// back whole at the next start, however many characters JUCE's writer would have escaped.
TEST_F (WrapperSettingsTest, AValueWithManyCharactersToEscapeReadsBackWithoutGrowing)
{
    const auto value = juce::String::repeatedString (juce::String::fromUTF8 ("a>\xc3\xa9\xe2\x82\xac "), 60000);
    ASSERT_GT (value.getNumBytesAsUTF8(), 300000u);

    ASSERT_TRUE (storeWith ("lastStateFile", value));

    EXPECT_LT (file.getSize(), static_cast<juce::int64> (value.getNumBytesAsUTF8() + 1000));
    EXPECT_TRUE (WrapperSettings (file).getValue ("lastStateFile") == value);   // (too long to print)
    EXPECT_FALSE (file.getSiblingFile ("Quarvane.settings.corrupt").exists());
}

// A file that is a link is written through to its target, which keeps its mode.
TEST_F (WrapperSettingsTest, ALinkedFileIsWrittenThroughAndKeepsItsMode)
{
    const auto target = folder.getChildFile ("elsewhere.settings");
    ASSERT_TRUE (target.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES/>\n"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (target.createSymbolicLink (file, true));

    ASSERT_TRUE (storeWith ("windowY", "7"));

    EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_EQ (WrapperSettings (target).getValue ("windowY"), "7");
    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}
