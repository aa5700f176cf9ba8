/*
 * Checks, through a host, that the plug-in's twelve parameters show the names, labels, defaults,
 * ranges, step texts and automation flags listed in expectedParameters, and that typed text maps
 * to the listed positions. Each test gets a fresh PluginHost and instance from the fixture. Its
 * SetUp stops the test unless the instance exists and lists exactly as many parameters as the
 * table, so parameter (i) can index by table position. The table's order is the parameters' order,
 * and indices 8 (Test Freq) and 2 (Bypass) are also checked on their own.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    /** A parameter as a host sees it through the VST3 interfaces. */
    struct HostParameter
    {
        // Compared against the name asked for with a 100-character limit.
        const char* name;
        const char* label;
        // The default's 0..1 position; for Gain, 0 dB in -60..12 sits at 60 / 72.
        double defaultNormalised;
        double minimum, maximum;                // values shown at the ends of a continuous range
        // Left empty for a continuous parameter, which is then checked through minimum and maximum
        // instead.
        std::vector<const char*> stepTexts;     // the texts of a stepped parameter, in order
        const char* sampleText;                 // a text a user types in...
        double sampleNormalised;                // ...and the position it means
        bool automatable;
    };

    // 1 kHz sits in the middle of the test frequency's range.
    const double frequencySkew = std::log (0.5) / std::log (980.0 / 19980.0);

    // Maps a 0..1 position to hertz on the skewed curve: 0 gives 20 and 1 gives 20000. At 0.5,
    // raising 0.5 to 1 / frequencySkew turns log (0.5) into log (980 / 19980), so the result is 20
    // + 19980 * (980 / 19980) = 1000.
    double frequencyAt (double normalised)
    {
        return 20.0 + 19980.0 * std::pow (normalised, 1.0 / frequencySkew);
    }

    // The two texts of each on/off switch, Off at position 0 and On at 1, so typing "On" gives
    // 1.0.
    const std::vector<const char*> offOn { "Off", "On" };

    // The processor's twelve, in order; its own "Bypass" is the host's bypass, so the wrapper
    // adds none.
    const std::vector<HostParameter> expectedParameters {
        { "Gain",             " dB",    60.0 / 72.0,    -60.0, 12.0,    {},     "-6",    54.0 / 72.0,  true },
        { "Dry/Wet",          "%",      1.0,            0.0,   100.0,   {},     "25",    0.25,         true },
        { "Bypass",           "",       0.0,            0.0,   1.0,     offOn,  "On",    1.0,          true },
        { "mid",              "",       1.0,            0.0,   1.0,     offOn,  "Off",   0.0,          true },
        { "Side",             "",       1.0,            0.0,   1.0,     offOn,  "Off",   0.0,          true },
        { "Transient Length", " ms",    0.9 / 9.9,      0.1,   10.0,    {},     "5",     4.9 / 9.9,    true },
        { "Test Signal",      "",       0.0,            0.0,   1.0,     offOn,  "On",    1.0,          false },
        { "Test Type",        "",       0.0,            0.0,   1.0,     { "Sine", "Sweep", "White Noise", "Pink Noise", "Silence" },
                                                                                "Pink Noise", 0.75,    false },
        { "Test Freq",        " Hz",    0.5,            20.0,  20000.0, {},     "1000",  0.5,          false },
        { "Test Level",       " dBFS",  42.0 / 60.0,    -60.0, 0.0,     {},     "-30",   0.5,          false },
        { "Stereo",           "",       0.0,            0.0,   1.0,     { "Mono", "Anti-Phase", "L Only", "R Only", "Decorrelated", "Quadrature" },
                                                                                "R Only", 0.6,         false },
        { "Sweep Rate",       " s/dec", 9.0 / 59.0,     1.0,   60.0,    {},     "30.5",  0.5,          false },
    };

    // Absolute slack for normalised positions and for numbers read back from text.
    constexpr double tolerance = 1.0e-5;
}

// Gives each test its own host and instance.
class HostedPluginParameters : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test dereferences a missing instance.
        ASSERT_NE (plugin, nullptr);
        // An exact count keeps parameter (i) inside the list for every table index.
        ASSERT_EQ (plugin->getParameters().size(), (int) expectedParameters.size());
    }

    // No bounds check: callers stay below the count SetUp asserted.
    const juce::AudioProcessorParameter& parameter (size_t index) const
    {
        return *plugin->getParameters()[(int) index];
    }

    // Declared before plugin so it is built first, since plugin's initialiser calls it, and
    // destroyed after the instance.
    PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin = host.createInstance();
};

TEST_F (HostedPluginParameters, ShowNamesLabelsAndAutomationAsDeclared)
{
    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        // Tags each failure in the loop with the parameter's index.
        SCOPED_TRACE (testing::Message() << "parameter " << i);
        const auto& expected = expectedParameters[i];
        const auto& actual = parameter (i);

        EXPECT_EQ (actual.getName (100), expected.name);
        EXPECT_EQ (actual.getLabel(), expected.label);
        EXPECT_EQ (actual.isAutomatable(), expected.automatable);
    }
}

TEST_F (HostedPluginParameters, StartAtTheirDefaults)
{
    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << i);
        const auto& expected = expectedParameters[i];
        const auto& actual = parameter (i);

        // Both the declared default and the value a fresh instance holds must match.
        EXPECT_NEAR (actual.getDefaultValue(), expected.defaultNormalised, tolerance);
        EXPECT_NEAR (actual.getValue(), expected.defaultNormalised, tolerance);
    }
}

TEST_F (HostedPluginParameters, ShowTheirRangesAndStepsAsText)
{
    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << i);
        const auto& expected = expectedParameters[i];
        const auto& actual = parameter (i);

        if (expected.stepTexts.empty())
        {
            // A continuous parameter's ends are read as numbers from its text at 0 and 1; Gain's
            // must read -60 and 12.
            EXPECT_FALSE (actual.isDiscrete());
            EXPECT_NEAR (actual.getText (0.0f, 100).getDoubleValue(), expected.minimum, tolerance);
            EXPECT_NEAR (actual.getText (1.0f, 100).getDoubleValue(), expected.maximum, tolerance);
        }
        else
        {
            const auto numSteps = (int) expected.stepTexts.size();
            EXPECT_TRUE (actual.isDiscrete());
            EXPECT_EQ (actual.getNumSteps(), numSteps);

            // Step k sits at k / (steps - 1): Test Type's five texts are at 0, 0.25, 0.5, 0.75 and
            // 1.
            for (int step = 0; step < numSteps; ++step)
                EXPECT_EQ (actual.getText ((float) step / (float) (numSteps - 1), 100), expected.stepTexts[(size_t) step]);
        }
    }
}

TEST_F (HostedPluginParameters, ReadTypedTextAsTheValueItNames)
{
    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << i);
        const auto& expected = expectedParameters[i];

        // Converts typed text to a position: "Pink Noise", the fourth of five Test Type steps, is
        // 3 / 4 = 0.75, and "-30" dBFS in -60..0 is 0.5.
        EXPECT_NEAR (parameter (i).getValueForText (expected.sampleText), expected.sampleNormalised, tolerance);
    }
}

TEST_F (HostedPluginParameters, SpreadTheTestFrequencyLogarithmically)
{
    // Index 8 is Test Freq in the table.
    const auto& frequency = parameter (8);

    // The host's text shows one decimal: within half of it of the logarithmic curve.
    for (const auto normalised : { 0.1, 0.25, 0.5, 0.75, 0.9 })
        EXPECT_NEAR (frequency.getText ((float) normalised, 100).getDoubleValue(), frequencyAt (normalised), 0.05)
            << "at " << normalised;
}

TEST_F (HostedPluginParameters, OfferTheProcessorsBypassAsTheHostsBypass)
{
    // Compares pointers: the host's bypass must be the listed Bypass at index 2, not an extra
    // parameter.
    EXPECT_EQ (plugin->getBypassParameter(), &parameter (2));
}
