#include "HostEditorWindow.h"
#include "HostInput.h"
#include "HostStateChunk.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Run under Xvfb. A restored state sets what the plug-in outputs at once: the channel mode it
// carries plays whether or not the editor was ever opened, as a host's offline render of a
// reopened project, an undo or a recalled preset expects.
namespace
{
    constexpr double restoredModeRate = 48000.0;
    constexpr int restoredModeBlockSize = 512;
    constexpr int restoredModeBlocks = 24;

    /** A fresh instance's state with the primary output off and the given channel mode. */
    juce::MemoryBlock restoredModeState (PluginHost& host, int channelMode)
    {
        auto source = host.createInstance (restoredModeRate, restoredModeBlockSize);
        auto state = HostStateChunk::readPluginState (PluginHost::saveState (*source));

        for (auto* parameter : state->getChildByName ("Parameters")->getChildIterator())
            if (parameter->getStringAttribute ("id") == "outputPrimaryEnable")
                parameter->setAttribute ("value", 0.0);

        state->getChildByName ("Display")->setAttribute ("channelMode", channelMode);
        return HostStateChunk::wrapPluginState (*state);
    }

    /** What a new instance that the host prepared and restored outputs: the left channel's
        samples, then the right's.
    */
    std::vector<float> renderRestored (PluginHost& host, const juce::MemoryBlock& state, bool openEditorFirst)
    {
        auto plugin = host.createInstance (restoredModeRate, restoredModeBlockSize);
        plugin->prepareToPlay (restoredModeRate, restoredModeBlockSize);
        plugin->setStateInformation (state.getData(), (int) state.getSize());

        if (openEditorFirst)
            HostEditorWindow shown (*plugin);

        std::vector<float> left, right;
        juce::AudioBuffer<float> buffer (2, restoredModeBlockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < restoredModeBlocks; ++block)
        {
            HostInput::fill (buffer, (juce::int64) block * restoredModeBlockSize, restoredModeRate);
            plugin->processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + restoredModeBlockSize);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + restoredModeBlockSize);
        }

        plugin->releaseResources();
        left.insert (left.end(), right.begin(), right.end());
        return left;
    }

    float inputAt (size_t index)
    {
        const auto frames = (size_t) restoredModeBlocks * restoredModeBlockSize;
        return HostInput::sampleAt (index < frames ? 0 : 1, (juce::int64) (index % frames), restoredModeRate);
    }
}

TEST (HostedPluginRestoredMode, PlaysAtOnceAsAfterTheEditorShowedIt)
{
    constexpr auto noRule = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* mode;
        int channelMode;
        float leftGain, rightGain;   // the output as the input times these; NaN: no such rule
    };

    const Case cases[] = {
        // Left/Right with the left (primary) output off: the left channel is silent, the right passes.
        { "Left/Right", 1, 0.0f, 1.0f },
        // Tonal/Transient with the transient (primary) part off: both channels take one weight.
        { "Tonal/Transient", 2, noRule, noRule },
        // Mono sum with its one output off: silence.
        { "Mono sum", 3, 0.0f, 0.0f },
    };

    const auto frames = (size_t) restoredModeBlocks * restoredModeBlockSize;
    PluginHost host;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        const auto state = restoredModeState (host, c.channelMode);
        const auto neverOpened = renderRestored (host, state, false);
        const auto openedAndClosed = renderRestored (host, state, true);

        ASSERT_EQ (neverOpened.size(), 2 * frames);
        ASSERT_EQ (openedAndClosed.size(), 2 * frames);
        float worstDifference = 0.0f, worstFromRule = 0.0f, weightMismatch = 0.0f, level = 0.0f;

        for (size_t i = 0; i < frames; ++i)
        {
            const float left = neverOpened[i], right = neverOpened[i + frames];
            const float inLeft = inputAt (i), inRight = inputAt (i + frames);

            worstDifference = juce::jmax (worstDifference, std::abs (left - openedAndClosed[i]),
                                          std::abs (right - openedAndClosed[i + frames]));
            level = juce::jmax (level, std::abs (left), std::abs (right));

            if (! std::isnan (c.leftGain))
                worstFromRule = juce::jmax (worstFromRule, std::abs (left - c.leftGain * inLeft),
                                            std::abs (right - c.rightGain * inRight));
            else // one weight on both channels: left out / left in = right out / right in
                weightMismatch = juce::jmax (weightMismatch, std::abs (left * inRight - right * inLeft));
        }

        EXPECT_EQ (worstDifference, 0.0f) << "the render equals the one after the editor was opened and closed";
        EXPECT_LT (worstFromRule, 1.0e-5f);
        // Mid/Side would play the side part on the left and its negative on the right.
        EXPECT_LT (weightMismatch, 1.0e-5f);

        if (std::isnan (c.leftGain))
        {
            EXPECT_GT (level, 0.05f) << "the tonal part plays";
        }
    }
}
