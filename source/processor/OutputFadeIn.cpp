/*
 * Multiplies the output by a gain that rises in a straight line, spread over as many calls as the
 * fade needs. A default-constructed fade has length 0 and does nothing until start is called.
 */
#include "processor/OutputFadeIn.h"

void OutputFadeIn::start (double sampleRate) noexcept
{
    // At 48 kHz the fade lasts 960 samples; a zero or tiny rate still gives one sample, so no
    // division by zero follows.
    length = juce::jmax (1, juce::roundToInt (sampleRate * fadeSeconds));
    position = 0;
}

void OutputFadeIn::apply (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto remaining = length - position;

    if (remaining <= 0)
        return;

    const auto count = juce::jmin (remaining, buffer.getNumSamples());
    const auto step = 1.0f / static_cast<float> (length);
    // With length 960 and blocks of 512 samples, the first block ramps 0 to about 0.533, the
    // second ramps to 1 over 448 samples, and later calls return early.
    const auto first = static_cast<float> (position) * step;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp (channel, 0, count, first, first + static_cast<float> (count) * step);

    position += count;
}
