/*
 * Exercises the preset manager against a real preset folder under a temporary home, with a fixture
 * that wires fake display controls into the manager's getDisplayState and applyDisplayState
 * callbacks. Each test writes preset text into the folder, or saves through the manager, and then
 * lists, loads or deletes. It checks the outcome in the processor's parameters, in the fake
 * controls' state, last applied tree and apply count, and in the current name and modified flag.
 * Refusals must leave all of these untouched. Later tests carry accepted host states and presets
 * through a fresh processor. Two tests run threads against the manager at once.
 */
#include "services/TemporaryUserHome.h"

#include "processor/HostStateValidation.h"
#include "processor/StateIds.h"
#include "services/PresetFile.h"
#include "services/PresetManager.h"
#include "services/XmlMarkupGate.h"
#include "support/BoundedTexts.h"
#include "support/ProcessorFixture.h"
#include "support/SmallFileSystem.h"
#include "support/StateFromText.h"
#include "support/WaitUntil.h"

#include <sys/stat.h>
#include <thread>

namespace
{
    /** Stands in for the editor's controls: they hold a display tree, clamp what they are given
        as the real controls do for the FFT order, and keep analysis settings a tree lacks.
    */
    struct FakeControls
    {
        // Starts from the manager's own default tree, so a test that never touches it sees the
        // same display the built-in preset gives.
        juce::ValueTree state = PresetManager::makeDefaultDisplayState();
        // Holds a copy of exactly what the manager last sent, before any clamping. Tests can then
        // tell what was asked for apart from what the controls kept.
        juce::ValueTree lastApplied;
        // Counts every call to applyDisplayState. Refusal tests expect it to stay at zero, which
        // shows that no damaged or misplaced file reached the display.
        int applyCount = 0;

        // Both lambdas capture this, so the controls must stay alive for as long as the manager
        // may call them. The fixture wires them in its constructor body, after every member has
        // been built.
        void wire (PresetManager& presets)
        {
            // Hands out a copy. The manager therefore reads a snapshot on each call, and a later
            // change to state shows up only on the next call, which is what isModified in the
            // modified test relies on.
            presets.getDisplayState = [this] { return state.createCopy(); };
            // Imitates the real controls: it takes only the properties the state already has and
            // then clamps the FFT order.
            presets.applyDisplayState = [this] (const juce::ValueTree& tree)
            {
                ++applyCount;
                lastApplied = tree.createCopy();

                // Copies property by property, skipping any name the state lacks. A preset's
                // custom="x" reaches lastApplied but never state.
                for (int i = 0; i < tree.getNumProperties(); ++i)
                {
                    const auto name = tree.getPropertyName (i);

                    if (state.hasProperty (name))
                        state.setProperty (name, tree.getProperty (name), nullptr);
                }

                // The clamp runs after the copy, so it also corrects a value the tree just set.
                // For example, fftOrder 20 from a preset becomes 14, and 5 would become 8.
                state.setProperty (StateIds::fftOrder, juce::jlimit (8, 14, static_cast<int> (state[StateIds::fftOrder])), nullptr);
            };
        }
    };

    /** Parameters and display settings that every input below carries and every read-back must
        show, with room for content the program does not use: on the gain entry and inside the
        parameters, where both a host state and a preset keep it from the read.
    */
    juce::String parametersWith (const juce::String& onGain, const juce::String& inside)
    {
        // Builds a gain entry of -12 and a dryWet entry of 40. onGain is appended inside the gain
        // PARAM tag and inside comes after both entries. For example, onGain " note=\"newer\""
        // gives the gain entry a third attribute.
        return "<Parameters><PARAM id=\"gain\" value=\"-12\"" + onGain + "/><PARAM id=\"dryWet\" value=\"40\"/>"
               + inside + "</Parameters>";
    }

    // channelMode 3 and presetName "Mix" are what the host-state road later expects to find on the
    // fresh instance.
    const juce::String givenDisplay { "<Display channelMode=\"3\" viewMode=\"2\" presetName=\"Mix\"/>" };

    // Judges acceptance by the generation counter rather than by values. The state counts as
    // accepted only when one setStateInformation call raised the counter by exactly one.
    bool restoreAccepted (QuarvaneAudioProcessor& processor, const juce::MemoryBlock& state)
    {
        // The generation is read before the call, so a refused state, which leaves the counter as
        // it was, gives false.
        const auto generation = processor.stateGeneration.load();
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        return processor.stateGeneration.load() == generation + 1;
    }

    float rawValue (const QuarvaneAudioProcessor& processor, const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    /** Whether the parameter state holds more than its twelve entries with an id and a value. */
    bool holdsOtherContent (QuarvaneAudioProcessor& processor)
    {
        const auto state = processor.parameters.copyState();
        // Twelve is the number of PARAM entries a saved preset holds, as the save test checks. A
        // gain entry with more than its id and value properties means an extra attribute survived,
        // as with note="newer", which gives three.
        return state.getNumChildren() > 12 || state.getChildWithProperty ("id", "gain").getNumProperties() > 2;
    }

    /** count elements of one name inside the parameters, each with the attributes given. */
    juce::String otherElements (int count, const juce::String& attributes)
    {
        // For example, count 2 with " a=\"1\"" gives "<other a=\"1\"/><other a=\"1\"/>", with one
        // element name however many copies there are.
        return juce::String::repeatedString ("<other" + attributes + "/>", count);
    }

    /** 63 attributes, as many as an element takes beside the ones JUCE adds. */
    juce::String manyAttributes()
    {
        juce::String text;

        // Produces a0="v" through a62="v", each with a leading space, ready to follow an element
        // name.
        for (int i = 0; i < 63; ++i)
            text << " a" << i << "=\"v\"";

        return text;
    }

    class PresetManagerTest : public ProcessorFixture
    {
    protected:
        // The wiring happens after every member exists, so the manager built at construction
        // already has working callbacks before any test body runs.
        PresetManagerTest() { controls.wire (presets); }

        // The folder depends on the home the fixture set up, so it only means the temporary folder
        // while that home is alive.
        juce::File folder() const { return PresetManager::getPresetFolder(); }

        // Writes the text as given, without a byte-order mark and with "\n" line ends. EXPECT
        // rather than ASSERT lets the helper still return the file, so the test goes on to show
        // what the manager does with it.
        juce::File writePreset (const juce::String& fileName, const juce::String& text) const
        {
            const auto file = folder().getChildFile (fileName);
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file;
        }

        PresetManager::Entry entryFor (const juce::File& file) const
        {
            // The entry names the file by its stem. Tests pass files outside the folder, in
            // subfolders, or the folder itself through this helper to see the manager refuse them.
            return { file.getFileNameWithoutExtension(), file };
        }

        static juce::String presetText (const juce::String& parameters, const juce::String& display)
        {
            // Empty parameters and display give a bare <Preset></Preset> after the XML
            // declaration, which several tests use as the least a preset holds.
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset>" + parameters + display + "</Preset>";
        }

        static juce::String parameterXml (const juce::String& id, const juce::String& value)
        {
            return "<Parameters><PARAM id=\"" + id + "\" value=\"" + value + "\"/></Parameters>";
        }

        TemporaryUserHome home; // before the manager, which finds its folder through HOME
        // Bound to the fixture processor's parameter tree, so loads and saves act on the processor
        // that setParameter and getParameter read.
        PresetManager presets { processor.parameters };
        FakeControls controls;
    };
}

TEST_F (PresetManagerTest, FolderIsCreatedAndListsOnlyItsOwnXmlFilesInCodePointOrder)
{
    // The folder lies under the temporary home's .config tree, and the manager has already created
    // it by the time the test body runs.
    EXPECT_EQ (folder(), home.getHome().getChildFile (".config/Pellucorde/Quarvane/Presets"));
    ASSERT_TRUE (folder().isDirectory());

    // notes.txt gets preset content too. It is left out for its extension alone, not for its
    // content.
    for (const auto* name : { "beta.xml", "Alpha.xml", "alpha2.xml", "notes.txt" })
        writePreset (name, presetText ({}, {}));

    // A directory whose name ends in .xml, and an .xml file one level down, must both stay out of
    // the list.
    folder().getChildFile ("folder.xml").createDirectory();
    folder().getChildFile ("sub").createDirectory();
    folder().getChildFile ("sub/nested.xml").replaceWithText (presetText ({}, {}));

    juce::StringArray names;
    for (const auto& entry : presets.getPresetList())
    {
        names.add (entry.name);
        EXPECT_EQ (entry.file, folder().getChildFile (entry.name + ".xml"));
    }

    // The order is by code point, not by locale. "Alpha" (capital A, 0x41) comes before "alpha2"
    // (0x61), which comes before "beta".
    EXPECT_EQ (names, juce::StringArray ({ "Alpha", "alpha2", "beta" }));
    EXPECT_TRUE (presets.findPreset ("alpha2").has_value());
    // Lookup is case-sensitive, just as the listing keeps both cases apart.
    EXPECT_FALSE (presets.findPreset ("ALPHA2").has_value());
}

// Only regular files directly in the folder are presets. A pipe would block the message thread
// for ever when read, /dev/zero would be read until memory runs out, and a link would load a file
// from elsewhere: none of them is listed, and each is refused at once when asked for by name. A
// file "Init.xml" is left out, so the built-in preset is the only "Init".
TEST_F (PresetManagerTest, ListsAndReadsOnlyRegularFilesItselfInTheFolder)
{
    const auto preset = presetText (parameterXml ("gain", "-9"), "<Display viewMode=\"1\"/>");
    const auto real = writePreset ("Real.xml", preset);
    // Init.xml has valid content, yet it must be neither listed nor found, so the built-in preset
    // keeps the name.
    writePreset ("Init.xml", preset);

    const auto outside = home.getHome().getChildFile ("Outside.xml");
    ASSERT_TRUE (outside.replaceWithText (preset));

    // Replaces any existing file of that name with a symbolic link to target, inside the preset
    // folder.
    const auto link = [this] (const char* name, const juce::File& target)
    {
        const auto file = folder().getChildFile (name);
        EXPECT_TRUE (target.createSymbolicLink (file, true));
        return file;
    };

    const auto pipe = folder().getChildFile ("Pipe.xml");
    // A named pipe with owner-only access. Opening it for reading with no writer would block, so
    // the manager has to refuse it before it opens anything.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // Cover the pipe itself and links to a device, to a file outside the folder, to a regular
    // preset in the folder, and to the pipe.
    const juce::File others[] {
        pipe,
        link ("Zero.xml", juce::File ("/dev/zero")),
        link ("Escape.xml", outside),
        link ("Alias.xml", real),
        link ("PipeLink.xml", pipe),
    };

    juce::StringArray names;
    for (const auto& entry : presets.getPresetList())
        names.add (entry.name);

    EXPECT_EQ (names, juce::StringArray ({ "Real" }));
    EXPECT_FALSE (presets.findPreset ("Init").has_value());

    // Gain is moved away from the preset's -9 so that any of these entries loading by mistake
    // would show at once.
    setParameter (ParameterIds::gain, 2.0f);

    for (const auto& file : others)
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::refused);
        // Checked inside the loop, so the first entry that reaches the display is the one the
        // trace names.
        EXPECT_EQ (controls.applyCount, 0);
    }

    EXPECT_NEAR (getParameter (ParameterIds::gain), 2.0f, 1e-4f);
    // Every refusal leaves the current name where it was, here still the built-in "Init".
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");

    // The regular preset still loads.
    EXPECT_EQ (presets.loadPreset (entryFor (real)), PresetManager::LoadResult::loaded);
    EXPECT_NEAR (getParameter (ParameterIds::gain), -9.0f, 1e-4f);
}

TEST_F (PresetManagerTest, NamesThatCannotBecomeAFileInTheFolderAreRefused)
{
    struct Case
    {
        juce::String name;
        juce::String savedAs; // empty: refused
    };

    // 100 "n"s pass and 101 fail, so the length limit is 100 characters. 79 euro signs plus "a"
    // take 238 bytes, and 238 + 17 = 255 fits. With "ab" it is 239 + 17 = 256, which does not. 90
    // CJK characters are under the character limit, yet take 270 bytes.
    const Case cases[] = {
        { "Warm mix", "Warm mix" },
        { "  padded name \t", "padded name" },
        { juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xaa"), juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xaa") },
        { juce::String::repeatedString ("n", 100), juce::String::repeatedString ("n", 100) },
        { juce::String::repeatedString ("n", 101), {} },
        { "..", {} },
        { ".hidden", {} },
        { "a/b", {} },
        { "../escape", {} },
        { "a\\b", {} },
        { "line\nbreak", {} },
        { juce::String ("bell") + juce::String::charToString (7), {} },
        { juce::String ("c1") + juce::String::charToString (0x85), {} },
        { "Init", {} },
        { "   ", {} },
        { "~Name", {} },                  // JUCE reads a leading "~" as the home folder
        { "~", {} },
        { "a~b", "a~b" },
        // A file name takes at most 255 bytes, the temporary one written first 17 more than the name.
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 79) + "a", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 79) + "a" },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 79) + "ab", {} },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe4\xb8\x80"), 90), {} },
    };

    // Each case runs against an empty folder with "Init" current, because an accepted save is
    // undone at the end of its own round.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name.quoted());
        // savePreset gets the raw name and describeNameProblem gets the trimmed one, and both must
        // agree. For example, "  padded name \t" is saved as "padded name" and reported as having
        // no problem.
        EXPECT_EQ (presets.savePreset (c.name), c.savedAs.isNotEmpty());
        EXPECT_EQ (PresetManager::describeNameProblem (c.name.trim()).isEmpty(), c.savedAs.isNotEmpty());

        if (c.savedAs.isNotEmpty())
        {
            EXPECT_TRUE (folder().getChildFile (c.savedAs + ".xml").existsAsFile());
            EXPECT_EQ (presets.getCurrentPresetName(), c.savedAs);
            EXPECT_FALSE (presets.isModified());
            // Deleting the file and clearing the name reset the folder and the current name for
            // the next case. Without this the folder-count check below would fail.
            ASSERT_TRUE (folder().getChildFile (c.savedAs + ".xml").deleteFile());
            presets.setCurrentPresetName ({});
        }

        // After a refused save the name must still be "Init". After an accepted one it is "Init"
        // again because of the reset above.
        EXPECT_EQ (presets.getCurrentPresetName(), "Init");

        // Nothing lands anywhere but where the accepted names go.
        EXPECT_EQ (home.getHome().findChildFiles (juce::File::findFiles, true, "*.xml").size(), 0);
        // A recursive search of the whole temporary home also catches names such as "../escape" or
        // "~Name" that would land outside the folder.
        EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        // A relative name could resolve against the working directory, so that place is checked as
        // well.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (c.name.trim() + ".xml").exists());
    }

    // The messages say what is wrong with the name.
    EXPECT_TRUE (PresetManager::describeNameProblem ("~Name").contains ("~"));
    const auto longName = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe4\xb8\x80"), 90);
    EXPECT_TRUE (PresetManager::describeNameProblem (longName).contains ("too long for a file name"));
    EXPECT_TRUE (PresetManager::describeNameProblem (longName).contains ("270 bytes"));
}

TEST_F (PresetManagerTest, SavedFileHoldsParametersThenDisplayAndLoadsBack)
{
    // Two parameters and two display settings move off their defaults, so the file must hold
    // values that differ from a fresh instance.
    setParameter (ParameterIds::gain, -6.5f);
    setParameter (ParameterIds::transientLength, 4.0f);
    controls.state.setProperty (StateIds::viewMode, 2, nullptr);
    controls.state.setProperty (StateIds::curveDecay, 0.9, nullptr);
    ASSERT_TRUE (presets.savePreset ("Mix"));

    const auto file = folder().getChildFile ("Mix.xml");
    // The file starts with an XML declaration, and it has exactly two children in a fixed order:
    // Parameters first, then Display.
    ASSERT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Preset"));
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_TRUE (xml->getChildElement (0)->hasTagName ("Parameters"));
    // One PARAM entry per parameter, twelve in all, whatever was changed.
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 12);
    EXPECT_TRUE (xml->getChildElement (1)->hasTagName ("Display"));
    EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("viewMode"), 2);
    // The Display written to the file carries no presetName attribute.
    EXPECT_FALSE (xml->getChildElement (1)->hasAttribute ("presetName"));

    // Every saved value is changed back before the load, so each check below shows the file's
    // value rather than a leftover.
    setParameter (ParameterIds::gain, 3.0f);
    setParameter (ParameterIds::transientLength, 1.0f);
    controls.state = PresetManager::makeDefaultDisplayState();
    int replaced = 0;
    presets.onParametersReplaced = [&] { ++replaced; };

    EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);
    EXPECT_NEAR (getParameter (ParameterIds::gain), -6.5f, 1e-4f);
    EXPECT_NEAR (getParameter (ParameterIds::transientLength), 4.0f, 1e-4f);
    // The callback fires exactly once per load that replaces the parameters.
    EXPECT_EQ (replaced, 1);
    EXPECT_EQ (static_cast<int> (controls.state[StateIds::viewMode]), 2);
    EXPECT_DOUBLE_EQ (static_cast<double> (controls.state[StateIds::curveDecay]), 0.9);
    EXPECT_EQ (presets.getCurrentPresetName(), "Mix");
    EXPECT_FALSE (presets.isModified());

    // The saved state still reads back as the host state's parameters do.
    EXPECT_EQ (processor.parameters.copyState().getType(), StateIds::parameters);
}

// A preset at each bound of the markup gate is loaded; one past it is refused whole.
// A preset saved over a file its owner could not read or write (its mode changed by hand) is one
// that its owner reads, writes and loads; what else the old mode allowed stays.
TEST_F (PresetManagerTest, APresetSavedOverAnUnreadableFileLoads)
{
    // Each pair gives the mode forced on the file and the mode expected after saving over it. Any
    // mode that lacks owner read or write ends up at 0600, and 0640, which already has both, stays
    // 0640.
    const std::vector<std::pair<mode_t, mode_t>> modes { { 0000, 0600 }, { 0200, 0600 }, { 0400, 0600 }, { 0640, 0640 } };
    const auto file = folder().getChildFile ("Locked.xml");

    for (const auto& [before, after] : modes)
    {
        // A first save makes sure the file exists before chmod changes its mode.
        ASSERT_TRUE (presets.savePreset ("Locked"));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), before), 0);

        EXPECT_TRUE (presets.savePreset ("Locked"));
        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
        // std::oct prints the starting mode in octal in a failure message.
        EXPECT_EQ (info.st_mode & 07777, after) << "saved over mode " << std::oct << before;
        EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);
    }
}

TEST_F (PresetManagerTest, PresetsAtEachBoundAreLoadedAndPastItRefused)
{
    // Nine names of its own: version, encoding, Preset, Parameters, PARAM, id, value, Display, viewMode;
    // four elements: Preset, Parameters, PARAM, Display.
    const auto preset = [] (const juce::String& onGain, const juce::String& inDisplay, const juce::String& onDisplay = {})
    {
        // onGain adds attributes to the gain PARAM, inDisplay places children inside Display, and
        // onDisplay adds attributes to Display. Each case fills exactly one bound.
        return presetText ("<Parameters><PARAM id=\"gain\" value=\"-12\"" + onGain + "/></Parameters>",
                           "<Display viewMode=\"1\"" + onDisplay + ">" + inDisplay + "</Display>");
    };

    const struct { const char* what; juce::String text; bool loaded; } cases[] {
        { "attributes at the bound", preset (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 2), {}), true },
        { "one attribute past it",   preset (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 1), {}), false },
        { "references at the bound", preset ({}, {}, " presetName=\"" + BoundedTexts::references (XmlMarkupGate::maxReferences) + "\""), true },
        { "one reference past it",   preset ({}, {}, " presetName=\"" + BoundedTexts::references (XmlMarkupGate::maxReferences + 1) + "\""), false },
        { "names at the bound",      preset ({}, BoundedTexts::elements (XmlMarkupGate::maxNames - 9)), true },
        { "one name past it",        preset ({}, BoundedTexts::elements (XmlMarkupGate::maxNames - 8)), false },
        { "elements at the bound",   preset ({}, BoundedTexts::sameElements (XmlMarkupGate::maxElements - 4)), true },
        { "one element past it",     preset ({}, BoundedTexts::sameElements (XmlMarkupGate::maxElements - 3)), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Gain is reset to 2 before each case, so a load shows as -12 and a refusal leaves 2.
        setParameter (ParameterIds::gain, 2.0f);

        EXPECT_EQ (presets.loadPreset (entryFor (writePreset ("Bound.xml", c.text))),
                   c.loaded ? PresetManager::LoadResult::loaded : PresetManager::LoadResult::refused);
        EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), c.loaded ? -12.0f : 2.0f);
    }
}

TEST_F (PresetManagerTest, UnreadableOrDamagedFilesAreRefusedAndChangeNothing)
{
    const auto validDisplay = juce::String ("<Display viewMode=\"1\"/>");
    // The padding alone is as long as the size limit, so the file goes past it whatever the rest
    // holds.
    const auto padding = juce::String::repeatedString (" ", static_cast<int> (PresetFile::maxFileSize));
    // A number of 30 sevens with a 60-digit exponent.
    const auto longExponent = "-" + juce::String::repeatedString ("7", 30) + "E" + juce::String::repeatedString ("8", 60);

    struct Case
    {
        const char* what;
        juce::String text;
    };

    const Case cases[] = {
        { "not XML", "this is not a preset" },
        { "empty", "" },
        { "over 1 MiB", presetText (parameterXml ("gain", "-3"), validDisplay + padding) },
        { "truncated", presetText (parameterXml ("gain", "-3"), validDisplay).dropLastCharacters (4) },
        { "comment among children", presetText ("<!-- x -->" + parameterXml ("gain", "-3"), validDisplay) },
        { "doctype", "<!DOCTYPE Preset>" + presetText ({}, validDisplay) },
        { "NaN value", presetText (parameterXml ("gain", "nan"), validDisplay) },
        { "infinite value", presetText (parameterXml ("gain", "inf"), validDisplay) },
        { "beyond a float", presetText (parameterXml ("gain", "1e39"), validDisplay) },
        { "text value", presetText (parameterXml ("gain", "loud"), validDisplay) },
        { "long exponent", presetText (parameterXml ("gain", longExponent), validDisplay) },
        { "another root element", "<svg/>" },
        { "another root around a preset", "<svg>" + parameterXml ("gain", "-3") + validDisplay + "</svg>" },
        { "a preset inside another root", "<svg>" + presetText (parameterXml ("gain", "-3"), validDisplay).fromFirstOccurrenceOf ("?>", false, false) + "</svg>" },
        { "nested 100,000 deep", presetText (parameterXml ("gain", "-3"), "<Display>" + juce::String::repeatedString ("<e>", 100000)
                                                                          + juce::String::repeatedString ("</e>", 100000) + "</Display>") },
        { "name starting with a digit", presetText (parameterXml ("gain", "-3"), "<1R a=\"1\"/>") },
        { "attribute with three '='", presetText (parameterXml ("gain", "-3"), "<Display viewMode===\"1\"/>") },
    };

    setParameter (ParameterIds::gain, 2.0f);
    // Saving "Keep" makes it the current name and gives a reference text, which must be unchanged
    // at the end.
    ASSERT_TRUE (presets.savePreset ("Keep"));
    const auto keptText = folder().getChildFile ("Keep.xml").loadFileAsString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = writePreset ("Damaged.xml", c.text);
        // The parameter tree is captured per case, so a partial change left by any earlier refusal
        // would also fail here.
        const auto stateBefore = processor.parameters.copyState();

        EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::refused);
        EXPECT_TRUE (processor.parameters.copyState().isEquivalentTo (stateBefore));
        EXPECT_EQ (controls.applyCount, 0);
        EXPECT_EQ (presets.getCurrentPresetName(), "Keep");
        // A refusal leaves the damaged file where it is.
        EXPECT_TRUE (file.existsAsFile());
    }

    // Entries that do not name a file directly in the folder are refused before any reading.
    const auto outside = home.getHome().getChildFile ("Outside.xml");
    outside.replaceWithText (presetText (parameterXml ("gain", "-9"), validDisplay));
    const auto nested = folder().getChildFile ("sub/Nested.xml");
    // create() also makes the missing sub directory, so the nested file really exists when the
    // manager is asked for it.
    nested.create();
    nested.replaceWithText (presetText (parameterXml ("gain", "-9"), validDisplay));

    // A file in the home, one in a subfolder, an entry with no file, and the folder itself. Each
    // is refused for its place alone, since the first two hold valid presets.
    for (const auto& entry : { entryFor (outside), entryFor (nested), PresetManager::Entry { "Keep", {} },
                               PresetManager::Entry { "Presets", folder() } })
    {
        SCOPED_TRACE (entry.file.getFullPathName());
        EXPECT_EQ (presets.loadPreset (entry), PresetManager::LoadResult::refused);
        // deletePreset treats all of these as missing, and the checks below show it left both
        // files where they were.
        EXPECT_EQ (presets.deletePreset (entry), PresetManager::DeleteResult::missing);
    }

    EXPECT_NEAR (getParameter (ParameterIds::gain), 2.0f, 1e-4f);
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (nested.existsAsFile());
    EXPECT_EQ (folder().getChildFile ("Keep.xml").loadFileAsString(), keptText);
}

TEST_F (PresetManagerTest, DisplayWithoutParametersIsAppliedAndKeepsMissingAnalysisSettings)
{
    setParameter (ParameterIds::gain, -4.0f);
    // The controls hold an fftOrder and a smoothing that differ from the defaults. The preset then
    // sets smoothing but not fftOrder, so only smoothing may change.
    controls.state.setProperty (StateIds::fftOrder, 11, nullptr);
    controls.state.setProperty (StateIds::smoothing, 2, nullptr);

    const auto file = writePreset ("Looks.xml", presetText ({}, "<Display viewMode=\"1\" smoothing=\"3\" custom=\"x\"/>"));
    // A preset with Display but no Parameters gives displayOnly, and the parameters stay as they
    // were, as the next check shows.
    EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::displayOnly);

    EXPECT_NEAR (getParameter (ParameterIds::gain), -4.0f, 1e-4f);
    EXPECT_EQ (static_cast<int> (controls.lastApplied[StateIds::viewMode]), 1);
    EXPECT_EQ (static_cast<int> (controls.lastApplied[StateIds::smoothing]), 3);
    EXPECT_EQ (controls.lastApplied["custom"].toString(), "x");
    EXPECT_EQ (static_cast<int> (controls.lastApplied[StateIds::vScale]), 1); // a default fills the gap
    // The analysis settings the file lacks are left out of the applied tree entirely, so the
    // controls keep their own values, such as fftOrder 11.
    for (const auto* kept : { &StateIds::fftOrder, &StateIds::overlapFactor, &StateIds::curveDecay, &StateIds::slope })
        EXPECT_FALSE (controls.lastApplied.hasProperty (*kept)) << kept->toString();

    EXPECT_EQ (static_cast<int> (controls.state[StateIds::fftOrder]), 11);
    EXPECT_EQ (presets.getCurrentPresetName(), "Looks");
    EXPECT_FALSE (presets.isModified());

    // Without any Display element the full default tree applies, the analysis settings included.
    const auto bare = writePreset ("Bare.xml", presetText (parameterXml ("gain", "-1"), {}));
    EXPECT_EQ (presets.loadPreset (entryFor (bare)), PresetManager::LoadResult::loaded);
    EXPECT_TRUE (controls.lastApplied.isEquivalentTo (PresetManager::makeDefaultDisplayState()));
    // With no Display element the default tree is applied in full, so fftOrder returns to its
    // default of 13.
    EXPECT_EQ (static_cast<int> (controls.state[StateIds::fftOrder]), 13);
}

TEST_F (PresetManagerTest, LoadingNeverStartsTheTestSignal)
{
    const auto file = writePreset ("Tone.xml", presetText ("<Parameters><PARAM id=\"testSignalEnable\" value=\"1\"/>"
                                                           "<PARAM id=\"testSignalFreq\" value=\"440\"/></Parameters>", {}));

    // Runs with the test signal both off and on beforehand. The file asks for it to be on, yet
    // each load ends with it off, while the frequency from the file is still applied.
    for (const bool onBefore : { false, true })
    {
        setParameter (ParameterIds::testSignalEnable, onBefore ? 1.0f : 0.0f);
        EXPECT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);
        EXPECT_EQ (getParameter (ParameterIds::testSignalEnable), 0.0f) << "on before: " << onBefore;
        EXPECT_NEAR (getParameter (ParameterIds::testSignalFreq), 440.0f, 0.01f);
    }
}

TEST_F (PresetManagerTest, ModifiedFollowsParametersAndTheLiveDisplayState)
{
    // The preset asks for an FFT order the controls clamp: the fresh load is still clean.
    const auto file = writePreset ("Wide.xml", presetText (parameterXml ("gain", "-2"), "<Display fftOrder=\"20\" viewMode=\"1\"/>"));
    ASSERT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);
    // The file asks for fftOrder 20 and the controls keep 14. The load still counts as clean.
    EXPECT_EQ (static_cast<int> (controls.state[StateIds::fftOrder]), 14);
    EXPECT_FALSE (presets.isModified());

    controls.state.setProperty (StateIds::viewMode, 2, nullptr);
    EXPECT_TRUE (presets.isModified());
    controls.state.setProperty (StateIds::viewMode, 1, nullptr);
    // Changing viewMode marks the preset modified, and setting it back to the file's 1 clears the
    // mark. The flag is computed from the live state, not latched.
    EXPECT_FALSE (presets.isModified());

    // A parameter away from the preset marks it; moved back, the settings match it again.
    setParameter (ParameterIds::dryWet, 40.0f);
    EXPECT_TRUE (presets.isModified());
    // The file has no dryWet entry, and 100 is dryWet's value right after the load, so moving back
    // to 100 matches again.
    setParameter (ParameterIds::dryWet, 100.0f);
    EXPECT_FALSE (presets.isModified());
    setParameter (ParameterIds::dryWet, 40.0f);

    // Reloading the same file clears the mark left by the dryWet of 40 just set.
    ASSERT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);
    EXPECT_FALSE (presets.isModified());

    // A host restore that carries a name makes that name current and clean.
    setParameter (ParameterIds::gain, 1.0f);
    presets.setCurrentPresetName ("From host");
    EXPECT_EQ (presets.getCurrentPresetName(), "From host");
    // Gain was changed just before, yet setting a name from the host makes the preset clean.
    EXPECT_FALSE (presets.isModified());
    presets.setCurrentPresetName ({});
    // An empty name reads back as "Init".
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
}

TEST_F (PresetManagerTest, DeletingTheCurrentPresetNamesItInitWithoutReloading)
{
    setParameter (ParameterIds::gain, -3.0f);
    ASSERT_TRUE (presets.savePreset ("One"));
    ASSERT_TRUE (presets.savePreset ("Two"));
    const auto one = *presets.findPreset ("One");
    const auto two = *presets.findPreset ("Two");

    // Deleting a preset that is not current leaves the current name, "Two", alone.
    EXPECT_EQ (presets.deletePreset (one), PresetManager::DeleteResult::deleted);
    EXPECT_FALSE (one.file.exists());
    EXPECT_EQ (presets.getCurrentPresetName(), "Two");

    setParameter (ParameterIds::gain, -5.0f);
    EXPECT_EQ (presets.deletePreset (two), PresetManager::DeleteResult::deleted);
    // Deleting the current preset only renames the current state to "Init". Gain stays at -5 and
    // nothing is applied to the display.
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
    EXPECT_NEAR (getParameter (ParameterIds::gain), -5.0f, 1e-4f);
    EXPECT_EQ (controls.applyCount, 0);
    EXPECT_TRUE (presets.isModified()) << "the parameter change since the save still counts";

    // A second delete of the same entry gives missing. After both deletes the list is empty.
    EXPECT_EQ (presets.deletePreset (two), PresetManager::DeleteResult::missing) << "already gone";
    EXPECT_TRUE (presets.getPresetList().isEmpty());
}

TEST_F (PresetManagerTest, ResetToInitPutsEveryParameterAndTheDisplayBack)
{
    setParameter (ParameterIds::gain, -12.0f);
    setParameter (ParameterIds::dryWet, 30.0f);
    enableTestSignal (2, 1);
    controls.state.setProperty (StateIds::channelMode, 2, nullptr);
    ASSERT_TRUE (presets.savePreset ("Busy"));

    int replaced = 0;
    presets.onParametersReplaced = [&] { ++replaced; };
    presets.resetToInit();

    // Only ranged parameters are compared. Each normalized value must equal that parameter's
    // default, so no parameter is skipped by the reset.
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            EXPECT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
        }
    }

    EXPECT_EQ (getParameter (ParameterIds::gain), 0.0f);
    EXPECT_EQ (getParameter (ParameterIds::dryWet), 100.0f);
    EXPECT_EQ (getParameter (ParameterIds::testSignalEnable), 0.0f);
    // A reset counts as one parameter replacement, and it applies the full default display tree.
    EXPECT_EQ (replaced, 1);
    EXPECT_TRUE (controls.lastApplied.isEquivalentTo (PresetManager::makeDefaultDisplayState()));
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
    EXPECT_FALSE (presets.isModified());
}

TEST_F (PresetManagerTest, DefaultDisplayStateHoldsTheSixteenDefaultsInOrder)
{
    const auto display = PresetManager::makeDefaultDisplayState();
    EXPECT_EQ (display.getType(), StateIds::display);

    // The order matters, since the loop compares names by index. curveDecay is the value a float
    // 0.95 becomes when widened to double.
    const std::pair<const juce::Identifier*, juce::var> expected[] = {
        { &StateIds::channelMode, 0 }, { &StateIds::viewMode, 0 }, { &StateIds::vScale, 1 },
        { &StateIds::timeDivision, 2 }, { &StateIds::spectralColoring, false }, { &StateIds::primaryVisible, true },
        { &StateIds::secondaryVisible, true }, { &StateIds::wtfFftIndex, 1 }, { &StateIds::wtfScrollSpeed, 2 },
        { &StateIds::wtfReassign, true }, { &StateIds::wtfColorScheme, 0 }, { &StateIds::fftOrder, 13 },
        { &StateIds::overlapFactor, 4 }, { &StateIds::curveDecay, 0.949999988079071 }, { &StateIds::slope, 0.0 },
        { &StateIds::smoothing, 0 },
    };

    ASSERT_EQ (display.getNumProperties(), static_cast<int> (std::size (expected)));

    for (int i = 0; i < display.getNumProperties(); ++i)
    {
        EXPECT_EQ (display.getPropertyName (i), *expected[i].first);
        EXPECT_EQ (display[*expected[i].first], expected[i].second) << expected[i].first->toString();
    }
}

TEST_F (PresetManagerTest, ConcurrencyAutomationOnTheAudioThreadMarksThePresetModified)
{
    const auto file = writePreset ("Plain.xml", presetText (parameterXml ("gain", "-2"), {}));
    // Loading first makes the preset clean, so any later modified mark comes from the other
    // thread's changes.
    ASSERT_EQ (presets.loadPreset (entryFor (file)), PresetManager::LoadResult::loaded);

    // Writes dryWet from another thread while this thread polls isModified, so the mark must
    // become visible across threads.
    std::thread automation ([this]
    {
        for (int i = 0; i < 100; ++i)
            setParameter (ParameterIds::dryWet, static_cast<float> (i));
    });

    // Polls for up to 60 seconds, yielding between checks. The value returned says whether the
    // mark was ever seen.
    const bool marked = TestSupport::waitUntil ([this] { return presets.isModified(); }, 60000,
                                                [] { std::this_thread::yield(); });
    // The thread is joined before the result is judged, so it never outlives the fixture's
    // processor.
    automation.join();
    EXPECT_TRUE (marked) << "no automation change marked the preset modified";
}

// Whatever is accepted from a host or a preset is saved in a form that a fresh instance reads
// back with every setting intact. Content the program does not use is kept while it fits, and
// left out when JUCE's writer (which writes every character outside ASCII, every line end and
// tab as a reference, and wraps a preset's attributes onto indented lines) would take the saved
// form past the gate or past 1 MiB.
TEST_F (PresetManagerTest, AcceptedStatesAndPresetsAreSavedInAFormAFreshInstanceReads)
{
    // keptInState and keptInPreset say whether the extra content survives each road. They differ
    // only for the many-attribute lines, which a host state keeps and a preset drops.
    const struct
    {
        const char* what;
        juce::String onGain, inside;
        bool keptInState, keptInPreset;
    } cases[] {
        { "another version's attribute",          " note=\"newer\"", {}, true, true },
        { "an attribute of 300 \"e acute\"",      " note=\"" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 300) + "\"", {}, false, false },
        { "an attribute of 300 line ends",        " note=\"" + juce::String::repeatedString ("\n", 300) + "\"", {}, false, false },
        { "tabs that grow past 1 MiB",            {}, otherElements (1500, " tabs=\"" + juce::String::repeatedString ("\t", 200) + "\""), false, false },
        { "attribute lines that grow past 1 MiB", {}, otherElements (1900, manyAttributes()), true, false },
    };

    // Each road is a function of its own, so that a failed step ends only its own case.
    const auto throughHostState = [this] (const juce::String& state, bool kept)
    {
        SCOPED_TRACE ("host state");
        // An ASSERT here leaves only this lambda, so the preset road still runs for the same case.
        ASSERT_TRUE (restoreAccepted (processor, stateFromText (state)));

        // The fresh processor reads what the fixture processor saves now, so the check covers both
        // the save and the read.
        QuarvaneAudioProcessor fresh;
        ASSERT_TRUE (restoreAccepted (fresh, saveState()));
        EXPECT_FLOAT_EQ (rawValue (fresh, ParameterIds::gain), -12.0f);
        EXPECT_FLOAT_EQ (rawValue (fresh, ParameterIds::dryWet), 40.0f);
        EXPECT_EQ (static_cast<int> (fresh.getDisplayState()[StateIds::channelMode]), 3);
        EXPECT_EQ (fresh.getDisplayState()[StateIds::presetName].toString(), "Mix");
        EXPECT_EQ (holdsOtherContent (fresh), kept);
    };

    const auto throughPreset = [this] (const juce::String& preset, bool kept)
    {
        SCOPED_TRACE ("preset");
        // Gain is moved to 3 so the load must bring it back to -12.
        setParameter (ParameterIds::gain, 3.0f);
        ASSERT_EQ (presets.loadPreset (entryFor (writePreset ("Given.xml", preset))), PresetManager::LoadResult::loaded);
        ASSERT_TRUE (presets.savePreset ("Saved"));

        QuarvaneAudioProcessor fresh;
        // A second manager on the fresh processor finds "Saved" in the same folder, because the
        // folder comes from the shared temporary home.
        PresetManager freshPresets { fresh.parameters };
        const auto saved = freshPresets.findPreset ("Saved");
        ASSERT_TRUE (saved.has_value());
        ASSERT_EQ (freshPresets.loadPreset (*saved), PresetManager::LoadResult::loaded);
        EXPECT_FLOAT_EQ (rawValue (fresh, ParameterIds::gain), -12.0f);
        EXPECT_FLOAT_EQ (rawValue (fresh, ParameterIds::dryWet), 40.0f);
        EXPECT_EQ (holdsOtherContent (fresh), kept);

        // The host state saved after the preset was loaded reads back too.
        QuarvaneAudioProcessor host;
        // The state is saved after the preset load and read by a third processor, so the preset's
        // content must also make a host state that is accepted.
        ASSERT_TRUE (restoreAccepted (host, saveState()));
        EXPECT_FLOAT_EQ (rawValue (host, ParameterIds::gain), -12.0f);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto state = "<PluginState version=\"1\">" + parametersWith (c.onGain, c.inside) + givenDisplay + "</PluginState>";
        const auto preset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset>" + parametersWith (c.onGain, c.inside) + givenDisplay + "</Preset>";
        // Both inputs fit their own limits, so any content that is lost is lost by the saving,
        // never by the first read.
        ASSERT_LE (state.getNumBytesAsUTF8() + 9, static_cast<size_t> (HostStateValidation::maxStateBytes));
        ASSERT_LE (preset.getNumBytesAsUTF8(), static_cast<size_t> (PresetFile::maxFileSize));

        throughHostState (state, c.keptInState);
        throughPreset (preset, c.keptInPreset);
    }
}

TEST (PresetManagerConcurrency, TwoInstancesSavingAtOnceLoseNothing)
{
    // The home is set up before both processors and managers, so the two managers share one
    // folder.
    const TemporaryUserHome home;
    QuarvaneAudioProcessor first, second;
    // Two managers on two processors share one folder, as two plug-in instances would.
    PresetManager a { first.parameters }, b { second.parameters };
    constexpr int rounds = 40;

    const auto save = [] (PresetManager& presets, const juce::String& prefix)
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Each round saves a name of the thread's own and then "Shared", which both threads
            // overwrite in turn.
            presets.savePreset (prefix + juce::String (i));
            presets.savePreset ("Shared");
        }
    };

    std::thread one ([&] { save (a, "A"); });
    std::thread two ([&] { save (b, "B"); });
    one.join();
    two.join();

    // 40 names from each thread plus one "Shared" makes 81 files. A fewer count would mean a save
    // was lost.
    EXPECT_EQ (a.getPresetList().size(), 2 * rounds + 1);

    for (const auto& entry : a.getPresetList())
    {
        // Every file must read back whole, with both parts valid, including the "Shared" file that
        // both threads wrote over each other.
        const auto contents = PresetFile::read (entry.file);
        ASSERT_TRUE (contents.has_value()) << entry.name;
        EXPECT_TRUE (contents->parameters.isValid() && contents->display.isValid()) << entry.name;
    }
}

// A preset is saved over only when the disk holds the new one whole: on a nearly full disk, or
// where the system refuses the rename, the old file stays, the save fails and the preset that
// was current stays so.
TEST_F (PresetManagerTest, ASaveTheDiskCannotHoldWholeKeepsTheOldFileAndFails)
{
    // Mounts a small file system on the preset folder. Where that is not possible, the test is
    // skipped rather than failed.
    const SmallFileSystem disk (folder());

    if (! disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.getProblem();

    // An extra display property of 6,500 characters (26 times 250) enlarges the preset, so writing
    // it can run out of room.
    controls.state.setProperty ("note", juce::String::repeatedString ("another version's content ", 250), nullptr);
    // The helper runs the save under the failing conditions and checks both that it reports
    // failure and that Loudish.xml keeps its old content.
    disk.expectFailedWritesKeepTheOldFile (folder().getChildFile ("Loudish.xml"), [this] { return presets.savePreset ("Loudish"); });
    // A failed save does not make "Loudish" current, and "Init" stays.
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
}
