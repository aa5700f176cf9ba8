#pragma once

#include "processor/QuarvaneAudioProcessor.h"
#include "services/TemporaryUserHome.h"
#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include "ui/kit/KitTestSupport.h"

#include <cmath>
#include <memory>

// Helpers for the editor tests: a processor with its editor over a fresh user home.
namespace EditorTest
{
    /** A processor whose editor the test opens (after writing any settings it wants read). */
    struct EditorFixture : KitTest::KitFixture
    {
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        std::unique_ptr<QuarvaneAudioProcessorEditor> editor;

        ~EditorFixture() override
        {
            KitTest::closeModalComponents();
            editor.reset();
        }

        QuarvaneAudioProcessorEditor& open()
        {
            editor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (processor.createEditor()));
            return *editor;
        }

    };

    /** The bounds of a component in the coordinates of an ancestor. */
    inline juce::Rectangle<int> boundsIn (const juce::Component& ancestor, const juce::Component& c)
    {
        return ancestor.getLocalArea (&c, c.getLocalBounds());
    }

    /** Plays blocks of a steady tone, 0.5 sin (0.13 n) (near 1 kHz at 48 kHz), into the first
        channels of the processor's input, as a host would; the other channels stay silent.
    */
    class TonePlayer
    {
    public:
        TonePlayer (QuarvaneAudioProcessor& processorToFeed, int toneChannels)
            : processor (processorToFeed), channels (toneChannels)
        {
        }

        void play (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                block.clear();

                for (int i = 0; i < block.getNumSamples(); ++i, ++frame)
                    for (int channel = 0; channel < channels; ++channel)
                        block.setSample (channel, i, 0.5f * std::sin (0.13f * static_cast<float> (frame)));

                processor.processBlock (block, midi);
            }
        }

    private:
        QuarvaneAudioProcessor& processor;
        const int channels;
        juce::AudioBuffer<float> block { processor.getTotalNumInputChannels() + 2, 512 };
        juce::MidiBuffer midi;
        long long frame = 0;
    };
}
