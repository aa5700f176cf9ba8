#include "services/FakeSpectrumSettings.h"
#include "services/TemporaryUserHome.h"

#include "services/SettingsStore.h"
#include "services/UserSettings.h"
#include "services/XmlMarkupGate.h"
#include "support/BoundedTexts.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
    // Every key whose stored text the store reads as an integer (bools and colours included)...
    const char* const integerKeys[] {
        "midColour_2", "sideColour_2", "refMidColour_2", "refSideColour_2", "smoothingMode", "fftOrder",
        "overlapFactor", "fillMode", "solidFill", "showTooltip", "interpolation", "curveSimplify",
        "frequencyScale", "refLineCount", "highDpiSpectrum", "uiTheme", "splitView", "splitSpectrum",
        "bandHints", "pianoKeyboard", "editorWidth", "editorHeight", "meteringPanelW", "meteringVisible",
        "lufsVisible", "keyboardShortcutsEnabled", "analyticsConsent",
    };

    // ... and as a number.
    const char* const numberKeys[] {
        "minDb", "maxDb", "minFreq", "maxFreq", "curveDecay", "slopeDb", "displayBrightness", "uiScale",
    };

    enum class Keys { integers, all };

    std::map<juce::String, juce::String> keysHolding (const juce::String& text, Keys which = Keys::all)
    {
        std::map<juce::String, juce::String> file;

        for (const auto* key : integerKeys)
            file[key] = text;

        for (int i = 0; i < 6; ++i)
            for (const auto* suffix : { "Enabled", "Colour" })
                file["refLine" + juce::String (i) + suffix] = text;

        for (int i = 0; i < UserSettings::numKeyRemaps; ++i)
            file["keyRemap_" + juce::String (i)] = text;

        if (which == Keys::all)
        {
            for (const auto* key : numberKeys)
                file[key] = text;

            for (int i = 0; i < 6; ++i)
                for (const auto* suffix : { "Slope", "AnchorDb" })
                    file["refLine" + juce::String (i) + suffix] = text;
        }

        return file;
    }

    /** Every getter gives its default, and the analyser gets what a fresh user's would. */
    void expectDefaults()
    {
        EXPECT_FALSE (UserSettings::getAnalyticsConsent());
        EXPECT_FALSE (UserSettings::getSplitView());
        EXPECT_FALSE (UserSettings::getSplitSpectrum());
        EXPECT_TRUE (UserSettings::getBandHints());
        EXPECT_FALSE (UserSettings::getPianoKeyboard());
        EXPECT_TRUE (UserSettings::getHighDpiSpectrum());
        EXPECT_TRUE (UserSettings::getKeyboardShortcutsEnabled());
        EXPECT_FALSE (UserSettings::getLufsVisible());
        EXPECT_EQ (UserSettings::getUiTheme(), 2);
        EXPECT_EQ (UserSettings::getUiScale (1.0f), 1.0f);
        EXPECT_EQ (UserSettings::getDisplayBrightness(), 1.0f);
        EXPECT_EQ (UserSettings::getEditorSize().width, 1100);
        EXPECT_EQ (UserSettings::getEditorSize().height, 600);

        int width = 160;
        bool visible = false;
        UserSettings::loadMeteringPanel (width, visible, 240);
        EXPECT_EQ (width, 240);
        EXPECT_FALSE (visible);

        std::array<int, UserSettings::numKeyRemaps> codes;
        codes.fill (77);
        UserSettings::loadKeyRemaps (codes);
        for (auto code : codes)
            EXPECT_EQ (code, 77);

        FakeSpectrumSettings analyser;
        UserSettings::loadSpectrumSettings (analyser);
        EXPECT_EQ (analyser.calls, std::vector<std::string> (4, "setLineSlope"));
    }

    struct BadFile
    {
        const char* name;
        std::function<void (const TemporaryUserHome&)> write;
    };

    std::ostream& operator<< (std::ostream& out, const BadFile& f) { return out << f.name; }

    void writeBytes (const TemporaryUserHome& home, std::initializer_list<unsigned char> bytes, const char* tail)
    {
        home.getSettingsFile().getParentDirectory().createDirectory();
        juce::MemoryBlock block;
        for (auto b : bytes)
            block.append (&b, 1);
        block.append (tail, std::strlen (tail));
        home.getSettingsFile().replaceWithData (block.getData(), block.getSize());
    }

    const BadFile badFiles[] {
        { "Empty", [] (const auto& home) { home.writeRaw (""); } },
        { "Garbage", [] (const auto& home) { home.writeRaw ("\x01\x02 this is <no> settings &file; <<<"); } },
        { "TruncatedXml", [] (const auto& home) { home.writeRaw ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"uiTheme\" val=\"1\""); } },
        { "OtherRootElement", [] (const auto& home) { home.writeRaw ("<SETTINGS><VALUE name=\"uiTheme\" val=\"1\"/></SETTINGS>"); } },
        { "BinaryHeaderWithHugeCount", [] (const auto& home) { writeBytes (home, { 'P', 'R', 'O', 'P', 0xff, 0xff, 0xff, 0x7f }, "uiTheme"); } },
        { "CompressedHeaderWithGarbage", [] (const auto& home) { writeBytes (home, { 'C', 'P', 'R', 'P', 0x1f, 0x8b, 0x08 }, "garbage"); } },
        { "WordsForNumbers", [] (const auto& home) { home.writeStoredValues (keysHolding ("many")); } },
        { "NumbersWithTrailingWords", [] (const auto& home) { home.writeStoredValues (keysHolding ("12 apples")); } },
        { "FractionsForIntegers", [] (const auto& home) { home.writeStoredValues (keysHolding ("12.5", Keys::integers)); } },
        { "HugeIntegers", [] (const auto& home) { home.writeStoredValues (keysHolding ("99999999999999999999", Keys::integers)); } },
        { "JustBelowIntRange", [] (const auto& home) { home.writeStoredValues (keysHolding ("-2147483649", Keys::integers)); } },
        { "BeyondDoubleRange", [] (const auto& home) { home.writeStoredValues (keysHolding ("1e400")); } },
        { "BeyondFloatRange", [] (const auto& home) { home.writeStoredValues (keysHolding ("-1e39")); } },
        { "NotANumber", [] (const auto& home) { home.writeStoredValues (keysHolding ("nan")); } },
        { "Infinity", [] (const auto& home) { home.writeStoredValues (keysHolding ("-inf")); } },
        { "EmptyValues", [] (const auto& home) { home.writeStoredValues (keysHolding ("")); } },
        // JUCE's own reading of this text overflows an int on the exponent.
        { "LongExponents", [] (const auto& home) { home.writeStoredValues (keysHolding ("-" + juce::String::repeatedString ("7", 30) + "E"
                                                                                         + juce::String::repeatedString ("8", 60))); } },
    };

    class UserSettingsBadFileTest : public testing::TestWithParam<BadFile>
    {
    protected:
        TemporaryUserHome home;
    };
}

TEST_P (UserSettingsBadFileTest, ReadsAsDefaultsAndSettersStillStore)
{
    GetParam().write (home);
    const auto keysBefore = home.readStoredValues();

    expectDefaults();

    UserSettings::saveUiTheme (1);
    UserSettings::saveUiScale (1.25f);

    EXPECT_EQ (UserSettings::getUiTheme(), 1);
    EXPECT_EQ (UserSettings::getUiScale (1.0f), 1.25f);

    // Whatever was readable before is still there, untouched.
    auto keysAfter = home.readStoredValues();
    EXPECT_EQ (keysAfter["uiTheme"], "1");
    keysAfter.erase ("uiTheme");
    keysAfter.erase ("uiScale");

    for (const auto& [key, value] : keysBefore)
    {
        if (key == "uiTheme" || key == "uiScale")
            continue;

        EXPECT_EQ (keysAfter[key], value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P (UserSettings, UserSettingsBadFileTest, testing::ValuesIn (badFiles),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
class UserSettingsRobustnessTest : public testing::Test
{
protected:
    TemporaryUserHome home;
};

TEST_F (UserSettingsRobustnessTest, SettersKeepKeysTheyDoNotKnow)
{
    home.writeStoredValues ({ { "uiTheme", "1" }, { "fromANewerVersion", "<b>x</b>" }, { "fftOrder", "many" } });

    UserSettings::saveBandHints (false);

    const auto stored = home.readStoredValues();
    EXPECT_EQ (stored.size(), 4u);
    EXPECT_EQ (stored.at ("uiTheme"), "1");
    EXPECT_EQ (stored.at ("fftOrder"), "many");
    EXPECT_EQ (stored.at ("bandHints"), "0");
    EXPECT_EQ (UserSettings::getUiTheme(), 1);
}

TEST_F (UserSettingsRobustnessTest, FolderThatCannotBeCreatedGivesDefaultsAndSilentSetters)
{
    // A plain file where the product's folder should go: nothing can be written below it.
    const auto blocker = home.getHome().getChildFile (".config/Pellucorde");
    blocker.getParentDirectory().createDirectory();
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    expectDefaults();

    UserSettings::saveUiTheme (0);
    UserSettings::saveKeyRemaps ({});
    FakeSpectrumSettings analyser;
    UserSettings::saveSpectrumSettings (analyser);

    // The program goes on with what the user chose; only the disk never gets it.
    EXPECT_EQ (UserSettings::getUiTheme(), 0);
    EXPECT_FALSE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
}

TEST_F (UserSettingsRobustnessTest, SettingsPathThatIsAFolderGivesDefaultsAndSilentSetters)
{
    ASSERT_TRUE (home.getSettingsFile().createDirectory());

    expectDefaults();
    UserSettings::saveAnalyticsConsent (true);

    EXPECT_TRUE (UserSettings::getAnalyticsConsent());
    EXPECT_FALSE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_TRUE (home.getSettingsFile().isDirectory());
}

namespace
{
    /** Makes a folder unwritable for its lifetime: read-only, and for a user whose rights ignore
        that (root), immutable as well where the file system allows it.
    */
    class ScopedUnwritableFolder
    {
    public:
        explicit ScopedUnwritableFolder (const juce::File& f) : folder (f)
        {
            folder.setReadOnly (true);

            if (isWritable())
                setImmutable (true);
        }

        ~ScopedUnwritableFolder()
        {
            setImmutable (false);
            folder.setReadOnly (false);
        }

        bool isWritable() const
        {
            const auto probe = folder.getChildFile ("probe");
            const auto created = probe.create().wasOk();
            probe.deleteFile();
            return created;
        }

    private:
        void setImmutable (bool shouldBeImmutable) const
        {
            const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

            if (fd < 0)
                return;

            int flags = 0;

            if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags = shouldBeImmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
                ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
            }

            ::close (fd);
        }

        juce::File folder;
    };
}

TEST_F (UserSettingsRobustnessTest, UnwritableFolderKeepsTheFileAsItWas)
{
    home.writeStoredValues ({ { "uiTheme", "0" }, { "bandHints", "0" } });
    const ScopedUnwritableFolder unwritable (home.getSettingsFile().getParentDirectory());

    if (unwritable.isWritable())
        GTEST_SKIP() << "no way to make a folder unwritable for this user";

    UserSettings::saveUiTheme (1);
    UserSettings::saveKeyRemaps ({});

    EXPECT_EQ (UserSettings::getUiTheme(), 1);
    EXPECT_FALSE (UserSettings::getBandHints());
    EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "uiTheme", "0" }, { "bandHints", "0" } }));
}

namespace
{
    /** A small file system of its own on a folder for its lifetime (mounting one takes root),
        and a file that fills it up.
    */
    class ScopedSmallDisk
    {
    public:
        explicit ScopedSmallDisk (const juce::File& f)
            : folder (f), mounted (::mount ("tmpfs", path(), "tmpfs", 0, "size=256k,mode=0700") == 0)
        {
        }

        ~ScopedSmallDisk()
        {
            if (mounted)
                ::umount2 (path(), MNT_DETACH);
        }

        bool isMounted() const noexcept { return mounted; }

        /** Writes until the disk refuses: true once it is full. */
        bool fill() const
        {
            const auto descriptor = ::open (filler().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            const char block[4096] {};

            while (descriptor >= 0 && ::write (descriptor, block, sizeof (block)) > 0) {}

            const auto full = errno == ENOSPC;

            if (descriptor >= 0)
                ::close (descriptor);

            return full;
        }

        void makeRoom() const { filler().deleteFile(); }

    private:
        const char* path() const { return folder.getFullPathName().toRawUTF8(); }
        juce::File filler() const { return folder.getChildFile ("filler"); }

        juce::File folder;
        bool mounted;
    };
}

// A change the full disk refused keeps showing and waits: the next change, of another key, takes
// it along once there is room, and one refused with no change after it lands by itself.
TEST_F (UserSettingsRobustnessTest, AChangeTheFullDiskRefusedShowsAndLandsOnceThereIsRoom)
{
    const ScopedSmallDisk disk (home.getHome());

    if (! disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here (that takes root)";

    home.writeStoredValues ({ { "uiTheme", "0" }, { "bandHints", "1" } });

    ASSERT_TRUE (disk.fill());
    UserSettings::saveUiTheme (1);
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("0"));
    EXPECT_EQ (UserSettings::getUiTheme(), 1);

    disk.makeRoom();
    UserSettings::saveBandHints (false);
    EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "uiTheme", "1" }, { "bandHints", "0" } }));
    EXPECT_EQ (UserSettings::getUiTheme(), 1);

    ASSERT_TRUE (disk.fill());
    UserSettings::saveUiTheme (2);
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("1"));

    disk.makeRoom();
    EXPECT_TRUE (TestSupport::waitUntil ([&] { return home.readStoredValue ("uiTheme") == juce::String ("2"); }, 60000));
    EXPECT_EQ (UserSettings::getUiTheme(), 2);
}

TEST_F (UserSettingsRobustnessTest, HugeFiniteNumbersAreLimitedWhereTheKeyHasALimit)
{
    home.writeStoredValues ({ { "uiScale", "1e30" }, { "displayBrightness", "-1e30" }, { "fftOrder", "2147483647" },
                              { "minDb", "-1e30" }, { "refLineCount", "-2147483648" } });

    EXPECT_EQ (UserSettings::getUiScale (1.0f), 2.0f);
    EXPECT_EQ (UserSettings::getDisplayBrightness(), 0.0f);

    // The analyser's setters clamp what the store hands on; within int and float range it is passed unchanged.
    FakeSpectrumSettings analyser;
    UserSettings::loadSpectrumSettings (analyser);
    EXPECT_EQ (analyser.fftOrder, 2147483647);
    EXPECT_EQ (analyser.minDb, -1e30f);
    EXPECT_EQ (analyser.lineCount, 0);
}

// A settings file at each bound of the markup gate is read; one past it reads as the defaults,
// but for a value or text past the references one value may hold: that value reads cut, and
// the others are kept.
TEST_F (UserSettingsRobustnessTest, FilesAtEachBoundAreReadAndPastItRefused)
{
    // Four names of its own: PROPERTIES, VALUE, name, val; three elements with the note.
    const auto file = [] (const juce::String& onScale, const juce::String& note)
    {
        return "<PROPERTIES><VALUE name=\"uiScale\" val=\"1.5\"" + onScale + "/>" + note + "</PROPERTIES>";
    };
    const auto noteValue = [] (int references) { return "<VALUE name=\"note\" val=\"" + BoundedTexts::references (references) + "\"/>"; };
    const auto noteText = [] (const juce::String& text) { return "<VALUE name=\"note\">" + text + "</VALUE>"; };

    const struct { const char* what; juce::String text; bool read; } cases[] {
        { "attributes at the bound",         file (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 2), {}), true },
        { "one attribute past it",           file (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 1), {}), false },
        { "references in a value at the bound", file ({}, noteValue (XmlMarkupGate::maxReferences)), true },
        { "one reference past it",           file ({}, noteValue (XmlMarkupGate::maxReferences + 1)), true },
        { "references in text at the bound", file ({}, noteText (BoundedTexts::references (XmlMarkupGate::maxReferences))), true },
        { "one reference past it in text",   file ({}, noteText (BoundedTexts::references (XmlMarkupGate::maxReferences + 1))), true },
        { "names at the bound",              file ({}, noteText (BoundedTexts::elements (XmlMarkupGate::maxNames - 4))), true },
        { "one name past it",                file ({}, noteText (BoundedTexts::elements (XmlMarkupGate::maxNames - 3))), false },
        { "elements at the bound",           file ({}, noteText (BoundedTexts::sameElements (XmlMarkupGate::maxElements - 3))), true },
        { "one element past it",             file ({}, noteText (BoundedTexts::sameElements (XmlMarkupGate::maxElements - 2))), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        home.writeRaw (c.text);
        EXPECT_EQ (UserSettings::getUiScale (1.0f), c.read ? 1.5f : 1.0f);
    }
}

// Markup that JUCE's reader cannot take safely (it would loop for ever on the instruction and the
// comment, read past a malformed entity, overflow its stack on deep nesting, and build elements
// without a name that it then writes with a null pointer), or that is no settings file, is never
// parsed: it reads as the defaults and is kept beside as Quarvane.settings.corrupt before the next
// setter writes a fresh file.
TEST_F (UserSettingsRobustnessTest, AFileTheReaderCannotTakeIsKeptAsideAndReadsAsDefaults)
{
    const auto inValue = [] (const juce::String& markup)
    {
        return "<PROPERTIES><VALUE name=\"uiScale\" val=\"1.5\"/><VALUE name=\"note\">" + markup + "</VALUE></PROPERTIES>";
    };

    const juce::String damaged[] {
        "<SETTINGS><VALUE name=\"uiTheme\" val=\"1\"/></SETTINGS>",
        "<PROPERTIES><?pi x?>text<VALUE name=\"uiScale\" val=\"1.5\"/></PROPERTIES>",
        "<PROPERTIES><!-- note -->text<VALUE name=\"uiScale\" val=\"1.5\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"uiScale\" val=\"1.5\"/>&#X</PROPERTIES>",
        inValue (juce::String::repeatedString ("<e>", 100000) + juce::String::repeatedString ("</e>", 100000)),
        inValue ("<1R a=\"1\"/>"),
        inValue ("<INNER a===\"x\"/>"),
        inValue ("<INNER></ame=>"),
        inValue ("<INNER a=\"1\" a=\"2\"/>"),
    };

    const auto kept = home.getSettingsFile().getSiblingFile ("Quarvane.settings.corrupt");

    for (const auto& text : damaged)
    {
        SCOPED_TRACE (text.substring (0, 200));
        home.writeRaw (text);

        expectDefaults();
        EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
        EXPECT_EQ (kept.loadFileAsString(), juce::String (text));

        UserSettings::saveUiTheme (0);
        EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "uiTheme", "0" } }));
        EXPECT_EQ (kept.loadFileAsString(), juce::String (text)) << "kept while the fresh file is written";
        home.getSettingsFile().deleteFile();
        kept.deleteFile();
    }
}

namespace
{
    /** No file descriptor free in this process for its lifetime: every open fails. */
    class ScopedNoDescriptorFree
    {
    public:
        ScopedNoDescriptorFree()
        {
            ::getrlimit (RLIMIT_NOFILE, &previous);
            const auto lowestFree = ::dup (0);
            ::close (lowestFree);

            auto limited = previous;
            limited.rlim_cur = static_cast<rlim_t> (lowestFree);
            ::setrlimit (RLIMIT_NOFILE, &limited);
        }

        ~ScopedNoDescriptorFree()
        {
            ::setrlimit (RLIMIT_NOFILE, &previous);
        }

        static bool anyFree()
        {
            const auto descriptor = ::dup (0);

            if (descriptor >= 0)
                ::close (descriptor);

            return descriptor >= 0;
        }

    private:
        rlimit previous {};
    };

}

// Another process changes the file while this one has no descriptor free: the file is no damage.
// It stays in place, the values stay as they were, and the change is read once the file opens.
TEST_F (UserSettingsRobustnessTest, AFileThatCouldNotBeReadIsLeftInPlaceAndReadLater)
{
    home.writeStoredValues ({ { "uiTheme", "1" } });
    ASSERT_EQ (UserSettings::getUiTheme(), 1);
    home.writeStoredValues ({ { "uiTheme", "0" }, { "bandHints", "0" } });

    auto theme = -1;
    {
        const ScopedNoDescriptorFree exhausted;
        ASSERT_FALSE (ScopedNoDescriptorFree::anyFree());
        theme = UserSettings::getUiTheme();
    }

    EXPECT_EQ (theme, 1) << "the values this process had";
    EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_EQ (UserSettings::getUiTheme(), 0);
    EXPECT_FALSE (UserSettings::getBandHints());
    EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "uiTheme", "0" }, { "bandHints", "0" } }));
    EXPECT_FALSE (home.getSettingsFile().getSiblingFile ("Quarvane.settings.corrupt").exists());
}

// Two bad hand edits in a row: each damaged file is kept, under a name of its own.
TEST_F (UserSettingsRobustnessTest, EachDamagedFileIsKeptUnderANameOfItsOwn)
{
    const juce::String damaged[] { "<PROPERTIES><VALUE name=\"uiTheme\" val=\"1\">", "<SETTINGS/>", "&" };
    const juce::String keptAs[] { "Quarvane.settings.corrupt", "Quarvane.settings.corrupt.2", "Quarvane.settings.corrupt.3" };

    for (const auto& text : damaged)
    {
        home.writeRaw (text);
        EXPECT_EQ (UserSettings::getUiTheme(), 2);
        EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    }

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (home.getSettingsFile().getSiblingFile (keptAs[i]).loadFileAsString(), damaged[i]) << keptAs[i];
}

// With every name for damaged files taken, the oldest of them gives its name to the new one, and
// a new setting lands all the same.
TEST_F (UserSettingsRobustnessTest, WhenTheNamesForDamagedFilesRunOutTheOldestGivesUpItsName)
{
    const auto settings = home.getSettingsFile();
    const auto keptAs = [&settings] (int i) { return settings.getSiblingFile ("Quarvane.settings.corrupt" + (i > 1 ? "." + juce::String (i) : juce::String())); };
    const auto now = juce::Time::getCurrentTime();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    for (int i = 1; i <= 1000; ++i)
    {
        ASSERT_TRUE (keptAs (i).replaceWithText ("damaged " + juce::String (i)));
        ASSERT_TRUE (keptAs (i).setLastModificationTime (now - juce::RelativeTime::hours (i == 500 ? 2 : 1)));
    }

    home.writeRaw ("<SETTINGS/>");
    UserSettings::saveUiTheme (1);

    EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "uiTheme", "1" } }));
    EXPECT_EQ (keptAs (500).loadFileAsString(), "<SETTINGS/>");
    EXPECT_EQ (keptAs (499).loadFileAsString(), "damaged 499");
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "Quarvane.settings.corrupt*"), 1000);
}
