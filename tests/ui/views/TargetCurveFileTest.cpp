#include "services/JsonTextGate.h"
#include "services/TemporaryUserHome.h"
#include "support/BoundedTexts.h"
#include "support/HostileJson.h"
#include "support/SmallFileSystem.h"
#include "ui/views/TargetCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sys/stat.h>

namespace
{
    constexpr auto nanLevel = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    FrequencyAxis axisFrom (float minHz, float maxHz, float minDb, float maxDb)
    {
        FrequencyAxis axis;
        axis.minHz = minHz;
        axis.maxHz = maxHz;
        axis.minDb = minDb;
        axis.maxDb = maxDb;
        return axis;
    }

    /** An array of count levels that begins with the given ones (a JSON list), zeros after them. */
    juce::String levels (const juce::String& first, int count = 129)
    {
        const auto given = juce::StringArray::fromTokens (first, ",", "").size();
        return "[" + first + juce::String::repeatedString (", 0", count - given) + "]";
    }

    /** A file of the smallest FFT size, 256 points (129 bins), with every key; a key's value can
        be replaced by any JSON text.
    */
    juce::String curveText (const juce::StringPairArray& replaced = {})
    {
        const juce::StringPairArray values = [&]
        {
            juce::StringPairArray v;
            v.set ("version", "1");
            v.set ("type", "\"target_curve\"");
            v.set ("fftSize", "256");
            v.set ("numBins", "129");
            v.set ("sampleRate", "48000.0");
            v.set ("minDb", "-90.0");
            v.set ("minFreq", "20.0");
            v.set ("primaryDb", levels ("-10.5, -20.25, -30.0"));
            v.set ("secondaryDb", levels ("-40.0, -50.0, -60.0"));
            v.addArray (replaced);
            return v;
        }();

        juce::StringArray members;

        for (const auto& key : values.getAllKeys())
            if (values[key].isNotEmpty())
                members.add (key.quoted() + ": " + values[key]);

        return "{" + members.joinIntoString (", ") + "}";
    }

    bool writeText (const juce::File& file, const juce::String& text)
    {
        return file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** A curve loaded from a good file, so that every refusal shows it clears what was there. */
    TargetCurve loadedCurve (const juce::File& folder)
    {
        const auto file = folder.getChildFile ("good.json");
        writeText (file, curveText());
        TargetCurve curve;
        EXPECT_TRUE (curve.fromJson (file));
        return curve;
    }

    void expectNoCurve (const TargetCurve& curve)
    {
        EXPECT_FALSE (curve.valid);
        EXPECT_TRUE (curve.primaryDb.empty());
        EXPECT_TRUE (curve.secondaryDb.empty());
        EXPECT_EQ (curve.numBins, 0);
    }

    /** What python3's strict json module reads from a file: the keys in order with the type
        of each value, then every number of the two arrays, one a line.
    */
    juce::StringArray readWithPython (const juce::File& file)
    {
        const juce::String script = R"(
import json, sys
def refuse(name):
    raise ValueError(name)
pairs = json.loads(open(sys.argv[1], encoding='utf-8').read(), parse_constant=refuse, object_pairs_hook=lambda p: p)
print(' '.join(key + ':' + type(value).__name__ for key, value in pairs))
values = dict(pairs)
print(repr(values['version']), values['type'], values['fftSize'], values['numBins'], repr(values['sampleRate']), values['channelMode'])
for key in ('primaryDb', 'secondaryDb'):
    for v in values[key]:
        print(repr(float(v)))
)";
        juce::ChildProcess python;

        if (! python.start (juce::StringArray { "python3", "-c", script, file.getFullPathName() }))
            return {};

        const auto output = python.readAllProcessOutput();
        EXPECT_TRUE (python.waitForProcessToFinish (10000));
        EXPECT_EQ (python.getExitCode(), 0u) << output;
        return juce::StringArray::fromLines (output.trimEnd());
    }
}

//==============================================================================
// The written file: keys in their order, CR LF line ends, valid JSON for any strict reader, values
// that are missing or not finite written as the floor (JUCE would write null for them).
TEST (TargetCurveFile, WritesStrictJsonWithCrLfAndTheFloorForLevelsThatAreNotFinite)
{
    const TemporaryUserHome folder;
    const std::vector<float> primary { -12.5f, nanLevel, infinity, -infinity, 0.1f };
    const std::vector<float> secondary { 3.0f, -96.25f };     // short: the rest is written as the floor
    const auto text = TargetCurve::toJson (primary, secondary, 8, 5, 44100.0, axisFrom (5.38330078125f, 20000.0f, -90.0f, 3.0f), "L/R");
    const auto file = folder.getHome().getChildFile ("curve.json");
    ASSERT_TRUE (TargetCurve::writeFile (file, text));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    int lineFeeds = 0;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (data[i] == '\n')
        {
            ++lineFeeds;
            ASSERT_TRUE (i > 0 && data[i - 1] == '\r') << "bare line feed at " << i;
        }

        if (data[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < bytes.getSize() && data[i + 1] == '\n') << "bare carriage return at " << i;
        }
    }

    EXPECT_GT (lineFeeds, 10) << "the multi-line layout";

    const auto lines = readWithPython (file);
    ASSERT_EQ (lines.size(), 12) << lines.joinIntoString ("\n");
    EXPECT_EQ (lines[0], "version:int type:str fftSize:int numBins:int sampleRate:float minDb:float maxDb:float "
                         "minFreq:float maxFreq:float channelMode:str primaryDb:list secondaryDb:list");
    EXPECT_EQ (lines[1], "1 target_curve 8 5 44100.0 L/R");

    const float expected[] { -12.5f, -90.0f, -90.0f, -90.0f, 0.1f, 3.0f, -96.25f, -90.0f, -90.0f, -90.0f };

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (static_cast<float> (lines[2 + i].getDoubleValue()), expected[i]) << i;

    const auto parsed = juce::JSON::parse (text);
    EXPECT_DOUBLE_EQ (static_cast<double> (parsed["minFreq"]), 5.38330078125);
}

// Every float survives the text exactly, tiny, negative zero and extreme levels included, and the
// reader keeps what the file says about its analysis.
TEST (TargetCurveFile, SavedLevelsReadBackExactly)
{
    const TemporaryUserHome folder;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> level (-160.0f, 24.0f);
    std::vector<float> primary (8185), secondary (8185);

    for (size_t i = 0; i < primary.size(); ++i)
    {
        primary[i] = level (random);
        secondary[i] = level (random) * 1.0e-6f;
    }

    for (const auto special : { 0.0f, -0.0f, 1.2345678e-5f, -3.4e-7f, 99.99999f, -299.99997f, 100.0f, -300.0f })
        primary.push_back (special);

    const auto numBins = static_cast<int> (primary.size());
    secondary.resize (primary.size(), -42.0f);

    const auto file = folder.getHome().getChildFile ("exact.json");
    ASSERT_TRUE (TargetCurve::writeFile (file, TargetCurve::toJson (primary, secondary, 16384, numBins, 96000.0, {}, "M/S")));

    TargetCurve curve;
    ASSERT_TRUE (curve.fromJson (file));
    EXPECT_TRUE (curve.valid);
    EXPECT_EQ (curve.fftSize, 16384);
    EXPECT_EQ (curve.numBins, numBins);
    EXPECT_EQ (curve.sampleRate, 96000.0);
    ASSERT_EQ (curve.primaryDb.size(), primary.size());

    for (size_t i = 0; i < primary.size(); ++i)
    {
        ASSERT_EQ (curve.primaryDb[i], primary[i]) << i;
        ASSERT_EQ (curve.secondaryDb[i], secondary[i]) << i;
    }
}

// What a file may hold: the checks on "type", the three analysis keys and both arrays, levels
// clamped to -300 .. +100 dB, anything not finite as a float refused, and every refusal leaving
// no curve, even where one was loaded before. Only what the analyser could have written is read:
// one of its FFT sizes, 256 .. 16384 points, with that size's bin count, at 8 .. 768 kHz.
TEST (TargetCurveFile, RefusesBadFilesAndClampsLevels)
{
    const TemporaryUserHome folder;
    const auto file = folder.getHome().getChildFile ("case.json");

    const struct { const char* key; juce::String value; bool loads; float firstPrimary; } cases[] {
        { "version", "", true, -10.5f },                  // missing ignored keys are fine
        { "minDb", "1e308", true, -10.5f },
        { "minFreq", "\"low\"", true, -10.5f },
        { "type", "\"target curve\"", false, 0 },
        { "type", "5", false, 0 },
        { "type", "", false, 0 },
        { "fftSize", "0", false, 0 },
        { "fftSize", "1e308", false, 0 },
        { "fftSize", "\"nan\"", false, 0 },
        { "fftSize", "0.9", false, 0 },
        { "fftSize", "256.9", true, -10.5f },
        { "fftSize", "4", false, 0 },                     // not one of the analyser's sizes
        { "fftSize", "128", false, 0 },
        { "fftSize", "257", false, 0 },
        { "fftSize", "32768", false, 0 },
        { "fftSize", "512", false, 0 },                   // a size of the analyser's, but not of these bins
        { "numBins", "0", false, 0 },
        { "numBins", "70000", false, 0 },
        { "numBins", "1e308", false, 0 },
        { "numBins", "-3", false, 0 },
        { "numBins", "99999999999999999999", false, 0 },  // beyond JUCE's integer reading
        { "numBins", "[129]", false, 0 },
        { "numBins", "128", false, 0 },
        { "numBins", "\"129\"", true, -10.5f },           // a text holding a number reads as it
        { "sampleRate", "0", false, 0 },
        { "sampleRate", "-48000", false, 0 },
        { "sampleRate", "\"inf\"", false, 0 },
        { "sampleRate", "1e308", false, 0 },
        { "sampleRate", "1e12", false, 0 },
        { "sampleRate", "7999.99", false, 0 },
        { "sampleRate", "8000", true, -10.5f },
        { "sampleRate", "768000", true, -10.5f },
        { "sampleRate", "768000.01", false, 0 },
        { "primaryDb", "", false, 0 },
        { "primaryDb", "5", false, 0 },
        { "primaryDb", levels ("-10", 128), false, 0 },   // one short
        { "primaryDb", levels ("-10", 130), false, 0 },
        { "secondaryDb", levels ("-10", 128), false, 0 },
        { "primaryDb", levels ("1e39"), false, 0 },       // not finite as a float
        { "primaryDb", levels ("1e308"), false, 0 },
        { "primaryDb", levels ("\"nan\""), false, 0 },
        { "primaryDb", levels ("\"-inf\""), false, 0 },
        { "primaryDb", levels ("0, 0, 1e-999"), true, 0.0f },
        { "primaryDb", levels ("1e30"), true, 100.0f },   // clamped
        { "primaryDb", levels ("-5000"), true, -300.0f },
        { "primaryDb", levels ("\"-12.5\""), true, -12.5f },
        { "primaryDb", levels ("true"), true, 1.0f },
        { "primaryDb", levels ("null"), true, 0.0f },
        { "primaryDb", levels ("{}"), true, 0.0f },
        // A long exponent in a text, which JUCE's own reading of text would overflow on.
        { "primaryDb", levels ("\"-777777777777777777777777777777E888888888888888888888888888888888888888888888888888888888888\""), true, 0.0f },
        { "primaryDb", levels ("\"-12.5e1\""), true, -125.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = " + c.value);
        juce::StringPairArray replaced;
        replaced.set (c.key, c.value);
        ASSERT_TRUE (writeText (file, curveText (replaced)));

        auto curve = loadedCurve (folder.getHome());
        EXPECT_EQ (curve.fromJson (file), c.loads);

        if (c.loads)
        {
            EXPECT_TRUE (curve.valid);
            ASSERT_EQ (curve.primaryDb.size(), 129u);
            EXPECT_EQ (curve.primaryDb[0], c.firstPrimary);
            EXPECT_EQ (curve.numBins, 129);
            EXPECT_EQ (curve.fftSize, 256);
        }
        else
        {
            expectNoCurve (curve);
        }
    }
}

// Texts and files that must be refused whole without crashing, hanging or reading past the
// limits: no JSON, deep nesting (JUCE's parser recurses), files too large, and no regular files.
TEST (TargetCurveFile, RefusesOtherTextsAndFilesWithoutReadingThem)
{
    const TemporaryUserHome home;
    const auto folder = home.getHome();
    const auto good = curveText();

    const auto padded = [&] (juce::int64 size) { return good + juce::String::repeatedString (" ", static_cast<int> (size) - good.length()); };

    const struct { const char* name; juce::String text; bool loads; } texts[] {
        { "not JSON", "hello", false },
        { "empty", "", false },
        { "whitespace", " \r\n ", false },
        { "an array", "[1, 2, 3]", false },
        { "cut short", good.dropLastCharacters (2), false },
        { "deep nesting", juce::String::repeatedString ("[", 100000), false },
        { "deep nesting inside", good.replace ("\"version\": 1", "\"version\": " + juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100)), false },
        { "some nesting inside", good.replace ("\"version\": 1", "\"version\": [[[{\"a\": [1]}]]]"), true },
        { "at the size limit", padded (TargetCurve::maxFileBytes), true },
        { "one byte over", padded (TargetCurve::maxFileBytes + 1), false },
    };

    for (const auto& t : texts)
    {
        SCOPED_TRACE (t.name);
        const auto file = folder.getChildFile ("text.json");
        ASSERT_TRUE (writeText (file, t.text) || t.text.isEmpty());
        auto curve = loadedCurve (folder);
        EXPECT_EQ (curve.fromJson (file), t.loads);
        EXPECT_EQ (curve.valid, t.loads);

        if (! t.loads)
            expectNoCurve (curve);
    }

    // A 100 MB file (sparse: nothing is stored), a folder, a missing file, a pipe nobody writes
    // to and an endless device are refused at once.
    const auto large = folder.getChildFile ("large.json");
    {
        juce::FileOutputStream out (large);
        ASSERT_TRUE (out.openedOk());
        out.writeText (good, false, false, nullptr);
        ASSERT_TRUE (out.setPosition (100 * 1024 * 1024 - 1));
        out.writeByte (' ');
    }
    ASSERT_EQ (large.getSize(), 100 * 1024 * 1024);

    const auto pipe = folder.getChildFile ("pipe.json");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& path : { large, folder, folder.getChildFile ("missing.json"), pipe, juce::File ("/dev/zero") })
    {
        SCOPED_TRACE (path.getFullPathName());
        auto curve = loadedCurve (folder);
        EXPECT_FALSE (curve.fromJson (path));
        expectNoCurve (curve);
    }

    large.deleteFile();
}

// Bytes handed to the reader directly follow the same rules (the fuzzing run uses this road).
TEST (TargetCurveFile, ReadsBytesByTheSameRules)
{
    const auto good = curveText();
    TargetCurve curve;
    EXPECT_TRUE (curve.fromJsonText (good.toRawUTF8(), good.getNumBytesAsUTF8()));
    ASSERT_EQ (curve.secondaryDb.size(), 129u);
    EXPECT_EQ (std::vector<float> (curve.secondaryDb.begin(), curve.secondaryDb.begin() + 4), (std::vector<float> { -40.0f, -50.0f, -60.0f, 0.0f }));

    // A zero byte or bytes that are not UTF-8, even inside an ignored text, refuse the file.
    for (const auto& replacement : { std::string ("\"\0\"", 3), std::string ("\"\xff\xfe\"") })
    {
        auto bytes = good.toStdString();
        bytes.replace (bytes.find ("-90.0"), 5, replacement);
        curve.fromJsonText (good.toRawUTF8(), good.getNumBytesAsUTF8());
        EXPECT_FALSE (curve.fromJsonText (bytes.data(), bytes.size()));
        expectNoCurve (curve);
    }

    EXPECT_FALSE (curve.fromJsonText (nullptr, 0));
}

// JUCE's parser adds each member after a look at every member before it, allocates for each
// value, and keeps every name in a pool that grows by moving what it holds: a curve at each bound
// is read, one past it refused.
TEST (TargetCurveFile, CurvesAtEachBoundAreReadAndPastItRefused)
{
    // Ten names of its own: the nine members of curveText and "x"; 269 values: the object, its
    // nine members' values, the 2 x 129 levels and the array of "x".
    const struct { const char* what; juce::String x; bool read; } cases[] {
        { "members at the bound", BoundedTexts::object (JsonTextGate::maxMembers), true },
        { "one member past it",   BoundedTexts::object (JsonTextGate::maxMembers + 1), false },
        { "names at the bound",   BoundedTexts::objects (JsonTextGate::maxNames - 10), true },
        { "one name past it",     BoundedTexts::objects (JsonTextGate::maxNames - 9), false },
        { "values at the bound",  BoundedTexts::zeros (JsonTextGate::maxValues - 269), true },
        { "one value past it",    BoundedTexts::zeros (JsonTextGate::maxValues - 268), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::StringPairArray x;
        x.set ("x", c.x);
        const auto text = curveText (x);

        TargetCurve curve;
        EXPECT_EQ (curve.fromJsonText (text.toRawUTF8(), text.getNumBytesAsUTF8()), c.read);
    }
}

// Number forms outside the grammar, in a curve or as the whole text, and texts cut after a sign
// are refused from an exactly sized block: no overflow and no read past the text (the sanitizer
// build reports either).
TEST (TargetCurveFile, RefusesHostileNumbersWithoutReadingPastTheText)
{
    auto texts = HostileJson::texts();

    for (const auto& number : HostileJson::numbers())
    {
        juce::StringPairArray replaced;
        replaced.set ("minDb", number);
        const auto curve = curveText (replaced).toStdString();
        texts.push_back (curve);
        texts.push_back (curve.substr (0, curve.find (number) + number.size()));
    }

    for (const auto& text : texts)
    {
        const auto bytes = HostileJson::exactCopy (text);
        TargetCurve curve;
        EXPECT_FALSE (curve.fromJsonText (bytes.get(), text.size())) << text;
        expectNoCurve (curve);
    }
}

TEST (TargetCurveFile, SavesUnderTheJsonExtension)
{
    const struct { const char* chosen; const char* saved; } names[] {
        { "/a/curve", "/a/curve.json" }, { "/a/curve.txt", "/a/curve.json" }, { "/a/curve.JSON", "/a/curve.JSON" },
        { "/a/curve.Json", "/a/curve.Json" }, { "/a/my.curve.txt", "/a/my.curve.json" }, { "/a/curve.json", "/a/curve.json" },
    };

    for (const auto& n : names)
        EXPECT_EQ (TargetCurve::withJsonExtension (juce::File (n.chosen)).getFullPathName(), juce::String (n.saved)) << n.chosen;
}

// A write that cannot complete leaves the target as it was and no temporary file behind.
TEST (TargetCurveFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    const TemporaryUserHome home;
    const auto folder = home.getHome().getChildFile ("curves");
    ASSERT_TRUE (folder.createDirectory());

    const auto occupied = folder.getChildFile ("taken.json");
    ASSERT_TRUE (occupied.createDirectory());
    ASSERT_TRUE (writeText (occupied.getChildFile ("inside.txt"), "kept"));
    const auto notAFolder = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (writeText (notAFolder, "kept"));

    for (const auto& target : { occupied, notAFolder.getChildFile ("curve.json"), folder.getChildFile ("missing/curve.json"), juce::File() })
    {
        SCOPED_TRACE (target.getFullPathName());
        EXPECT_FALSE (TargetCurve::writeFile (target, curveText()));
    }

    EXPECT_TRUE (occupied.isDirectory());
    EXPECT_EQ (notAFolder.loadFileAsString(), "kept");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2) << "nothing left behind";

    // Replacing an existing file leaves only the new text.
    const auto existing = folder.getChildFile ("old.json");
    ASSERT_TRUE (writeText (existing, "an older and much longer text than the new one, which must not survive in part"));
    ASSERT_TRUE (TargetCurve::writeFile (existing, "{}\n"));
    EXPECT_EQ (existing.loadFileAsString(), "{}\r\n");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 3);
}

// A curve is saved over only when the disk holds the new one whole: on a nearly full disk, or
// where the system refuses the rename, the old file stays and the save fails.
TEST (TargetCurveFile, ASaveTheDiskCannotHoldWholeKeepsTheOldFileAndFails)
{
    const TemporaryUserHome home;
    const SmallFileSystem disk (home.getHome().getChildFile ("curves"));

    if (! disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.getProblem();

    // The writer takes any text; this one is longer than a page.
    const auto file = home.getHome().getChildFile ("curves/curve.json");
    const auto text = juce::String::repeatedString ("0123456789", 660);
    disk.expectFailedWritesKeepTheOldFile (file, [&] { return TargetCurve::writeFile (file, text); });
}
