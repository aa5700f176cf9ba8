/*
 * Saves the plug-in's state through a host and restores it, checking that parameters come back
 * with the test-signal switch off and that damaged or altered state bytes are refused. apply sets
 * parameters by typing text through getValueForText, valuesOf reads the first twelve back, and the
 * fixture supplies a fresh host and instance per test. Each parameterised case builds its bytes
 * from a freshly saved state, mostly by pulling out the component chunk with HostStateChunk,
 * editing it or its XML, and wrapping it again. A refused restore must leave the values set just
 * before it.
 */
#include "HostInput.h"
#include "HostStateChunk.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Only the first twelve parameters are set and compared; the fixture allows the instance to
    // list more.
    constexpr int numProcessorParameters = 12;

    // Two sets of settings, as typed into the host, that differ in every parameter but the
    // test signal's switch, which a restored state never turns on.
    const std::vector<const char*> someSettings  { "-12", "40", "On",  "Off", "Off", "2.5", "On",  "Pink Noise", "250",  "-30", "Quadrature", "20" };
    // Entry i here and in someSettings is typed into parameter i. someSettings turns the test
    // signal on, so tests that restore it expect zero in that slot.
    const std::vector<const char*> otherSettings { "3",   "75", "Off", "On",  "On",  "7",   "Off", "Sweep",      "5000", "-6",  "L Only",     "45" };

    // Each text goes through the parameter's own getValueForText, so settings are in display units
    // such as dB or step names. settings must not be longer than the parameter list.
    void apply (juce::AudioPluginInstance& plugin, const std::vector<const char*>& settings)
    {
        const auto& parameters = plugin.getParameters();

        for (size_t i = 0; i < settings.size(); ++i)
            parameters[(int) i]->setValue (parameters[(int) i]->getValueForText (settings[i]));
    }

    /** The processor's parameters as the host reads them back. */
    std::vector<float> valuesOf (const juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;

        // Reads normalised 0..1 values, the form expectValues compares with a 1e-5 slack.
        for (int i = 0; i < numProcessorParameters; ++i)
            values.push_back (plugin.getParameters()[i]->getValue());

        return values;
    }

    void expectValues (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // A fatal failure here returns only from this helper, not the calling test, so the element
        // loop is skipped but the test goes on.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << "parameter " << i;
    }

    // setStateInformation reports nothing back, so whether a state was taken shows only in the
    // values read afterwards.
    void restoreState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
    {
        plugin.setStateInformation (state.getData(), (int) state.getSize());
    }
}

class HostedPluginState : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr);
        // At least twelve, so apply and valuesOf can index the first twelve.
        ASSERT_GE (plugin->getParameters().size(), numProcessorParameters);
    }

    PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin = host.createInstance();
};

TEST_F (HostedPluginState, ComesBackThroughTheHostWithTheTestSignalOff)
{
    apply (*plugin, someSettings);
    auto expected = valuesOf (*plugin);
    // The state is saved with the test signal on, yet it must come back off.
    expected[PluginHost::testSignalParameter] = 0.0f;

    const auto saved = PluginHost::saveState (*plugin);
    // Changing the settings first means a restore that did nothing would fail the comparison.
    apply (*plugin, otherSettings);
    restoreState (*plugin, saved);

    expectValues (valuesOf (*plugin), expected);
}

TEST_F (HostedPluginState, RestoredWhileTheTestSignalPlaysStopsIt)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    plugin->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // Switching the test signal on makes the next block replace the input, which the check below
    // confirms by a difference of more than 0.1.
    plugin->getParameters()[PluginHost::testSignalParameter]->setValue (1.0f);
    HostInput::fill (buffer, 0, sampleRate);
    plugin->processBlock (buffer, midi);
    ASSERT_GT (HostInput::maxDifference (buffer, 0, sampleRate), 0.1f) << "the test signal never started";

    // Restores the state saved while the signal plays; afterwards the switch must read 0.
    restoreState (*plugin, PluginHost::saveState (*plugin));
    EXPECT_EQ (plugin->getParameters()[PluginHost::testSignalParameter]->getValue(), 0.0f);

    // Position blockSize continues the input stream where the first block ended, so the comparison
    // lines up.
    HostInput::fill (buffer, blockSize, sampleRate);
    plugin->processBlock (buffer, midi);
    EXPECT_LT (HostInput::maxDifference (buffer, blockSize, sampleRate), 1.0e-5f);

    plugin->releaseResources();
}

//==============================================================================
namespace
{
    // The fixed seed gives the same bytes for the same size in every call and run, so each case
    // repeats exactly.
    juce::MemoryBlock randomBytes (size_t size)
    {
        juce::Random random (20260101);
        juce::MemoryBlock bytes (size);

        for (size_t i = 0; i < size; ++i)
            bytes[i] = (char) random.nextInt (256);

        return bytes;
    }

    /** The saved component chunk, changed by the given edit. */
    template <typename Edit>
    juce::MemoryBlock withChunk (const juce::MemoryBlock& saved, Edit&& edit)
    {
        // Takes the processor's chunk out of the host's state, lets the edit change it in place,
        // and wraps it as host state again.
        auto chunk = HostStateChunk::extract (saved);
        edit (chunk);
        return HostStateChunk::wrap (chunk);
    }

    /** The saved processor state as XML, changed by the given edit and written back without
        JUCE's private trailer. */
    template <typename Edit>
    juce::MemoryBlock withXml (const juce::MemoryBlock& saved, Edit&& edit)
    {
        return withChunk (saved, [&] (juce::MemoryBlock& chunk)
        {
            // Parses the chunk as JUCE's binary XML; the edit works on the element, then
            // copyXmlToBinary overwrites the chunk.
            auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
            jassert (xml != nullptr);
            edit (*xml);
            juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
        });
    }

    /** The saved processor state with markup put in before its closing tag, written as the
        text stands: as a damaged or hostile project might carry it.
    */
    juce::MemoryBlock withMarkupInside (const juce::MemoryBlock& saved, const juce::String& markup)
    {
        return withChunk (saved, [&] (juce::MemoryBlock& chunk)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
            jassert (xml != nullptr);
            // Writes the tree as one line without an XML header and splices the markup just before
            // the root's closing tag, so it sits inside the root.
            const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                  .replace ("</PluginState>", markup + "</PluginState>");
            // Counts the text's UTF-8 bytes without the terminator and stores that count
            // little-endian.
            const auto size = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8());

            // Rebuilds the chunk by hand: four magic bytes, the size, then the text with its
            // closing zero byte, which is why one byte more than the size is appended.
            chunk.reset();
            chunk.append ("VC2!", 4);
            chunk.append (&size, sizeof (size));
            chunk.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        });
    }

    struct StateCase
    {
        const char* name;
        // Builds the bytes to restore from a state freshly saved with someSettings.
        juce::MemoryBlock (*make) (const juce::MemoryBlock& saved);
        // True when the restore must bring back the saved values, false when it must leave the
        // current ones.
        bool accepted;
    };

    // Lets GoogleTest show a case by its name in messages rather than as raw bytes.
    void PrintTo (const StateCase& stateCase, std::ostream* stream)
    {
        *stream << stateCase.name;
    }

    using Chunk = juce::MemoryBlock;
    using Xml = juce::XmlElement;

    // GarbageAfterMagic keeps the first eight bytes (magic and size) and randomises the rest.
    // HeaderOnly keeps just those eight, so the size claims text that is not there.
    const StateCase stateCases[] {
        // The two sound forms show that the damaged ones below would have been taken if whole.
        { "SavedChunk",      [] (const Chunk& saved) { return withChunk (saved, [] (Chunk&) {}); }, true },
        { "RewrittenXml",    [] (const Chunk& saved) { return withXml (saved, [] (Xml&) {}); }, true },

        { "GarbageForHost",  [] (const Chunk&) { return randomBytes (1000); }, false },
        { "GarbageChunk",    [] (const Chunk&) { return HostStateChunk::wrap (randomBytes (1000)); }, false },
        { "GarbageAfterMagic", [] (const Chunk& saved) { return withChunk (saved, [] (Chunk& chunk)
                                  { chunk.copyFrom (randomBytes (chunk.getSize() - 8).getData(), 8, chunk.getSize() - 8); }); }, false },
        { "TruncatedChunk",  [] (const Chunk& saved) { return withChunk (saved, [] (Chunk& chunk) { chunk.setSize (chunk.getSize() / 2); }); }, false },
        { "HeaderOnly",      [] (const Chunk& saved) { return withChunk (saved, [] (Chunk& chunk) { chunk.setSize (8); }); }, false },
        { "EmptyChunk",      [] (const Chunk&) { return HostStateChunk::wrap ({}); }, false },
        { "WrongMagic",      [] (const Chunk& saved) { return withChunk (saved, [] (Chunk& chunk) { chunk[0] = 'X'; }); }, false },
        { "OtherRootType",   [] (const Chunk& saved) { return withXml (saved, [] (Xml& xml) { xml.setTagName ("Other"); }); }, false },
        { "VersionTwo",      [] (const Chunk& saved) { return withXml (saved, [] (Xml& xml) { xml.setAttribute ("version", 2); }); }, false },
        { "NoVersion",       [] (const Chunk& saved) { return withXml (saved, [] (Xml& xml) { xml.removeAttribute ("version"); }); }, false },
        { "NoParameters",    [] (const Chunk& saved) { return withXml (saved, [] (Xml& xml) { xml.deleteAllChildElementsWithTagName ("Parameters"); }); }, false },
        // JUCE's XML reader recurses once per element: this would overflow the host's stack.
        { "NestedDeeply",    [] (const Chunk& saved) { return withMarkupInside (saved, juce::String::repeatedString ("<e>", 100000)
                                                                                        + juce::String::repeatedString ("</e>", 100000)); }, false },
        { "NestedShallowly", [] (const Chunk& saved) { return withMarkupInside (saved, "<e><e/></e>"); }, true },
    };
}

// Adds the case parameter to the state fixture, so each case gets its own fresh instance.
class HostedPluginStateBytes : public HostedPluginState,
                               public testing::WithParamInterface<StateCase>
{
};

TEST_P (HostedPluginStateBytes, AreTakenOnlyWhenSound)
{
    apply (*plugin, someSettings);
    // Expected after an accepted restore: someSettings' values with the test signal off.
    auto saved = valuesOf (*plugin);
    saved[PluginHost::testSignalParameter] = 0.0f;
    const auto savedState = PluginHost::saveState (*plugin);

    apply (*plugin, otherSettings);
    // Expected after a refused restore: the values set just before it.
    const auto current = valuesOf (*plugin);

    restoreState (*plugin, GetParam().make (savedState));
    expectValues (valuesOf (*plugin), GetParam().accepted ? saved : current);
}

// Names each instantiation after its case's name.
INSTANTIATE_TEST_SUITE_P (
    States, HostedPluginStateBytes, testing::ValuesIn (stateCases),
    [] (const testing::TestParamInfo<StateCase>& testInfo) { return std::string (testInfo.param.name); });
