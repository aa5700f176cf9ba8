#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** Signals and reference filters that the processor tests compute for themselves. */
namespace TestSignals
{
    /** A stretch of a stereo tone: its length in seconds and its peak level in dBFS. */
    struct Segment
    {
        double seconds;
        double levelDb;
    };

    /** The same sine in every channel, level stepping segment by segment (phase continuous). */
    inline juce::AudioBuffer<float> toneSegments (double sampleRate, double frequency, const std::vector<Segment>& segments, int numChannels = 2)
    {
        int total = 0;

        for (const auto& segment : segments)
            total += static_cast<int> (std::lround (segment.seconds * sampleRate));

        juce::AudioBuffer<float> buffer (numChannels, total);
        int index = 0;

        for (const auto& segment : segments)
        {
            const double amplitude = std::pow (10.0, segment.levelDb / 20.0);
            const int length = static_cast<int> (std::lround (segment.seconds * sampleRate));

            for (int i = 0; i < length; ++i, ++index)
            {
                const auto value = static_cast<float> (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * index / sampleRate));

                for (int channel = 0; channel < numChannels; ++channel)
                    buffer.setSample (channel, index, value);
            }
        }

        return buffer;
    }

    /** Independent uniform noise in every channel, scaled to the given peak. */
    inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, float peak, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, peak * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    /** Calls process with consecutive views of the buffer, blockSize samples each (the last may be shorter). */
    template <typename Process>
    void forEachBlock (const juce::AudioBuffer<float>& buffer, int blockSize, Process&& process)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> view (const_cast<float* const*> (buffer.getArrayOfReadPointers()), buffer.getNumChannels(),
                                           start, juce::jmin (blockSize, buffer.getNumSamples() - start));
            process (view);
        }
    }

    /** A biquad in double precision, transposed direct form II like JUCE's IIR::Filter (so a
        change of coefficients acts on the state as it does there), fed with JUCE's coefficients. */
    class ReferenceBiquad
    {
    public:
        explicit ReferenceBiquad (const juce::dsp::IIR::Coefficients<double>& c)
        {
            setCoefficients (c);
        }

        /** Changes the coefficients and keeps the state. */
        void setCoefficients (const juce::dsp::IIR::Coefficients<double>& c)
        {
            const auto* raw = c.getRawCoefficients();
            b0 = raw[0]; b1 = raw[1]; b2 = raw[2]; a1 = raw[3]; a2 = raw[4];
        }

        double process (double x) noexcept
        {
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }

    private:
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double s1 = 0, s2 = 0;
    };
}
