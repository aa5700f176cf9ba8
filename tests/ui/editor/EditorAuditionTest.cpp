#include "EditorTestSupport.h"

#include "processor/TestSignals.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/SpectrumTestSupport.h"

#include <cstring>

using namespace EditorTest;
using namespace KitTest;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto right = juce::ModifierKeys::rightButtonModifier;

    /** |H|^2 of one JUCE band-pass or notch biquad in dB: an audition stage is two of them. */
    double stageGainDb (double centre, double q, bool reject, double frequency)
    {
        const auto coefficients = reject ? juce::dsp::IIR::Coefficients<double>::makeNotch (rate, centre, q)
                                         : juce::dsp::IIR::Coefficients<double>::makeBandPass (rate, centre, q);
        return 2.0 * juce::Decibels::gainToDecibels (coefficients->getMagnitudeForFrequency (frequency, rate), -400.0);
    }

    void prepare (QuarvaneAudioProcessor& processor)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** What the listener hears from the editor's spectrum: mouse actions on it change the
        processor's audition stages, measured through processBlock against a processor that
        never auditions.
    */
    struct EditorAudition : EditorFixture
    {
        EditorAudition()
        {
            prepare (processor);
            prepare (reference);
        }

        SpectrumAnalyzer& spectrum() { return editor->getSpectrum(); }

        juce::Point<float> inStrip (float frequencyHz) { return { SpectrumTest::xOf (spectrum(), frequencyHz), 10.0f }; }

        juce::Point<float> inPlot (float frequencyHz, float heightFraction)
        {
            const auto plot = spectrum().getPlotBounds();
            return { SpectrumTest::xOf (spectrum(), frequencyHz), plot.getY() + plot.getHeight() * heightFraction };
        }

        void press (juce::Point<float> p, juce::ModifierKeys mods = {}) { spectrum().mouseDown (mouseAt (spectrum(), p, mods)); }
        void drag (juce::Point<float> p, juce::ModifierKeys mods = {}) { spectrum().mouseDrag (mouseAt (spectrum(), p, mods)); }
        void release (juce::Point<float> p, juce::ModifierKeys mods = {}) { spectrum().mouseUp (mouseAt (spectrum(), p, mods)); }

        juce::AudioBuffer<float> makeBuffer (int numSamples) const
        {
            return { std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), numSamples };
        }

        /** The gain in dB of a sine through the processor, measured after it settled. */
        double measuredGainDb (double frequency)
        {
            const auto tone = TestSignals::toneSegments (rate, frequency, { { 0.4, -12.0 } });
            auto buffer = makeBuffer (tone.getNumSamples());
            buffer.clear();

            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, tone, channel, 0, tone.getNumSamples());

            TestSignals::forEachBlock (buffer, blockSize, [this] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
            const auto start = static_cast<int> (0.25 * rate);
            return juce::Decibels::gainToDecibels (TestSignals::fittedAmplitude (buffer, start, frequency, rate)
                                                   / TestSignals::fittedAmplitude (tone, start, frequency, rate), -400.0);
        }

        void expectResponse (double centre, double q, bool reject)
        {
            for (const auto frequency : { 100.0, 300.0, 700.0, centre, 2000.0, 3500.0, 8000.0, 15000.0 })
            {
                const auto expected = stageGainDb (centre, q, reject, frequency);
                const auto measured = measuredGainDb (frequency);

                if (expected > -40.0)
                    EXPECT_NEAR (measured, expected, 0.1) << frequency << " Hz";
                else
                    EXPECT_LT (measured, -38.0) << frequency << " Hz";
            }
        }

        /** Plays one block of noise through both processors; true when their outputs are the
            same bit for bit.
        */
        bool playsLikeTheReference()
        {
            const auto noise = TestSignals::noise (2, blockSize, 0.5f, seed++);
            auto heard = makeBuffer (blockSize), expected = makeBuffer (blockSize);
            heard.clear();
            expected.clear();

            for (int channel = 0; channel < 2; ++channel)
            {
                heard.copyFrom (channel, 0, noise, channel, 0, blockSize);
                expected.copyFrom (channel, 0, noise, channel, 0, blockSize);
            }

            processor.processBlock (heard, midi);
            reference.processBlock (expected, midi);

            for (int channel = 0; channel < 2; ++channel)
                if (std::memcmp (heard.getReadPointer (channel), expected.getReadPointer (channel), sizeof (float) * blockSize) != 0)
                    return false;

            return true;
        }

        QuarvaneAudioProcessor reference;
        juce::MidiBuffer midi;
        juce::int64 seed = 1;
    };
}

// A Ctrl-click on a band name keeps its audition: the output is the band's band-pass (0 dB at
// the centre, falling off outside as two biquads give), or with the right button its notch.
TEST_F (EditorAudition, ALatchedBandAuditionFiltersTheOutputAsItsBand)
{
    open();
    const auto& mid = frequencyBands[3];
    const auto centre = (mid.lowHz + mid.highHz) / 2.0;
    const auto q = centre / (mid.highHz - mid.lowHz);

    for (const auto reject : { false, true })
    {
        SCOPED_TRACE (reject ? "notch" : "band-pass");
        press (inStrip (1000.0f), reject ? juce::ModifierKeys (ctrl | right) : juce::ModifierKeys (ctrl));
        release (inStrip (1000.0f), ctrl);
        ASSERT_EQ (spectrum().getAuditionBand(), 3);
        expectResponse (centre, q, reject);

        if (! reject)
        {
            EXPECT_NEAR (measuredGainDb (centre), 0.0, 0.05);
        }
    }
}

// The probe is a band-pass at the frequency under the pointer, its Q from the height, and it
// follows a drag.
TEST_F (EditorAudition, TheProbeFollowsThePointer)
{
    open();
    press (inPlot (2500.0f, 0.4f), right);
    const auto first = spectrum().getProbe();
    EXPECT_NEAR (first.frequencyHz, 2500.0f, 5.0f);
    EXPECT_FLOAT_EQ (first.q, AuditionProbe::qForHeight (0.4f * spectrum().getPlotBounds().getHeight(), spectrum().getPlotBounds().getHeight()));
    expectResponse (first.frequencyHz, first.q, false);

    drag (inPlot (500.0f, 0.9f), right);
    const auto moved = spectrum().getProbe();
    EXPECT_NEAR (moved.frequencyHz, 500.0f, 1.0f);
    EXPECT_LT (moved.q, 1.5f);
    expectResponse (moved.frequencyHz, moved.q, false);
    EXPECT_NEAR (measuredGainDb (moved.frequencyHz), 0.0, 0.05);
}

// Every way an audition ends gives back exactly what the chain plays with both stages off:
// releasing an unlatched band, hiding the spectrum and closing the editor.
TEST_F (EditorAudition, EndingAnAuditionGivesBackTheUnfilteredOutputBitForBit)
{
    open();
    ASSERT_TRUE (playsLikeTheReference());

    press (inStrip (4000.0f));
    EXPECT_FALSE (playsLikeTheReference());
    release (inStrip (4000.0f));
    EXPECT_TRUE (playsLikeTheReference());

    press (inPlot (300.0f, 0.2f), right);
    EXPECT_FALSE (playsLikeTheReference());
    release (inPlot (300.0f, 0.2f), right);
    EXPECT_TRUE (playsLikeTheReference());

    const auto bothRunning = [this]
    {
        press (inStrip (100.0f), ctrl);
        release (inStrip (100.0f), ctrl);
        press (inPlot (3000.0f, 0.5f), right);
    };

    bothRunning();
    EXPECT_FALSE (playsLikeTheReference());
    spectrum().setVisible (false);
    EXPECT_TRUE (playsLikeTheReference());

    spectrum().setVisible (true);
    bothRunning();
    EXPECT_FALSE (playsLikeTheReference());
    editor.reset();
    EXPECT_TRUE (playsLikeTheReference());
    EXPECT_TRUE (playsLikeTheReference());
}
