#include "HostInput.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The listening chain at its defaults (0 dB, fully wet, both outputs on) hands the input
    // through unchanged but for rounding.
    constexpr float passThroughTolerance = 1.0e-5f;


    /** Feeds the stream from the given position in blocks of the given size; returns the worst
        distance of the output from the input. */
    float processStream (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                         juce::int64 start, juce::int64 length)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float worst = 0.0f;

        for (auto position = start; position < start + length; position += blockSize)
        {
            HostInput::fill (buffer, position, sampleRate);
            plugin.processBlock (buffer, midi);
            worst = juce::jmax (worst, HostInput::maxDifference (buffer, position, sampleRate));
        }

        return worst;
    }
}

class HostedPluginProcessing : public testing::TestWithParam<std::tuple<double, int>>
{
protected:
    PluginHost host;
};

TEST_P (HostedPluginProcessing, HandsTheInputThroughAtTheDefaults)
{
    const auto [sampleRate, blockSize] = GetParam();
    auto plugin = host.createInstance (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (sampleRate, blockSize);

    const auto length = (juce::int64) juce::jmax (16, 4096 / blockSize) * blockSize;
    EXPECT_LT (processStream (*plugin, sampleRate, blockSize, 0, length), passThroughTolerance);
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (
    RatesAndBlocks, HostedPluginProcessing,
    testing::Combine (testing::Values (44100.0, 48000.0, 96000.0), testing::Values (1, 64, 512, 4096)),
    [] (const testing::TestParamInfo<std::tuple<double, int>>& testInfo)
    {
        return std::to_string ((int) std::get<0> (testInfo.param)) + "Hz_" + std::to_string (std::get<1> (testInfo.param));
    });

// VST3 never lets a host send more than the prepared maximum: a host that wants larger blocks
// prepares again first. (JUCE 7.0.5's VST3 wrapper copies every block into a buffer of the
// prepared size, so a larger block would never reach the processor intact.)
TEST (HostedPluginBlockSize, ChangesWithoutAReleaseInBetween)
{
    constexpr double sampleRate = 48000.0;
    PluginHost host;
    auto plugin = host.createInstance (sampleRate, 512);
    ASSERT_NE (plugin, nullptr);

    juce::int64 position = 0;

    for (const int blockSize : { 512, 4096, 64, 8192 })
    {
        plugin->prepareToPlay (sampleRate, blockSize);
        EXPECT_LT (processStream (*plugin, sampleRate, blockSize, position, 4 * blockSize), passThroughTolerance)
            << "blocks of " << blockSize;
        position += 4 * blockSize;
    }

    plugin->releaseResources();
}

TEST (HostedPluginSidechain, OnceEnabledStaysOutOfTheOutput)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    PluginHost host;
    auto plugin = host.createInstance (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);

    ASSERT_TRUE (plugin->enableAllBuses());
    ASSERT_EQ (plugin->getTotalNumInputChannels(), 4);
    plugin->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < 16 * blockSize; position += blockSize)
    {
        HostInput::fill (buffer, position, sampleRate);
        buffer.copyFrom (2, 0, buffer, 1, 0, blockSize);
        buffer.copyFrom (3, 0, buffer, 0, 0, blockSize);
        buffer.applyGain (2, 0, blockSize, -1.5f);
        buffer.applyGain (3, 0, blockSize, 1.5f);

        plugin->processBlock (buffer, midi);
        ASSERT_LT (HostInput::maxDifference (buffer, position, sampleRate), passThroughTolerance) << "at " << position;
    }

    plugin->releaseResources();
}

TEST (HostedPluginTestSignal, ReplacesTheInputOnceTheHostSwitchesItOn)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    constexpr int oneSecond = 48000;

    PluginHost host;
    auto plugin = host.createInstance (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);

    EXPECT_LT (processStream (*plugin, sampleRate, blockSize, 0, oneSecond), passThroughTolerance);

    plugin->getParameters()[PluginHost::testSignalParameter]->setValue (1.0f);

    juce::AudioBuffer<float> output (2, oneSecond);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int offset = 0; offset < oneSecond; offset += blockSize)
    {
        HostInput::fill (block, oneSecond + offset, sampleRate);
        plugin->processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, offset, block, channel, 0, blockSize);
    }

    // A 1 kHz sine at -18 dBFS on both channels alike, in place of the input from the first block.
    const auto expectedPeak = std::pow (10.0, -18.0 / 20.0);
    int upwardCrossings = 0;

    for (int i = 0; i < oneSecond; ++i)
    {
        ASSERT_NEAR (output.getSample (0, i), output.getSample (1, i), 1.0e-6f) << "at sample " << i;
        ASSERT_LE (std::abs (output.getSample (0, i)), expectedPeak * 1.001) << "at sample " << i;

        if (i > 0 && output.getSample (0, i - 1) < 0.0f && output.getSample (0, i) >= 0.0f)
            ++upwardCrossings;
    }

    EXPECT_NEAR (output.getMagnitude (0, 0, oneSecond), expectedPeak, expectedPeak * 1.0e-3);
    EXPECT_NEAR (upwardCrossings, 1000, 1);

    // Switched off, the input comes through again.
    plugin->getParameters()[PluginHost::testSignalParameter]->setValue (0.0f);
    EXPECT_LT (processStream (*plugin, sampleRate, blockSize, 2 * oneSecond, oneSecond), passThroughTolerance);

    plugin->releaseResources();
}
