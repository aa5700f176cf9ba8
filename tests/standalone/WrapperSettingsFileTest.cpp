/*
 * Tests WrapperSettingsFile::prepare, which runs on the standalone wrapper's settings file before
 * the wrapper reads it. Each parameterised case writes a text to a fresh file and calls prepare. A
 * plain file must stay in place byte for byte, while a refused one must be moved whole to the
 * sibling Quarvane.settings.corrupt. Two further tests put a named pipe in the file's place and
 * leave the file absent. Each test works in a folder of its own, made in SetUp and deleted in
 * TearDown.
 */
#include "standalone/WrapperSettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    struct WrapperFileCase
    {
        const char* name;
        juce::String text;
        bool kept;   // read as it is, or else kept aside
    };

    // Every case shares this frame with one ordinary value first, so a refused text differs from a
    // plain one only in the lines it adds.
    juce::String wrapperFileWith (const juce::String& values)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n" + values + "</PROPERTIES>\n";
    }

    juce::String wrapperValue (const juce::String& key, const juce::String& value)
    {
        return "  <VALUE name=\"" + key + "\" val=\"" + value + "\"/>\n";
    }

    // In JUCE's MemoryBlock base64 form the byte count comes first, then a dot; two cases below
    // break that form with a count that disagrees with the data.
    const juce::String wrapperState = juce::MemoryBlock ("state", 5).toBase64Encoding();

    // Each refused case oversteps a single bound: 100000 nested elements, nesting hidden inside an
    // escaped value, one value as long as SettingsText::maxBytes on its own, 99999999999 as a
    // window place beyond a 32-bit int, or a rate exponent too long to read.
    std::vector<WrapperFileCase> wrapperFileCases()
    {
        return {
            { "plain", wrapperFileWith (wrapperValue ("filterState", wrapperState) + wrapperValue ("windowX", "-12")
                                        + "  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"JACK\" audioDeviceRate=\"48000.0\"/>\n  </VALUE>\n"),
              true },
            { "instructionInsideAnElement", wrapperFileWith ("  <?pi data?>text\n"), false },
            { "deepNesting", wrapperFileWith ("  <VALUE name=\"audioSetup\">" + juce::String::repeatedString ("<a>", 100000) + "</VALUE>\n"), false },
            { "deepNestingInAValue", wrapperFileWith (wrapperValue ("audioSetup", juce::String::repeatedString ("&lt;a&gt;", 60))), false },
            { "valueBeyondTheFileBound", wrapperFileWith (wrapperValue ("lastStateFile", juce::String::repeatedString ("x", (int) SettingsText::maxBytes))), false },
            { "stateLongerThanItsSize", wrapperFileWith (wrapperValue ("filterState", "1." + juce::String::repeatedString ("A", 4000))), false },
            { "stateBeyondAHostState", wrapperFileWith (wrapperValue ("filterState", "2000000000.AAAA")), false },
            { "placeBeyondAnInt", wrapperFileWith (wrapperValue ("windowY", "99999999999")), false },
            { "rateWithALongExponent", wrapperFileWith (wrapperValue ("audioSetup", "&lt;DEVICESETUP audioDeviceRate=&quot;1e9999999999&quot;/&gt;")), false },
        };
    }

    // Each test gets an empty folder named with a fresh Uuid; file is the settings path inside it,
    // not yet created.
    class WrapperSettingsFileTest : public testing::TestWithParam<WrapperFileCase>
    {
    protected:
        // A name of its own: test processes run side by side, and a name merely absent now could
        // be taken by another one, whose clean-up would then take this folder away.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("quarvane-wrapper-" + juce::Uuid().toString());
        const juce::File file = folder.getChildFile ("Quarvane.settings");

        // An ASSERT in SetUp stops the test when the folder cannot be made, so no case runs
        // against a missing folder.
        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
        void TearDown() override { folder.deleteRecursively(); }
    };
}

TEST_P (WrapperSettingsFileTest, APlainFileIsReadAndARefusedOneKeptAsideWhole)
{
    // prepare reports success for kept and refused files alike; only where the text ends up tells
    // the two apart.
    const auto& [name, text, kept] = GetParam();
    ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));

    EXPECT_TRUE (WrapperSettingsFile::prepare (file));

    // A kept text stays at the path, and a refused one lives on only in the .corrupt sibling.
    const auto& remaining = kept ? file : file.getSiblingFile ("Quarvane.settings.corrupt");
    EXPECT_TRUE (remaining.loadFileAsString() == text) << name;   // (some are too long to print)
    // After a refusal nothing remains at the path itself, so the next read finds no file at all.
    EXPECT_EQ (file.existsAsFile(), kept);
}

// The fourth argument names each instance after its case, so a failure shows which text was at
// fault.
INSTANTIATE_TEST_SUITE_P (WrapperSettingsFile, WrapperSettingsFileTest, testing::ValuesIn (wrapperFileCases()),
                          [] (const testing::TestParamInfo<WrapperFileCase>& param) { return std::string (param.param.name); });

TEST_F (WrapperSettingsFileTest, APipeInItsPlaceIsLeftAloneAndNeverRead)
{
    // A FIFO with mode 0600; opening it for reading would block until some writer opened it.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    // The pipe is refused with false, and it is neither read nor moved: the path still exists and
    // no .corrupt sibling appears.
    EXPECT_FALSE (WrapperSettingsFile::prepare (file));
    EXPECT_TRUE (file.exists());
    EXPECT_FALSE (file.getSiblingFile ("Quarvane.settings.corrupt").exists());
}

TEST_F (WrapperSettingsFileTest, NoFileLeavesTheWrapperItsDefaults)
{
    // A missing file counts as success, and prepare creates nothing in its place.
    EXPECT_TRUE (WrapperSettingsFile::prepare (file));
    EXPECT_FALSE (file.exists());
}
