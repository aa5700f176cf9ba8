/*
 * Checks the processor's contract with a host. That covers the parameter list and its ranges, the
 * buses and layouts, the fixed answers, and the binary state a host saves and restores. Restores
 * are checked for refusing bad or oversized input whole, for keeping the display state, for never
 * leaving the test signal on, and for staying whole across threads. parameterTable drives both the
 * parameter test and the fresh-state test. The two listener classes count change broadcasts and
 * host notifications, and pumpMessages lets the asynchronous ones arrive first. stateFromXml and
 * rawBlock build host blobs, and stateGeneration counts restores that were applied.
 */
#include "processor/HostStateValidation.h"
#include "processor/KnownStateContent.h"
#include "processor/StateIds.h"
#include "services/PresetManager.h"
#include "services/TemporaryUserHome.h"
#include "services/XmlMarkupGate.h"
#include "support/BoundedTexts.h"
#include "support/ForeignHostState.h"
#include "support/ProcessorFixture.h"
#include "support/StateFromText.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
    // One row per parameter in host index order. start, end and interval are compared with the
    // normalisable range, and defaultValue is in plain units.
    struct ParameterSpec
    {
        const char* id;
        const char* name;
        // An interval of 0 (the test frequency) means the range does not snap.
        float start, end, interval, defaultValue;
        const char* label;
        // False for every test-signal row, true for the others.
        bool automatable;
    };

    // Choice and bool parameters are described by their index ranges as the host sees them.
    const ParameterSpec parameterTable[] = {
        { "gain",                  "Gain",             -60.0f, 12.0f,    0.1f, 0.0f,    " dB",    true },
        { "dryWet",                "Dry/Wet",          0.0f,   100.0f,   1.0f, 100.0f,  "%",      true },
        { "bypass",                "Bypass",           0.0f,   1.0f,     1.0f, 0.0f,    "",       true },
        { "outputPrimaryEnable",   "mid",              0.0f,   1.0f,     1.0f, 1.0f,    "",       true },
        { "outputSecondaryEnable", "Side",             0.0f,   1.0f,     1.0f, 1.0f,    "",       true },
        { "transientLength",       "Transient Length", 0.1f,   10.0f,    0.1f, 1.0f,    " ms",    true },
        { "testSignalEnable",      "Test Signal",      0.0f,   1.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalType",        "Test Type",        0.0f,   4.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalFreq",        "Test Freq",        20.0f,  20000.0f, 0.0f, 1000.0f, " Hz",    false },
        { "testSignalLevelDb",     "Test Level",       -60.0f, 0.0f,     0.1f, -18.0f,  " dBFS",  false },
        { "testSignalStereoMode",  "Stereo",           0.0f,   5.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalSweepRate",   "Sweep Rate",       1.0f,   60.0f,    0.5f, 10.0f,   " s/dec", false },
    };

    // ChangeBroadcaster delivers asynchronously, so count only grows once pumpMessages has run.
    class CountingChangeListener final : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    // Sees what a host sees when a parameter changes with notification. lastIndex and lastValue
    // stay at -1 until something arrives.
    class ParameterChangeCounter final : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            lastIndex = index;
            lastValue = value;
            ++count;
        }
        // Required by the listener interface; structural changes are not counted.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0, lastIndex = -1;
        float lastValue = -1.0f;
    };

    // Runs the dispatch loop for 20 ms on the calling thread, so queued change messages are
    // delivered before counts are read.
    void pumpMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Produces the binary form a host stores; text that does not parse gives an empty block.
    juce::MemoryBlock stateFromXml (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        if (const auto xml = juce::parseXML (xmlText))
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    // Lays out header bytes by hand, then the text without a terminator, to make blocks
    // copyXmlToBinary would never write: a wrong magic, a wrong stored length or bad UTF-8.
    juce::MemoryBlock rawBlock (std::initializer_list<juce::uint8> bytes, const juce::String& text = {})
    {
        juce::MemoryBlock block;
        for (auto b : bytes)
            block.append (&b, 1);
        block.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return block;
    }
}

//==============================================================================
using QuarvaneAudioProcessorTest = ProcessorFixture;

TEST_F (QuarvaneAudioProcessorTest, TwelveParametersInTableOrder)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& spec = parameterTable[i];
        SCOPED_TRACE (spec.id);
        // The cast fails for a parameter that is not ranged; ASSERT then ends this row only.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), spec.id);
        // Asking for up to 100 characters means a short name is never truncated.
        EXPECT_EQ (parameter->getName (100), spec.name);
        EXPECT_EQ (parameter->getLabel(), spec.label);
        EXPECT_EQ (parameter->isAutomatable(), spec.automatable);
        EXPECT_EQ (parameter->getVersionHint(), 1);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, spec.start);
        EXPECT_FLOAT_EQ (range.end, spec.end);
        EXPECT_FLOAT_EQ (range.interval, spec.interval);
        // The default is held normalised, so it is converted back to plain units; the next line
        // checks the live value too.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), spec.defaultValue);
        EXPECT_FLOAT_EQ (getParameter (spec.id), spec.defaultValue);
    }
}

TEST_F (QuarvaneAudioProcessorTest, ChoiceListsAndTheTestFrequencySkew)
{
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (ParameterIds::testSignalType));
    auto* stereo = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (ParameterIds::testSignalStereoMode));
    ASSERT_NE (type, nullptr);
    ASSERT_NE (stereo, nullptr);
    EXPECT_EQ (type->choices, juce::StringArray ({ "Sine", "Sweep", "White Noise", "Pink Noise", "Silence" }));
    EXPECT_EQ (stereo->choices, juce::StringArray ({ "Mono", "Anti-Phase", "L Only", "R Only", "Decorrelated", "Quadrature" }));

    const auto range = processor.parameters.getParameterRange (ParameterIds::testSignalFreq);
    // The skew puts 1000 Hz at the middle. 1000 Hz lies at (1000-20)/(20000-20) = 980/19980 ≈
    // 0.049 of the range. JUCE maps a proportion p to p^skew, so 0.049^skew = 0.5 gives skew = log
    // 0.5 / log 0.049 ≈ 0.23.
    EXPECT_NEAR (range.skew, std::log (0.5) / std::log (980.0 / 19980.0), 1e-6);
    EXPECT_NEAR (range.convertTo0to1 (1000.0f), 0.5f, 1e-6f);
}

TEST_F (QuarvaneAudioProcessorTest, FixedAnswersToTheHost)
{
    EXPECT_EQ (processor.getName(), "Quarvane");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (QuarvaneAudioProcessorTest, BusesAndTheLayoutsTheyAccept)
{
    // Two input buses: the main input and a sidechain that starts disabled.
    ASSERT_EQ (processor.getBusCount (true), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabled());

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();

    struct Case { juce::AudioChannelSet in, sidechain, out; bool accepted; };
    // Only stereo main input and output are accepted, with the sidechain either off or stereo; any
    // mono bus or a missing input is refused.
    const Case cases[] = {
        { stereo, off,    stereo, true },
        { stereo, stereo, stereo, true },
        { mono,   off,    mono,   false },
        { mono,   off,    stereo, false },
        { stereo, mono,   stereo, false },
        { off,    off,    stereo, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Input buses are added in bus order: main input first, then the sidechain.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.sidechain.getDescription() << " / " << c.out.getDescription();
    }
}

//==============================================================================
TEST_F (QuarvaneAudioProcessorTest, FreshStateHoldsDefaultsAndAnEmptyDisplay)
{
    const auto block = saveState();
    // More than the 8-byte header (4-byte magic, then 4-byte length, as rawBlock lays it out), so
    // some text follows.
    ASSERT_GT (block.getSize(), 9u);
    // Read little-endian; the rawBlock cases list the same bytes lowest first.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);
    const auto state = juce::ValueTree::fromXml (*xml);

    EXPECT_EQ (state.getType(), StateIds::pluginState);
    EXPECT_EQ (static_cast<int> (state.getProperty (StateIds::version)), 1);

    const auto parameters = state.getChildWithName (StateIds::parameters);
    // One PARAM child per parameter, found by id, so their order does not matter.
    ASSERT_EQ (parameters.getNumChildren(), 12);
    for (const auto& spec : parameterTable)
    {
        const auto entry = parameters.getChildWithProperty ("id", spec.id);
        ASSERT_TRUE (entry.isValid()) << spec.id;
        EXPECT_FLOAT_EQ (static_cast<float> (entry.getProperty ("value")), spec.defaultValue) << spec.id;
    }

    const auto display = state.getChildWithName (StateIds::display);
    ASSERT_TRUE (display.isValid());
    // A fresh display has no properties or children: nothing is written until something is set.
    EXPECT_EQ (display.getNumProperties(), 0);
    EXPECT_EQ (display.getNumChildren(), 0);
}

TEST_F (QuarvaneAudioProcessorTest, RoundTripRestoresParametersAndDisplayAndCountsOneGeneration)
{
    setParameter (ParameterIds::gain, -6.5f);
    setParameter (ParameterIds::testSignalStereoMode, 3.0f);
    processor.setChannelMode (2);
    processor.setSecondaryVisible (false);
    const auto saved = saveState();

    // A fresh processor, with the listener attached before the restore so its change message is
    // counted.
    QuarvaneAudioProcessor other;
    CountingChangeListener changes;
    other.addChangeListener (&changes);

    other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    pumpMessages();

    EXPECT_FLOAT_EQ (other.parameters.getRawParameterValue (ParameterIds::gain)->load(), -6.5f);
    EXPECT_FLOAT_EQ (other.parameters.getRawParameterValue (ParameterIds::testSignalStereoMode)->load(), 3.0f);
    EXPECT_EQ (static_cast<int> (other.getDisplayState().getProperty (StateIds::channelMode)), 2);
    EXPECT_FALSE (other.isSecondaryVisible());
    // Counts applied restores, not changes: the identical second restore below makes it 2.
    EXPECT_EQ (other.stateGeneration.load(), 1);
    EXPECT_EQ (changes.count, 1);

    other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    pumpMessages();
    EXPECT_EQ (other.stateGeneration.load(), 2);
    EXPECT_EQ (changes.count, 2);

    // changes is destroyed before other, so it must leave other's listener list first.
    other.removeChangeListener (&changes);
}

// The test frequency's range is skewed: a frequency a host saved comes back exactly, also
// through a chain of saves and restores, as a project saved and reopened again and again.
TEST_F (QuarvaneAudioProcessorTest, SkewedFrequencyComesBackExactlyThroughSavesAndRestores)
{
    for (const float frequency : { 20.3f, 999.1f, 1000.0f, 1234.567f, 15000.7f, 19999.9f })
    {
        SCOPED_TRACE (frequency);
        setParameter (ParameterIds::testSignalFreq, frequency);
        // The value actually held after passing through 0..1, which can differ slightly from the
        // one asked for.
        const auto applied = getParameter (ParameterIds::testSignalFreq);
        EXPECT_NEAR (applied, frequency, frequency * 1.0e-5f);

        for (int round = 0; round < 4; ++round)
        {
            QuarvaneAudioProcessor reopened;
            const auto saved = saveState();
            reopened.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            // Exact equality: each round must give back the same float, not one that drifts.
            EXPECT_EQ (reopened.parameters.getRawParameterValue (ParameterIds::testSignalFreq)->load(), applied) << "round " << round;
            // Restoring the same data into the fixture's processor means the next round saves what
            // was restored, as a reopened project would.
            restoreState (saved);
        }
    }
}

TEST_F (QuarvaneAudioProcessorTest, BadStatesChangeNothing)
{
    const juce::String goodParameters = "<Parameters><PARAM id=\"gain\" value=\"-12\"/></Parameters>";
    const juce::String goodDisplay = "<Display channelMode=\"3\"/>";
    // A number whose exponent has 60 digits, with more text after it.
    const auto longExponent = "-" + juce::String::repeatedString ("8", 30) + "E" + juce::String::repeatedString ("8", 60) + "7.5";

    auto longerThanData = stateFromXml ("<PluginState version=\"1\">" + goodParameters + "</PluginState>");
    // Cutting 10 bytes off the end leaves a stored length larger than the data that follows it.
    longerThanData.removeSection (longerThanData.getSize() - 10, 10);

    struct Case { const char* what; juce::MemoryBlock data; };
    // Each case must be refused whole: nothing applied, no generation counted and no change
    // message.
    const Case cases[] = {
        { "empty",                 juce::MemoryBlock() },
        { "too short",             rawBlock ({ 0x56, 0x43, 0x32, 0x21, 0x10, 0, 0, 0 }) },
        { "wrong magic",           rawBlock ({ 0x56, 0x43, 0x32, 0x22, 0x20, 0, 0, 0 }, "<PluginState version=\"1\"/>") },
        { "stored length zero",    rawBlock ({ 0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0 }, "<PluginState version=\"1\"/>") },
        { "truncated text",        longerThanData },
        { "not XML",               rawBlock ({ 0x56, 0x43, 0x32, 0x21, 12, 0, 0, 0 }, "not xml at all") },
        { "wrong root",            stateFromXml ("<Preset version=\"1\">" + goodParameters + goodDisplay + "</Preset>") },
        { "version 2",             stateFromXml ("<PluginState version=\"2\">" + goodParameters + goodDisplay + "</PluginState>") },
        { "no version",            stateFromXml ("<PluginState>" + goodParameters + goodDisplay + "</PluginState>") },
        { "no Parameters child",   stateFromXml ("<PluginState version=\"1\">" + goodDisplay + "</PluginState>") },
        { "value not a number",    stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"loud\"/></Parameters>" + goodDisplay + "</PluginState>") },
        { "value not finite",      stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"nan\"/></Parameters>" + goodDisplay + "</PluginState>") },
        { "malformed UTF-8",       rawBlock ({ 0x56, 0x43, 0x32, 0x21, 30, 0, 0, 0, '<', 'P', 'l', 'u', 'g', 'i', 'n', 'S', 't', 'a', 't', 'e', '>', '<',
                                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc3 }) },
        { "value beyond a float",  stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"1e39\"/></Parameters>" + goodDisplay + "</PluginState>") },
        { "comment among children", stateFromText ("<PluginState version=\"1\"><Parameters><!-- x -->text</Parameters></PluginState>") },
        { "instruction among children", stateFromText ("<PluginState version=\"1\"><Parameters><?x y?>text</Parameters></PluginState>") },
        { "text between elements", stateFromText ("<PluginState version=\"1\"><Parameters>words</Parameters></PluginState>") },
        { "entity in text",        stateFromText ("<PluginState version=\"1\"><Parameters>&#X4c2;</Parameters></PluginState>") },
        { "unknown entity",        stateFromText ("<PluginState version=\"1\"><Parameters/><Display presetName=\"a&b;\"/></PluginState>") },
        { "unclosed tag",          stateFromText ("<PluginState version=\"1\"><Parameters/><Display presetName=\"x") },
        { "value with junk",       stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-3dB\"/></Parameters>" + goodDisplay + "</PluginState>") },
        { "long exponent",         stateFromText ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"" + longExponent + "\"/></Parameters>" + goodDisplay + "</PluginState>") },
        { "lowest int as version", stateFromText ("<PluginState version=\"-2147483648\">" + goodParameters + goodDisplay + "</PluginState>") },
        { "nested 100,000 deep",   stateFromText ("<PluginState version=\"1\">" + goodParameters + "<Display>" + juce::String::repeatedString ("<e>", 100000)
                                                  + juce::String::repeatedString ("</e>", 100000) + "</Display></PluginState>") },
        { "name starting with a digit", stateFromText ("<PluginState version=\"1\">" + goodParameters + "<1R a=\"1\"/></PluginState>") },
        { "attribute with three '='", stateFromText ("<PluginState version=\"1\">" + goodParameters + "<Display channelMode===\"3\"/></PluginState>") },
        { "closing tag of another", stateFromText ("<PluginState version=\"1\">" + goodParameters + "<INNER></ame=></PluginState>") },
    };

    CountingChangeListener changes;
    processor.addChangeListener (&changes);
    // Non-default gain and channel mode, so a partly applied state would show as a change from 3
    // dB or mode 1.
    setParameter (ParameterIds::gain, 3.0f);
    processor.setChannelMode (1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.setStateInformation (c.data.getData(), static_cast<int> (c.data.getSize()));
        pumpMessages();

        EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), 3.0f);
        EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::channelMode)), 1);
        // Still 0 after every case, since no restore here is applied.
        EXPECT_EQ (processor.stateGeneration.load(), 0);
        EXPECT_EQ (changes.count, 0);
    }

    // The listener is local and the fixture's processor outlives it, so it is removed first.
    processor.removeChangeListener (&changes);
}

// JUCE's containers take time in proportion to what they already hold for each attribute, name
// or reference added: a state at each bound is read, one past it is refused whole.
TEST_F (QuarvaneAudioProcessorTest, StatesAtEachBoundAreReadAndPastItRefused)
{
    // Eight names of its own: PluginState, version, Parameters, PARAM, id, value, Display, channelMode;
    // four elements: PluginState, Parameters, PARAM, Display.
    const auto state = [] (const juce::String& onGain, const juce::String& inDisplay, const juce::String& onDisplay = {},
                           int padding = 0)
    {
        // Extra attributes go on PARAM, which already has id and value. Elements and display
        // attributes go into Display, and spaces go before the closing tag.
        return stateFromText ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-12\"" + onGain
                              + "/></Parameters><Display channelMode=\"3\"" + onDisplay + ">" + inDisplay + "</Display>"
                              + juce::String::repeatedString (" ", padding) + "</PluginState>");
    };
    // Spaces that grow the whole block, header included, to exactly the given size. For example,
    // if the unpadded block is N bytes, bytes − N spaces make it exactly bytes long.
    const auto paddingToFill = [&] (int bytes) { return bytes - static_cast<int> (state ({}, {}).getSize()); };

    const struct { const char* what; juce::MemoryBlock data; bool read; } cases[] {
        { "attributes at the bound",  state (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 2), {}), true },
        { "one attribute past it",    state (BoundedTexts::attributes (XmlMarkupGate::maxAttributes - 1), {}), false },
        { "references at the bound",  state ({}, {}, " presetName=\"" + BoundedTexts::references (XmlMarkupGate::maxReferences) + "\""), true },
        { "one reference past it",    state ({}, {}, " presetName=\"" + BoundedTexts::references (XmlMarkupGate::maxReferences + 1) + "\""), false },
        { "names at the bound",       state ({}, BoundedTexts::elements (XmlMarkupGate::maxNames - 8)), true },
        { "one name past it",         state ({}, BoundedTexts::elements (XmlMarkupGate::maxNames - 7)), false },
        { "elements at the bound",    state ({}, BoundedTexts::sameElements (XmlMarkupGate::maxElements - 4)), true },
        { "one element past it",      state ({}, BoundedTexts::sameElements (XmlMarkupGate::maxElements - 3)), false },
        { "size at the bound",        state ({}, {}, {}, paddingToFill (HostStateValidation::maxStateBytes)), true },
        { "one byte past it",         state ({}, {}, {}, paddingToFill (HostStateValidation::maxStateBytes + 1)), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset before each case, so a refused state shows as gain 3 and mode 1 left as they were.
        setParameter (ParameterIds::gain, 3.0f);
        processor.setChannelMode (1);

        restoreState (c.data);

        EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), c.read ? -12.0f : 3.0f);
        EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::channelMode)), c.read ? 3 : 1);
    }
}

TEST_F (QuarvaneAudioProcessorTest, AnyTextInTheDisplayStateSurvivesTheRoundTrip)
{
    // Markup characters, both quote kinds, newline, tab, a control character, and two- and
    // three-byte UTF-8 sequences; all must come back unchanged.
    const juce::String awkward = juce::CharPointer_UTF8 ("A & B <\"quoted\"> 'single'\n\ttab \x01 caf\xc3\xa9 \xe2\x96\xbe");
    // The edit is made on a copy and handed over through setDisplayState.
    auto display = processor.getDisplayState().createCopy();
    display.setProperty (StateIds::presetName, awkward, nullptr);
    processor.setDisplayState (display);

    QuarvaneAudioProcessor other;
    const auto saved = saveState();
    other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    EXPECT_EQ (other.stateGeneration.load(), 1);
    EXPECT_EQ (other.getDisplayState().getProperty (StateIds::presetName).toString(), awkward);
}

TEST_F (QuarvaneAudioProcessorTest, NumbersInAnyNotationAreAccepted)
{
    // Leading and trailing spaces and exponent notation are accepted: " -1.5e1 " reads as -15.
    restoreState (stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\" -1.5e1 \"/></Parameters></PluginState>"));
    EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), -15.0f);
    EXPECT_EQ (processor.stateGeneration.load(), 1);
}

// Number text in the display state is kept as text, and read without JUCE's conversions, which
// overflow on a long exponent and on the text of the lowest int (the sanitizer build reports it).
TEST_F (QuarvaneAudioProcessorTest, NumberTextInTheDisplayIsKeptAsItStandsAndReadSafely)
{
    const auto longExponent = "-" + juce::String::repeatedString ("7", 30) + "E" + juce::String::repeatedString ("8", 60);
    restoreState (stateFromText ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-6\"/></Parameters>"
                                 "<Display curveDecay=\"" + longExponent + "\" primaryVisible=\"-2147483648\" secondaryVisible=\"0\"/></PluginState>"));
    EXPECT_EQ (processor.stateGeneration.load(), 1);
    // The long exponent is kept as text, exactly as written.
    EXPECT_EQ (processor.getDisplayState().getProperty (StateIds::curveDecay).toString(), longExponent);
    // The lowest int reads as visible and "0" as hidden, so the text is read as a number without
    // overflowing.
    EXPECT_TRUE (processor.isPrimaryVisible());
    EXPECT_FALSE (processor.isSecondaryVisible());
}

TEST_F (QuarvaneAudioProcessorTest, StateWithoutDisplayKeepsTheCurrentDisplay)
{
    processor.setChannelMode (3);
    // A state with no Display child applies its parameters and leaves the display as it was.
    restoreState (stateFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-20\"/></Parameters></PluginState>"));

    EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), -20.0f);
    EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::channelMode)), 3);
}

TEST_F (QuarvaneAudioProcessorTest, LegacyDisplayChildIsTakenAndKeptUnderItsOwnName)
{
    restoreState (stateFromXml ("<PluginState version=\"1\"><Parameters/><DisplaySettings viewMode=\"2\" custom=\"x\"/></PluginState>"));

    // The legacy child is taken as the display but keeps its own type, with unknown properties
    // such as custom.
    EXPECT_EQ (processor.getDisplayState().getType(), StateIds::legacyDisplay);
    EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::viewMode)), 2);
    EXPECT_EQ (processor.getDisplayState().getProperty ("custom").toString(), "x");

    const auto saved = juce::AudioProcessor::getXmlFromBinary (saveState().getData(), static_cast<int> (saveState().getSize()));
    ASSERT_NE (saved, nullptr);
    // Saved back under the legacy name, so the host gets back what it gave.
    EXPECT_NE (saved->getChildByName ("DisplaySettings"), nullptr);

    // A later state with a current "Display" child is still found.
    restoreState (stateFromXml ("<PluginState version=\"1\"><Parameters/><Display viewMode=\"1\"/></PluginState>"));
    EXPECT_EQ (processor.getDisplayState().getType(), StateIds::display);
    EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::viewMode)), 1);

    // Where both are present, "Display" wins.
    restoreState (stateFromXml ("<PluginState version=\"1\"><Parameters/><DisplaySettings viewMode=\"0\"/><Display viewMode=\"2\"/></PluginState>"));
    EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::viewMode)), 2);
}

TEST_F (QuarvaneAudioProcessorTest, RestoredStateNeverPlaysTheTestSignalAndTellsTheHost)
{
    prepare();
    // The saved state is taken with the test signal playing.
    enableTestSignal (0, 0);
    const auto saved = saveState();

    // Whether the test signal is on or off when the state comes back, the switch never shows
    // "on" while the state is applied, and the host hears that it is off.
    for (const bool onBeforeRestore : { false, true })
    {
        SCOPED_TRACE (onBeforeRestore ? "on before" : "off before");
        setParameter (ParameterIds::testSignalEnable, onBeforeRestore ? 1.0f : 0.0f);

        // Records every value the switch takes during the restore; a brief "on" would show up as
        // 1.
        struct SwitchWatcher final : juce::AudioProcessorParameter::Listener
        {
            void parameterValueChanged (int, float value) override { values.push_back (value); }
            void parameterGestureChanged (int, bool) override {}
            std::vector<float> values;
        } watcher;

        ParameterChangeCounter host;
        auto* testSignalSwitch = processor.parameters.getParameter (ParameterIds::testSignalEnable);
        testSignalSwitch->addListener (&watcher);
        processor.addListener (&host);

        restoreState (saved);

        processor.removeListener (&host);
        testSignalSwitch->removeListener (&watcher);

        EXPECT_EQ (getParameter (ParameterIds::testSignalEnable), 0.0f);
        ASSERT_FALSE (watcher.values.empty());
        for (const auto value : watcher.values)
            EXPECT_EQ (value, 0.0f);
        // The host's last notification is for the switch, with the value 0.
        EXPECT_EQ (host.lastIndex, testSignalSwitch->getParameterIndex());
        EXPECT_EQ (host.lastValue, 0.0f);
    }

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    // After the restores, a prepared processor fed silence gives silence, so no test signal plays.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST_F (QuarvaneAudioProcessorTest, DisableTestSignalOnlyActsWhenItIsOn)
{
    ParameterChangeCounter host;
    processor.addListener (&host);

    processor.disableTestSignal();
    EXPECT_EQ (host.count, 0);

    setParameter (ParameterIds::testSignalEnable, 1.0f);
    // setParameter itself notifies the host, so the count is taken after it.
    const int before = host.count;
    processor.disableTestSignal();
    EXPECT_EQ (host.count, before + 1);
    EXPECT_EQ (host.lastValue, 0.0f);

    processor.removeListener (&host);
}

//==============================================================================
TEST_F (QuarvaneAudioProcessorTest, StateSavedOnTheMessageThreadHoldsTheLiveDisplay)
{
    // Whoever holds the tree can change it directly; the next save must carry the change.
    auto display = processor.getDisplayState();
    // The tree returned shares its data with the processor's, so this edit reaches the processor
    // without setDisplayState.
    display.setProperty (StateIds::viewMode, 2, nullptr);

    const auto saved = saveState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("Display"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Display")->getIntAttribute ("viewMode"), 2);
}

// A state of another version keeps content this version does not use, too long to write back
// within a host state's bound: the first save leaves it out and the processor lets it go, so no
// later save pays for it, whichever thread the host saves on. Every value the program reads stays.
TEST_F (QuarvaneAudioProcessorTest, ContentThatCannotBeWrittenBackIsDroppedAtTheFirstSave)
{
    const auto savedTree = [] (const juce::MemoryBlock& saved)
    {
        // Read through the same validation as a restore; an empty tree means the bytes were
        // refused.
        const auto xml = HostStateValidation::readStateXml (saved.getData(), static_cast<int> (saved.getSize()));
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    };

    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE (onAnotherThread ? "saved on another thread" : "saved on the message thread");
        restoreState (foreignHostState (800 * 1024));

        juce::MemoryBlock first;
        if (onAnotherThread)
            std::thread ([&] { processor.getStateInformation (first); }).join();
        else
            first = saveState();

        const auto parameterState = processor.parameters.copyState();
        const auto& display = processor.getDisplayState();
        // After the first save, the foreign content is gone from the live parameter and display
        // state.
        EXPECT_FALSE (parameterState.getChildWithName ("Automation").isValid());
        EXPECT_FALSE (display.hasProperty ("notes"));
        EXPECT_FALSE (display.getChildWithName ("Layout").isValid());

        const auto second = savedTree (saveState());
        ASSERT_TRUE (second.isValid());
        // Holds nothing beyond what the program reads, and equals the first save.
        EXPECT_TRUE (second.isEquivalentTo (KnownStateContent::of (second))) << "written in the form of what the program reads";
        EXPECT_TRUE (second.isEquivalentTo (savedTree (first)));

        // Values the program reads survive: parameters, display properties and preset name, both
        // live and in the second save.
        EXPECT_FLOAT_EQ (getParameter (ParameterIds::gain), -6.0f);
        EXPECT_FLOAT_EQ (getParameter (ParameterIds::dryWet), 75.0f);
        EXPECT_EQ (static_cast<int> (display[StateIds::channelMode]), 2);
        EXPECT_EQ (static_cast<int> (display[StateIds::viewMode]), 1);
        EXPECT_EQ (display[StateIds::presetName].toString(), "Foreign mix");
        EXPECT_FLOAT_EQ (second.getChildWithName (StateIds::parameters).getChildWithProperty ("id", "gain")["value"], -6.0f);
        EXPECT_EQ (second.getChildWithName (StateIds::display)[StateIds::presetName].toString(), "Foreign mix");
    }
}

TEST_F (QuarvaneAudioProcessorTest, ChannelDisplayState)
{
    EXPECT_TRUE (processor.isPrimaryVisible());
    EXPECT_TRUE (processor.isSecondaryVisible());

    // Pairs of mode asked for and mode stored: values outside 0 to 3, here 7 and -1, are stored as
    // 0.
    const std::pair<int, int> modes[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 7, 0 }, { -1, 0 } };
    for (const auto& [mode, stored] : modes)
    {
        processor.setChannelMode (mode);
        EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::channelMode)), stored) << mode;
    }

    // The two visibility flags are independent: hiding the primary leaves the secondary shown.
    processor.setPrimaryVisible (false);
    EXPECT_FALSE (processor.isPrimaryVisible());
    EXPECT_TRUE (processor.isSecondaryVisible());
}

// Hosts may ask for the state from a thread of their own while the editor changes the display.
using QuarvaneAudioProcessorConcurrency = ProcessorFixture;

TEST_F (QuarvaneAudioProcessorConcurrency, StateRequestedOffTheMessageThreadReadsASnapshot)
{
    // Set before the thread starts, so every snapshot must carry mode 2, whatever the toggling
    // below does.
    processor.setChannelMode (2);
    juce::MemoryBlock fromOtherThread;

    std::thread host ([&] { processor.getStateInformation (fromOtherThread); });
    // Display changes while the host thread saves; the saved bytes must still parse, with a whole
    // Display child.
    for (int i = 0; i < 200; ++i)
        processor.setPrimaryVisible ((i & 1) == 0);
    host.join();

    const auto xml = juce::AudioProcessor::getXmlFromBinary (fromOtherThread.getData(), static_cast<int> (fromOtherThread.getSize()));
    ASSERT_NE (xml, nullptr);
    const auto display = xml->getChildByName ("Display");
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getIntAttribute ("channelMode"), 2);
}

// A host may restore a state on a thread of its own while the person loads presets on the
// message thread, and two restores may meet: nothing races (the thread build checks), and what
// is left is whole, the one state's values or the other's.
TEST (ProcessorRestoreConcurrency, RestoresOnTwoThreadsBesidePresetLoadsOnTheMessageThread)
{
    const TemporaryUserHome home; // before the preset manager, which finds its folder through HOME
    QuarvaneAudioProcessor processor;
    PresetManager presets { processor.parameters };

    // Goes through the parameter with notification, as a person's change would, so the preset and
    // the state both record it.
    const auto setGain = [&processor] (float gainDb)
    {
        auto* gain = processor.parameters.getParameter (ParameterIds::gain);
        gain->setValueNotifyingHost (gain->convertTo0to1 (gainDb));
    };

    setGain (-6.0f);
    // The preset holds -6 dB; the state captured below holds -12 dB.
    ASSERT_TRUE (presets.savePreset ("Between restores"));
    const auto preset = presets.findPreset ("Between restores");
    ASSERT_TRUE (preset.has_value());

    setGain (-12.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // Counts the restoring threads still running; the message thread keeps loading the preset
    // until both have finished.
    std::atomic<int> restoring { 2 };
    const auto restoreMany = [&processor, &state, &restoring]
    {
        for (int i = 0; i < 400; ++i)
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        --restoring;
    };

    std::thread first (restoreMany), second (restoreMany);

    while (restoring > 0)
        presets.loadPreset (*preset);

    first.join();
    second.join();

    const auto gain = processor.parameters.getRawParameterValue (ParameterIds::gain)->load();
    // Whatever order the restores and loads ran in, the gain is whole: one of the two saved
    // values.
    EXPECT_TRUE (juce::approximatelyEqual (gain, -6.0f) || juce::approximatelyEqual (gain, -12.0f)) << gain;
}
