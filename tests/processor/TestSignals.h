#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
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

    /** Amplitude of the sine at the given frequency in a channel from sample start on
        (least-squares fit of a sine and a cosine).
    */
    inline double fittedAmplitude (const juce::AudioBuffer<float>& buffer, int start, double frequency, double sampleRate, int channel = 0)
    {
        double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;

        for (int i = start; i < buffer.getNumSamples(); ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
            const double s = std::sin (phase), c = std::cos (phase), y = buffer.getSample (channel, i);
            ss += s * s; cc += c * c; sc += s * c; ys += y * s; yc += y * c;
        }

        const double det = ss * cc - sc * sc;
        const double a = (ys * cc - yc * sc) / det;
        const double b = (yc * ss - ys * sc) / det;
        return std::hypot (a, b);
    }

    /** A biquad in double precision, transposed direct form II like JUCE's IIR::Filter (so a
        change of coefficients acts on the state as it does there), fed with JUCE's coefficients
        or with five values (b0, b1, b2, a1, a2; a0 = 1). */
    class ReferenceBiquad
    {
    public:
        explicit ReferenceBiquad (const juce::dsp::IIR::Coefficients<double>& c)
        {
            setCoefficients (c);
        }

        ReferenceBiquad (double b0In, double b1In, double b2In, double a1In, double a2In)
            : b0 (b0In), b1 (b1In), b2 (b2In), a1 (a1In), a2 (a2In) {}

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

    /** The published K-weighting at 48 kHz: the shelf, then the high-pass (numerator 1, -2, 1). */
    inline ReferenceBiquad kWeightingShelfAt48k()
    {
        return { 1.5351248595869127, -2.6916961894062723, 1.1983928108527993, -1.6906592931824103, 0.7324807742158501 };
    }

    inline ReferenceBiquad kWeightingHighPassAt48k()
    {
        return { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
    }

    /** |H|^2 of the K-weighting at 48 kHz, from the same published coefficients. */
    inline double kWeightingPowerAt48k (double frequency)
    {
        const auto z = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / 48000.0);
        const auto biquad = [z] (double b0, double b1, double b2, double a1, double a2)
        {
            return (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
        };

        const auto h = biquad (1.5351248595869127, -2.6916961894062723, 1.1983928108527993, -1.6906592931824103, 0.7324807742158501)
                     * biquad (1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
        return std::norm (h);
    }

    /** Loudness of a sine with the given peak level in both of two channels, at 48 kHz. */
    inline double stereoSineLufsAt48k (double frequency, double levelDb)
    {
        const double amplitude = std::pow (10.0, levelDb / 20.0);
        return 10.0 * std::log10 (2.0 * amplitude * amplitude / 2.0 * kWeightingPowerAt48k (frequency)) - 0.691;
    }
}
