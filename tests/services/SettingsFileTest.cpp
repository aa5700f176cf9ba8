#include "services/FakeSpectrumSettings.h"
#include "services/LargestSettingsFile.h"
#include "services/TemporaryUserHome.h"

#include "services/FileSignature.h"
#include "services/ScopedSettings.h"
#include "services/SettingsFile.h"
#include "services/SettingsFileLock.h"
#include "services/SettingsStore.h"
#include "services/SettingsText.h"
#include "services/UserSettings.h"
#include "support/BoundedTexts.h"
#include "ui/views/ReferenceLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    juce::String nestedElements (int depth)
    {
        return juce::String::repeatedString ("<a>", depth);
    }

    /** What a new process reads from the file on disk now. */
    juce::StringPairArray readAfresh (const TemporaryUserHome& home)
    {
        home.waitForStore();
        return SettingsFile::read (home.getSettingsFile()).values;
    }

    /** What JUCE's own reader, which older versions of the program use, reads from the file. */
    juce::StringPairArray readAsOlderVersions (const TemporaryUserHome& home)
    {
        home.waitForStore();
        return juce::PropertiesFile (home.getSettingsFile(), UserSettings::makeOptions()).getAllProperties();
    }

    std::vector<juce::String> childNames (const juce::File& folder)
    {
        std::vector<juce::String> names;

        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.push_back (child.getFileName());

        std::sort (names.begin(), names.end());
        return names;
    }

    /** What the settings folder holds after a write: the file and the lock beside it. */
    const std::vector<juce::String> settingsFolderWithoutTemporaryFile { "Quarvane.settings", "Quarvane.settings.lock" };

    /** The guideline label that the Guidelines page sets, stored by the panel's Save. */
    void saveGuidelineLabel (const juce::String& label)
    {
        FakeSpectrumSettings analyser;
        analyser.setLineLabel (0, label);
        UserSettings::saveSpectrumSettings (analyser);
    }

    class SettingsFileTest : public testing::Test
    {
    protected:
        TemporaryUserHome home;
    };
}

// JUCE's writer stored a value that parses as XML as markup, which wiped, hung or crashed the
// store; every text is now an attribute that reads back as it was typed, by JUCE's reader too.
TEST_F (SettingsFileTest, EveryGuidelineLabelComesBackExactlyFromAFreshRead)
{
    const juce::String labels[] {
        "<b>-3 dB <i>tilt</i></b> & \"x\"",
        "<1k/>",
        "<a x=\"1\" x=\"2\"/>",
        "<a><?p?>x</a>",
        "<a>&#x",
        "<Pink/> noise",
        juce::String::repeatedString ("&", maxReferenceLabelLength),
        "tab\tcarriage return\rline feed\n and \x01 control",
        "  blanks around  ",
        "it's &amp; ' &lt; ]]> <!-- -->",
        juce::String (juce::CharPointer_UTF8 ("\xc3\xbc\xe2\x9c\x93 \xf0\x9f\x8e\xb5")),
    };

    for (const auto& label : labels)
    {
        SCOPED_TRACE (label.substring (0, 40));
        saveGuidelineLabel (label);

        EXPECT_EQ (readAfresh (home)["refLine0Label"], label);
        EXPECT_EQ (readAsOlderVersions (home)["refLine0Label"], label);
        EXPECT_EQ (readAfresh (home)["refLineCount"], "4") << "nothing else lost";
    }
}

// A label pasted in whatever its length is cut to a legend entry's length and stored with
// everything else; the file stays one that every reader takes.
TEST_F (SettingsFileTest, APastedLabelOfAnyLengthIsCutAndStoredWithEverythingElse)
{
    home.writeStoredValues ({ { "uiTheme", "1" } });
    const auto label = nestedElements (300000);

    saveGuidelineLabel (label);

    const auto stored = readAfresh (home);
    EXPECT_EQ (stored["refLine0Label"], label.substring (0, maxReferenceLabelLength));
    EXPECT_EQ (stored["uiTheme"], "1");
    FakeSpectrumSettings shown;
    UserSettings::loadSpectrumSettings (shown);
    EXPECT_EQ (shown.getLineLabel (0), label.substring (0, maxReferenceLabelLength));
}

// The writer never writes what its reader would refuse: a value of more references than the
// gate admits, or one that would take the file past its size, leaves the text unwritten.
TEST_F (SettingsFileTest, AValueBeyondWhatTheReaderTakesIsNeverWritten)
{
    const struct { juce::String value; bool written; } cases[] {
        { juce::String::repeatedString ("<", SettingsText::maxReferencesPerValue), true },
        { juce::String::repeatedString ("<", SettingsText::maxReferencesPerValue + 1), false },
        { juce::String::repeatedString ("x", static_cast<int> (SettingsText::maxBytes)), false },
    };

    for (const auto& c : cases)
    {
        const SettingsText::Entries entries { { "k", c.value } };
        const auto text = SettingsText::format (entries);

        EXPECT_EQ (text.has_value(), c.written);

        if (text.has_value())
        {
            EXPECT_EQ (SettingsText::parse (text->data(), text->size()), entries);
        }
    }
}

namespace
{
    struct HandEdit
    {
        const char* name;
        std::string text;
        bool admitted;
    };

    const std::string themeValue = "<VALUE name=\"uiTheme\" val=\"1\"/>";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    const HandEdit handEdits[] {
        { "ByteOrderMark", "\xef\xbb\xbf" + declaration + "<PROPERTIES>" + themeValue + "</PROPERTIES>", true },
        { "Comments", declaration + "<!-- mine -->\n<PROPERTIES>\n  <!-- dark -->\n  " + themeValue
                          + "\n  <VALUE name=\"note\"><b>x<!-- c -->y</b></VALUE>\n</PROPERTIES>\n<!-- end -->\n", true },
        { "Doctype", declaration + "<!DOCTYPE PROPERTIES>\n<PROPERTIES>" + themeValue + "</PROPERTIES>", true },
        { "DoctypeWithExternalIdentifier", "<!DOCTYPE PROPERTIES PUBLIC \"-//Pellucorde//Settings//EN\" 'settings.dtd'>\n"
                                           "<!-- after -->\n<PROPERTIES>" + themeValue + "</PROPERTIES>", true },
        { "InstructionsOutsideTheRoot", declaration + "<?editor line=\"3\"?>\n<PROPERTIES>" + themeValue + "</PROPERTIES>\n<?editor?>\n", true },
        { "InstructionInTheRoot", "<PROPERTIES><?p?>" + themeValue + "</PROPERTIES>", false },
        { "InstructionBeforeText", "<PROPERTIES>" + themeValue + "<VALUE name=\"note\"><a><?p?>x</a></VALUE></PROPERTIES>", false },
        { "DoctypeWithInternalSubset", "<!DOCTYPE PROPERTIES [<!ENTITY t \"1\">]>\n<PROPERTIES>" + themeValue + "</PROPERTIES>", false },
        { "CommentWithoutEnd", "<PROPERTIES>" + themeValue + "</PROPERTIES>\n<!-- end", false },
        { "DeclarationAfterAComment", "<!-- first -->" + declaration + "<PROPERTIES>" + themeValue + "</PROPERTIES>", false },
    };
}

// What people add to the file by hand is read, by JUCE's reader just the same; a processing
// instruction inside an element (on which JUCE's reader may loop forever) is refused whole.
TEST_F (SettingsFileTest, HandEditedFormsAreReadAsJuceReadsThemOrRefusedWhole)
{
    for (const auto& edit : handEdits)
    {
        SCOPED_TRACE (edit.name);
        home.writeBytes (edit.text);

        // Read first: once the store has seen a damaged file, its writer moves it aside.
        EXPECT_EQ (SettingsFile::read (home.getSettingsFile()).state == SettingsFile::State::read, edit.admitted);
        EXPECT_EQ (UserSettings::getUiTheme(), edit.admitted ? 1 : 2);

        if (edit.admitted)
        {
            EXPECT_TRUE (readAfresh (home) == readAsOlderVersions (home));
        }
    }
}

TEST_F (SettingsFileTest, TheLargestFileIsReadAndOneByteOrKeyMoreIsDamaged)
{
    const auto largest = largestSettingsText();
    ASSERT_EQ (largest.size(), SettingsText::maxBytes);

    const auto firstValue = largest.find ("val=\"") + 5;
    const auto end = largest.rfind ("</PROPERTIES>");

    const std::pair<std::string, std::optional<int>> files[] {
        { largest, SettingsText::maxKeys },
        { std::string (largest).insert (firstValue, "v"), std::nullopt },
        { std::string (largest).erase (firstValue, 40).insert (end - 40, "<VALUE name=\"k\" val=\"\"/>"), std::nullopt },
    };

    for (const auto& [text, keys] : files)
    {
        const auto parsed = SettingsText::parse (text.data(), text.size());
        EXPECT_EQ (parsed.has_value() ? std::optional<int> (static_cast<int> (parsed->size())) : std::nullopt, keys);
    }
}

// At the file's bounds a new key cannot join it, but a change that keeps the file within them is
// stored all the same; the key left out keeps showing.
TEST_F (SettingsFileTest, AChangeBeyondTheBoundsIsLeftOutAndTheOthersStored)
{
    const auto largest = largestSettingsText();
    home.writeBytes (largest);

    const auto oldValue = SettingsText::parse (largest.data(), largest.size())->at (1).second;
    const auto newValue = juce::String::repeatedString ("w", oldValue.length());

    {
        ScopedSettings settings;
        settings.getFile()->setValue ("uiTheme", 1);
        settings.getFile()->setValue ("key0001", newValue);
    }

    EXPECT_FALSE (SettingsStore::getInstance().waitUntilWritten (60000)) << "uiTheme is not on disk";

    EXPECT_EQ (UserSettings::getUiTheme(), 1);
    auto expected = largest;
    const auto place = expected.find ("name=\"key0001\" val=\"") + std::strlen ("name=\"key0001\" val=\"");
    expected.replace (place, oldValue.length(), newValue.toStdString());
    juce::MemoryBlock stored;
    ASSERT_TRUE (home.getSettingsFile().loadFileAsData (stored));
    EXPECT_EQ (std::string (static_cast<const char*> (stored.getData()), stored.getSize()), expected);
}

// A dotfile manager's link stays a link: the file it points to is replaced, the temporary file
// and the lock beside it.
TEST_F (SettingsFileTest, ALinkedFileIsWrittenThroughToItsTarget)
{
    const auto target = home.getHome().getChildFile ("dotfiles/quarvane.settings");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.replaceWithText ("<PROPERTIES><VALUE name=\"bandHints\" val=\"0\"/></PROPERTIES>"));
    home.getSettingsFile().getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink ("../../../dotfiles/quarvane.settings", home.getSettingsFile().getFullPathName().toRawUTF8()), 0);

    UserSettings::saveUiTheme (1);

    EXPECT_EQ (home.readStoredValues(), (std::map<juce::String, juce::String> { { "bandHints", "0" }, { "uiTheme", "1" } }));
    EXPECT_TRUE (home.getSettingsFile().isSymbolicLink());
    EXPECT_EQ (childNames (target.getParentDirectory()), (std::vector<juce::String> { "quarvane.settings", "quarvane.settings.lock" }));
    EXPECT_EQ (childNames (home.getSettingsFile().getParentDirectory()), std::vector<juce::String> { "Quarvane.settings" });
}

// Another writer's temporary file beside the file, under the one fixed name that every writer
// once shared, stays that writer's: a write uses a name of its own and never renames another's
// over the file. The file keeps the permissions its user gave it.
TEST_F (SettingsFileTest, WritesLeaveAnotherWritersTemporaryFileAloneAndKeepThePermissions)
{
    home.writeStoredValues ({ { "uiTheme", "0" } });
    const auto path = home.getSettingsFile().getFullPathName();
    ASSERT_EQ (::chmod (path.toRawUTF8(), 0600), 0);
    const auto othersTemporary = home.getSettingsFile().getSiblingFile ("Quarvane.settings.tmp");
    ASSERT_TRUE (othersTemporary.replaceWithText ("another writer's keyA"));

    UserSettings::saveUiTheme (1);

    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("1"));
    EXPECT_EQ (othersTemporary.loadFileAsString(), "another writer's keyA");
    EXPECT_EQ (childNames (home.getSettingsFile().getParentDirectory()),
               (std::vector<juce::String> { "Quarvane.settings", "Quarvane.settings.lock", "Quarvane.settings.tmp" }));
    struct stat info {};
    ASSERT_EQ (::stat (path.toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

//==============================================================================
namespace
{
    juce::String repeatedText (const juce::String& text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    juce::String settingsHolding (const juce::String& values)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n<VALUE name=\"bandHints\" val=\"0\"/>\n" + values
             + "\n</PROPERTIES>\n";
    }

    struct AwkwardFile
    {
        const char* name;
        juce::String text;
    };

    std::ostream& operator<< (std::ostream& out, const AwkwardFile& f) { return out << f.name; }

    /** Files the reader admits whose values take more references when written as this program
        writes them than they took where they stand.
    */
    const AwkwardFile awkwardFiles[] {
        // A label pasted as HTML, which an older version stored as markup.
        { "OlderVersionsMarkupLabel", settingsHolding ("<VALUE name=\"refLine0Label\"><div>" + repeatedText ("<p class=\"c\">x</p>", 69)
                                                       + "</div></VALUE>") },
        { "MarkupValueOf180Attributes", settingsHolding ("<VALUE name=\"note\"><a>" + repeatedText ("<b" + BoundedTexts::attributes (60) + "/>", 3)
                                                         + "</a></VALUE>") },
        { "NonAsciiMarkupText", settingsHolding ("<VALUE name=\"note\"><t>" + repeatedText (juce::String::fromUTF8 ("\xc3\xa9"), 300)
                                                 + "</t></VALUE>") },
        { "RawDoubleQuotes", settingsHolding ("<VALUE name=\"note\" val='" + repeatedText ("\"", 300) + "'/>") },
        { "RawLineEnds", settingsHolding ("<VALUE name=\"note\" val=\"" + repeatedText ("\r\n", 150) + "\"/>") },
        { "RawTabs", settingsHolding ("<VALUE name=\"note\" val=\"a" + repeatedText ("\t", 300) + "b\"/>") },
        // Labels that an older version wrote with JUCE's writer, one reference for each character.
        { "OlderVersionsLabelOf257Accents", settingsHolding ("<VALUE name=\"refLine0Label\" val=\"" + repeatedText ("&#233;", 257) + "\"/>") },
        { "OlderVersionsLabelOf257Ampersands", settingsHolding ("<VALUE name=\"refLine0Label\" val=\"" + repeatedText ("&amp;", 257) + "\"/>") },
        { "OlderVersionsLabelOf300Angles", settingsHolding ("<VALUE name=\"refLine0Label\" val=\"" + repeatedText ("&gt;", 300) + "\"/>") },
        { "OlderVersionsMarkupOf300References", settingsHolding ("<VALUE name=\"note\"><t>" + repeatedText ("&#233;", 300) + "</t></VALUE>") },
    };

    class SettingsFileWriteBackTest : public testing::TestWithParam<AwkwardFile>
    {
    protected:
        TemporaryUserHome home;
    };
}

// Every file the reader admits takes a new setting, and reads back with it and everything it had,
// in this program and in older versions alike.
TEST_P (SettingsFileWriteBackTest, ANewSettingLandsAndTheFileReadsBack)
{
    home.writeRaw (GetParam().text);
    auto expected = readAfresh (home);
    ASSERT_EQ (expected["bandHints"], "0");
    EXPECT_FALSE (UserSettings::getBandHints());

    UserSettings::saveUiTheme (1);

    EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    expected.set ("uiTheme", "1");
    EXPECT_TRUE (readAfresh (home) == expected);
    EXPECT_TRUE (readAsOlderVersions (home) == expected);
    EXPECT_EQ (UserSettings::getUiTheme(), 1);
}

INSTANTIATE_TEST_SUITE_P (SettingsFile, SettingsFileWriteBackTest, testing::ValuesIn (awkwardFiles),
                          [] (const auto& test) { return std::string (test.param.name); });

// A value that needs more references than one attribute holds reads, and is written, cut to the
// part that fits, never inside a character; the others are whole.
TEST_F (SettingsFileTest, AValueBeyondOneAttributeReadsCutToWhatFits)
{
    const juce::String accent = juce::String::fromUTF8 ("\xc3\xa9");
    const struct { const char* what; juce::String value, read; } cases[] {
        { "markup that takes one reference more as written", "<VALUE name=\"note\"><t>" + repeatedText ("&amp;", 256) + "</t></VALUE>",
          "<t>" + repeatedText ("&amp;", 255) },
        { "accents", "<VALUE name=\"note\" val=\"" + repeatedText ("&#233;", 257) + "\"/>", repeatedText (accent, 256) },
        { "ampersands", "<VALUE name=\"note\" val=\"" + repeatedText ("&amp;", 257) + "\"/>", repeatedText ("&", 256) },
        { "angles", "<VALUE name=\"note\" val=\"" + repeatedText ("&gt;", 300) + "\"/>", repeatedText (">", 256) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = settingsHolding (c.value).toStdString();
        const auto entries = SettingsText::parse (text.data(), text.size());

        ASSERT_TRUE (entries.has_value());
        EXPECT_EQ (*entries, (SettingsText::Entries { { "bandHints", "0" }, { "note", c.read } }));
    }
}

// At its bounds the file takes no new key, and is then left as it is: it is not replaced for a
// change that does not fit.
TEST_F (SettingsFileTest, AFileAtItsBoundsIsNotRewrittenForAKeyThatCannotJoin)
{
    home.writeBytes (largestSettingsText());
    const auto before = FileSignature::of (home.getSettingsFile());

    const auto stored = SettingsFile::merge (home.getSettingsFile(), { { "uiTheme", "1" } });

    ASSERT_TRUE (stored.has_value());
    EXPECT_EQ (stored->leftOut, std::vector<juce::String> { "uiTheme" });
    EXPECT_TRUE (FileSignature::of (home.getSettingsFile()) == before);
}

namespace
{
    /** A settings file linked as dotfile managers link it: where a write must land, and the path
        of another settings file whose lock is that write's lock.
    */
    struct LinkedSettings
    {
        juce::File target, otherSettingsFile;
    };

    struct Link
    {
        const char* name;
        std::function<LinkedSettings (const TemporaryUserHome&)> make;
    };

    std::ostream& operator<< (std::ostream& out, const Link& l) { return out << l.name; }

    void linkTo (const juce::String& target, const juce::File& link)
    {
        ASSERT_TRUE (link.getParentDirectory().createDirectory());
        ASSERT_EQ (::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
    }

    const Link links[] {
        // ~/.config links to sync/config, and the settings file to ../../../dotfiles/q.settings:
        // the system leads out of ~/sync/config, to ~/sync/dotfiles. The other settings file is
        // the target itself, as a process that is given its real path has it.
        { "RelativeThroughALinkedFolder", [] (const TemporaryUserHome& home)
          {
              const auto target = home.getHome().getChildFile ("sync/dotfiles/q.settings");
              home.getHome().getChildFile ("sync/config").createDirectory();
              linkTo ("sync/config", home.getHome().getChildFile (".config"));
              linkTo ("../../../dotfiles/q.settings", home.getSettingsFile());
              return LinkedSettings { target, target };
          } },
        // Two homes whose settings files link to one file.
        { "TwoHomesSharingATarget", [] (const TemporaryUserHome& home)
          {
              const auto target = home.getHome().getChildFile ("shared/q.settings");
              const auto other = home.getHome().getChildFile ("other/.config/Pellucorde/Quarvane/Quarvane.settings");
              linkTo (target.getFullPathName(), home.getSettingsFile());
              linkTo ("../../../../shared/q.settings", other);
              return LinkedSettings { target, other };
          } },
    };

    class LinkedSettingsFileTest : public testing::TestWithParam<Link>
    {
    protected:
        TemporaryUserHome home;
    };

}

// Writes go where reads come from, the file the system reaches through the link, under the lock
// beside that file, which every settings file linked to it shares; the link stays a link.
TEST_P (LinkedSettingsFileTest, WritesLandInTheFileTheSystemReachesUnderItsLock)
{
    const auto linked = GetParam().make (home);
    ASSERT_TRUE (linked.target.getParentDirectory().createDirectory());
    ASSERT_TRUE (linked.target.replaceWithText ("<PROPERTIES><VALUE name=\"bandHints\" val=\"0\"/></PROPERTIES>"));
    EXPECT_FALSE (UserSettings::getBandHints());

    {
        const SettingsFileLock othersLock (linked.otherSettingsFile);
        ASSERT_TRUE (othersLock.isHeld());

        UserSettings::saveUiTheme (1);
        EXPECT_TRUE (SettingsStore::getInstance().waitUntilRefusedByTheLock (10, 60000));
        EXPECT_FALSE (linked.target.loadFileAsString().contains ("uiTheme")) << "written while the lock was held";
    }

    EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_EQ (linked.target.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                                  "  <VALUE name=\"bandHints\" val=\"0\"/>\n  <VALUE name=\"uiTheme\" val=\"1\"/>\n"
                                                  "</PROPERTIES>\n");
    EXPECT_TRUE (home.getSettingsFile().isSymbolicLink());
    EXPECT_EQ (childNames (linked.target.getParentDirectory()), (std::vector<juce::String> { "q.settings", "q.settings.lock" }));
    EXPECT_FALSE (home.getHome().getChildFile ("dotfiles").exists());
}

INSTANTIATE_TEST_SUITE_P (SettingsFile, LinkedSettingsFileTest, testing::ValuesIn (links),
                          [] (const auto& test) { return std::string (test.param.name); });

// A text editor rewrites the file in place (truncates it, writes a part, pauses, writes the
// rest) while a writer stores a change: the part it reads is not taken for damage, and the file
// is neither moved aside nor written over; the change lands once the edit is done.
TEST_F (SettingsFileTest, AFileRewrittenInPlaceIsNeitherKeptAsideNorWrittenOver)
{
    home.writeStoredValues ({ { "uiTheme", "0" } });
    const auto file = home.getSettingsFile();
    const auto edit = settingsHolding ("<VALUE name=\"uiTheme\" val=\"1\"/>").toStdString();
    const auto half = edit.size() / 2;

    const auto editor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE (editor, 0);
    ASSERT_EQ (::write (editor, edit.data(), half), static_cast<ssize_t> (half));

    // The editor writes the rest once the writer has read the part.
    const auto reads = ::inotify_init1 (IN_CLOEXEC);
    ASSERT_GE (::inotify_add_watch (reads, file.getFullPathName().toRawUTF8(), IN_CLOSE_NOWRITE), 0);

    std::thread rest ([&]
    {
        pollfd read { reads, POLLIN, 0 };
        ::poll (&read, 1, 60000);
        EXPECT_EQ (::write (editor, edit.data() + half, edit.size() - half), static_cast<ssize_t> (edit.size() - half));
        ::close (editor);
    });

    const auto stored = SettingsFile::merge (file, { { "bandHints", "1" } });
    rest.join();
    ::close (reads);

    EXPECT_FALSE (stored.has_value());
    EXPECT_EQ (file.loadFileAsString().toStdString(), edit);
    EXPECT_EQ (childNames (file.getParentDirectory()), (std::vector<juce::String> { "Quarvane.settings", "Quarvane.settings.lock" }));

    const auto after = SettingsFile::merge (file, { { "bandHints", "1" } });
    ASSERT_TRUE (after.has_value());
    EXPECT_EQ (after->values.getValue ("uiTheme", {}), "1");
    EXPECT_EQ (after->values.getValue ("bandHints", {}), "1");
}
