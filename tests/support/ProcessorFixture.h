/*
 * Gives each test a fresh processor and MIDI buffer, with helpers that drive them the way a host
 * and its controls do. prepare can widen the second input bus to stereo before preparing.
 * setParameter and enableTestSignal go through the normalised host interface, and saveState and
 * restoreState pass the whole state through a memory block.
 */
#pragma once

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"

#include <gtest/gtest.h>

/** A processor set up as a host would set it up, with helpers to drive its parameters. */
class ProcessorFixture : public testing::Test
{
protected:
    static constexpr double defaultRate = 48000.0;
    static constexpr int defaultBlock = 512;

    void prepare (double rate = defaultRate, int blockSize = defaultBlock, bool withSidechain = false)
    {
        /* The layout is changed before preparing, so prepareToPlay already sees the sidechain; a
           refused layout ends only this helper and marks the test failed. */
        if (withSidechain)
        {
            auto layout = processor.getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
            ASSERT_TRUE (processor.setBusesLayout (layout));
        }

        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** Sets a parameter from its plain (unnormalised) value, as a control would. */
    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        /* convertTo0to1 applies the parameter's own range mapping, so the plain value arrives as
           the normalised value a host would send. */
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float getParameter (const juce::String& id) const
    {
        /* Returns the plain value, not the normalised one; the id must name an existing parameter. */
        return processor.parameters.getRawParameterValue (id)->load();
    }

    void enableTestSignal (int type, int stereoMode, float frequency = 1000.0f, float levelDb = -18.0f)
    {
        /* The switch is set first, then type, stereo mode, frequency and level, each through
           setParameter. */
        setParameter (ParameterIds::testSignalEnable, 1.0f);
        setParameter (ParameterIds::testSignalType, static_cast<float> (type));
        setParameter (ParameterIds::testSignalStereoMode, static_cast<float> (stereoMode));
        setParameter (ParameterIds::testSignalFreq, frequency);
        setParameter (ParameterIds::testSignalLevelDb, levelDb);
    }

    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restoreState (const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    QuarvaneAudioProcessor processor;
    juce::MidiBuffer midi;
};
