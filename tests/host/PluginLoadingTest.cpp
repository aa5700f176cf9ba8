/*
 * Checks the built bundle as a host finds it: the library's place inside the bundle, what one scan
 * reports about the plug-in, and the id hosts store in projects. It then checks the buses of a
 * fresh instance and which channel layouts it accepts. Each fixture test builds its own host and
 * instance, so no test sees another's layout changes.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    /** What a JUCE host records as the plug-in's unique id: its hash of the VST3 class id of the
        component, which JUCE's wrapper builds from two fixed words and the manufacturer and
        plug-in codes. */
    juce::uint32 componentIdHash (const char* manufacturerCode, const char* pluginCode)
    {
        // Reads the first four characters as one big-endian word, so the first character lands in
        // the highest byte.
        const auto code = [] (const char* text) { return juce::ByteOrder::bigEndianInt (text); };
        juce::uint32 hash = 0;

        // Folds the four words in order: ((w0 * 31 + w1) * 31 + w2) * 31 + w3, wrapping modulo
        // 2^32 because hash is unsigned 32-bit; changing the order or either code changes the id.
        for (const auto word : { 0xABCDEF01u, 0x9182FAEBu, code (manufacturerCode), code (pluginCode) })
            hash = hash * 31 + word;

        return hash;
    }
}

TEST (HostedPluginBundle, HoldsTheLinuxLibraryWhereHostsLookForIt)
{
    const auto bundle = PluginHost::getBundle();

    EXPECT_EQ (bundle.getFileName(), "Quarvane.vst3");
    EXPECT_TRUE (bundle.isDirectory());
    // The library must sit in the architecture folder under Contents, named after the bundle.
    EXPECT_TRUE (bundle.getChildFile ("Contents/x86_64-linux/Quarvane.so").existsAsFile());
}

TEST (HostedPluginBundle, ScansAsOneEffectByPellucorde)
{
    const PluginHost host;
    // ASSERT rather than EXPECT, because getFirst below is dereferenced and would be null on an
    // empty scan.
    ASSERT_EQ (host.getTypes().size(), 1);

    const auto& type = *host.getTypes().getFirst();
    EXPECT_EQ (type.name, "Quarvane");
    EXPECT_EQ (type.descriptiveName, "Quarvane");
    EXPECT_EQ (type.manufacturerName, "Pellucorde");
    EXPECT_EQ (type.version, "1.2.2");
    EXPECT_EQ (type.pluginFormatName, "VST3");
    EXPECT_TRUE (type.category.contains ("Fx")) << type.category;
    EXPECT_FALSE (type.isInstrument);
    EXPECT_EQ (type.numInputChannels, 2);
    EXPECT_EQ (type.numOutputChannels, 2);

    // Hosts find the plug-in of a saved project by this id: it must never change.
    EXPECT_EQ ((juce::uint32) type.uniqueId, componentIdHash ("Plcd", "Qrvn"));
}

//==============================================================================
class HostedPluginBuses : public testing::Test
{
protected:
    // Declared before plugin, so the host and its scan exist when the initializer below runs.
    PluginHost host;
    // May be null when the bundle cannot be loaded; every test asserts on it before use.
    std::unique_ptr<juce::AudioPluginInstance> plugin = host.createInstance();
};

TEST_F (HostedPluginBuses, AreStereoInAndOutWithTheSidechainOff)
{
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Quarvane");

    // ASSERT so that the getBus pointers taken below for input indexes 0 and 1 and output index 0
    // exist.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);

    const auto* input = plugin->getBus (true, 0);
    const auto* sidechain = plugin->getBus (true, 1);
    const auto* output = plugin->getBus (false, 0);

    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (sidechain->getName(), "Sidechain");
    EXPECT_EQ (output->getName(), "Output");

    EXPECT_TRUE (input->isEnabled());
    EXPECT_FALSE (sidechain->isEnabled());
    EXPECT_TRUE (output->isEnabled());

    EXPECT_EQ (input->getCurrentLayout(), juce::AudioChannelSet::stereo());
    // The sidechain is disabled, so its current layout would be disabled too; the last enabled
    // layout shows the stereo it takes once switched on.
    EXPECT_EQ (sidechain->getLastEnabledLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (output->getCurrentLayout(), juce::AudioChannelSet::stereo());

    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input, sidechain, output;
    bool accepted;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo (const LayoutCase& layoutCase, std::ostream* stream)
{
    *stream << layoutCase.name;
}

// Inherits the buses fixture, so each parameter runs against a fresh instance with the default
// layout.
class HostedPluginLayouts : public HostedPluginBuses,
                            public testing::WithParamInterface<LayoutCase>
{
};

TEST_P (HostedPluginLayouts, AreAcceptedOnlyWhenTheMainBusesAreStereoAndTheSidechainIsOffOrStereo)
{
    ASSERT_NE (plugin, nullptr);

    const auto& layoutCase = GetParam();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { layoutCase.input, layoutCase.sidechain };
    layout.outputBuses = { layoutCase.output };

    // Kept to prove that a refused layout leaves the instance's buses as they were.
    const auto before = plugin->getBusesLayout();

    EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), layoutCase.accepted);
    EXPECT_EQ (plugin->setBusesLayout (layout), layoutCase.accepted);
    // An accepted layout must be applied exactly; a refused one must change nothing.
    EXPECT_TRUE (plugin->getBusesLayout() == (layoutCase.accepted ? layout : before));
}

// The name generator turns each case's name into the test's name, so names must stay unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Layouts, HostedPluginLayouts,
    testing::Values (
        LayoutCase { "SidechainOff",     juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), true },
        LayoutCase { "SidechainStereo",  juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(),   juce::AudioChannelSet::stereo(), true },
        LayoutCase { "SidechainMono",    juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(),     juce::AudioChannelSet::stereo(), false },
        LayoutCase { "MonoOutput",       juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(),   false },
        LayoutCase { "MonoInAndOut",     juce::AudioChannelSet::mono(),   juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(),   false },
        LayoutCase { "MonoInStereoOut",  juce::AudioChannelSet::mono(),   juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
        LayoutCase { "SurroundInAndOut", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::disabled(), juce::AudioChannelSet::create5point1(), false }),
    [] (const testing::TestParamInfo<LayoutCase>& testInfo) { return std::string (testInfo.param.name); });
