/*
 * Computes the test stream from a sample position alone, so any block can be filled or checked at
 * any offset.
 */
#include "HostInput.h"

#include <cmath>

namespace HostInput
{
    float sampleAt (int channel, juce::int64 position, double sampleRate)
    {
        const auto seconds = (double) position / sampleRate;

        // Left is a 440 Hz sine of amplitude 0.5 and right a 3100 Hz sine of 0.25, one radian
        // ahead; at position 0 left is 0 and right is 0.25 times sin 1.
        return channel == 0 ? (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * seconds))
                            : (float) (0.25 * std::sin (juce::MathConstants<double>::twoPi * 3100.0 * seconds + 1.0));
    }

    void fill (juce::AudioBuffer<float>& buffer, juce::int64 firstPosition, double sampleRate)
    {
        // The buffer needs at least two channels; any more are left as they are.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, sampleAt (channel, firstPosition + i, sampleRate));
    }

    float maxDifference (const juce::AudioBuffer<float>& buffer, juce::int64 firstPosition, double sampleRate)
    {
        float difference = 0.0f;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                difference = juce::jmax (difference, std::abs (buffer.getSample (channel, i)
                                                               - sampleAt (channel, firstPosition + i, sampleRate)));

        return difference;
    }
}
