/*
 * Tests that ParameterListener pushes the chain's defaults in a fixed order when it is
 * constructed. It must also forward each change of a chain parameter to a gmock chain and stop
 * once destroyed. Changes are driven through a bare AudioProcessor that holds only the plugin's
 * parameter layout. Each test creates its own host and chain.
 */
#include "processor/ParameterIds.h"
#include "processor/ParameterListener.h"
#include "processor/QuarvaneAudioProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
    // Mocks every IDSPProcessor override, so a StrictMock fails on any call the test does not
    // expect.
    struct MockChain : IDSPProcessor
    {
        MOCK_METHOD (float, getMidPeakDb, (), (const, override));
        MOCK_METHOD (float, getSidePeakDb, (), (const, override));
        MOCK_METHOD (void, prepare, (const juce::dsp::ProcessSpec&), (override));
        MOCK_METHOD (void, process, (juce::AudioBuffer<float>&), (override));
        MOCK_METHOD (void, reset, (), (override));
        MOCK_METHOD (void, setChannelModeStrategy, (int), (override));
        MOCK_METHOD (void, setGainDb, (float), (override));
        MOCK_METHOD (void, setMix, (float), (override));
        MOCK_METHOD (void, setBypass, (bool), (override));
        MOCK_METHOD (void, setPrimaryOutputEnabled, (bool), (override));
        MOCK_METHOD (void, setSecondaryOutputEnabled, (bool), (override));
        MOCK_METHOD (void, setTransientLengthMs, (float), (override));
    };

    /** A bare processor that owns nothing but the parameter state, to drive the listener. */
    struct ParameterHost final : juce::AudioProcessor
    {
        // Uses the real plugin's layout, so parameter ids, ranges and defaults match the
        // processor.
        ParameterHost() : state (*this, nullptr, "Parameters", QuarvaneAudioProcessor::createParameterLayout()) {}

        const juce::String getName() const override { return {}; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        // Takes a plain value and converts it to the normalised 0 to 1 form that
        // setValueNotifyingHost needs. The id must exist in the layout.
        void set (const juce::String& id, float plain)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        juce::AudioProcessorValueTreeState state;
    };
}

TEST (ParameterListener, StartsTheChainWithTheDefaultsInOrder)
{
    ParameterHost host;
    // StrictMock together with InSequence requires exactly these six calls, in this order, and no
    // others.
    testing::StrictMock<MockChain> chain;
    testing::InSequence order;

    EXPECT_CALL (chain, setGainDb (0.0f));
    EXPECT_CALL (chain, setMix (1.0f));
    EXPECT_CALL (chain, setBypass (false));
    EXPECT_CALL (chain, setPrimaryOutputEnabled (true));
    EXPECT_CALL (chain, setSecondaryOutputEnabled (true));
    EXPECT_CALL (chain, setTransientLengthMs (1.0f));

    // Constructing the listener is the whole action. The expectations are verified when the chain
    // is destroyed at the end of scope.
    const ParameterListener listener (host.state, chain);
}

TEST (ParameterListener, ForwardsEachChainParameterAndIgnoresTheRest)
{
    ParameterHost host;
    testing::NiceMock<MockChain> chain;
    ParameterListener listener (host.state, chain);
    // Discards the default pushes made by the constructor, so only the changes below are matched.
    testing::Mock::VerifyAndClearExpectations (&chain);

    EXPECT_CALL (chain, setGainDb (-12.5f));
    // A dryWet of 25 arrives as 0.25, so the listener scales a percentage to a fraction.
    EXPECT_CALL (chain, setMix (0.25f));
    EXPECT_CALL (chain, setBypass (true));
    EXPECT_CALL (chain, setPrimaryOutputEnabled (false));
    EXPECT_CALL (chain, setSecondaryOutputEnabled (false));
    EXPECT_CALL (chain, setTransientLengthMs (4.5f));
    // None of these parameters may set the channel mode.
    EXPECT_CALL (chain, setChannelModeStrategy (testing::_)).Times (0);

    host.set (ParameterIds::gain, -12.5f);
    host.set (ParameterIds::dryWet, 25.0f);
    host.set (ParameterIds::bypass, 1.0f);
    host.set (ParameterIds::outputPrimaryEnable, 0.0f);
    host.set (ParameterIds::outputSecondaryEnable, 0.0f);
    host.set (ParameterIds::transientLength, 4.5f);
    // Not a chain parameter. Any call it caused to a setter expected above, with other arguments,
    // or to setChannelModeStrategy would fail the test.
    host.set (ParameterIds::testSignalLevelDb, -30.0f);
}

TEST (ParameterListener, StopsListeningWhenDestroyed)
{
    ParameterHost host;
    testing::NiceMock<MockChain> chain;
    {
        // Destroyed at the closing brace, before the change below.
        const ParameterListener listener (host.state, chain);
    }

    // A listener still registered would be called here after its destruction.
    EXPECT_CALL (chain, setGainDb (testing::_)).Times (0);
    host.set (ParameterIds::gain, 6.0f);
}
