#include "processor/AuditionFilter.h"

namespace
{
    constexpr float minimumFrequency = 10.0f;
    constexpr float maximumFrequencyRatio = 0.49f;
    constexpr float minimumQ = 0.1f;
    constexpr float maximumQ = 30.0f;
    constexpr float retuneThreshold = 0.01f;

    /** One transposed direct form II step (JUCE's IIR::Filter arithmetic; the feedback term
        comes last so that the recursion is one multiply and one subtraction long). */
    template <typename Coeffs>
    inline float tick (const Coeffs& c, std::array<float, 2>& s, float x) noexcept
    {
        const float y = c.b0 * x + s[0];
        s[0] = (c.b1 * x + s[1]) - c.a1 * y;
        s[1] = c.b2 * x - c.a2 * y;
        return y;
    }
}

void AuditionFilter::setParameters (bool shouldBeEnabled, float newFrequencyHz, float newQ, bool shouldReject) noexcept
{
    frequencyHz.store (newFrequencyHz);
    qFactor.store (newQ);
    reject.store (shouldReject);
    enabled.store (shouldBeEnabled);
}

void AuditionFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    states.assign (spec.numChannels, {});
    lastFrequency = lastQ = -1.0f;
}

void AuditionFilter::reset() noexcept
{
    std::fill (states.begin(), states.end(), ChannelState {});
    lastFrequency = lastQ = -1.0f;
}

void AuditionFilter::updateCoefficients (float frequency, float q, bool isNotch) noexcept
{
    // The band-pass and notch of JUCE's IIR::Coefficients, already normalised to a0 = 1,
    // written into the existing coefficients (JUCE's factories allocate).
    const double n = 1.0 / std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
    const double nSquared = n * n;
    const double c = 1.0 / (1.0 + n / q + nSquared);

    if (isNotch)
    {
        coefficients.b0 = coefficients.b2 = static_cast<float> (c * (1.0 + nSquared));
        coefficients.b1 = static_cast<float> (2.0 * c * (1.0 - nSquared));
    }
    else
    {
        coefficients.b0 = static_cast<float> (c * n / q);
        coefficients.b1 = 0.0f;
        coefficients.b2 = -coefficients.b0;
    }

    coefficients.a1 = static_cast<float> (2.0 * c * (1.0 - nSquared));
    coefficients.a2 = static_cast<float> (c * (1.0 - n / q + nSquared));
}

void AuditionFilter::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! enabled.load())
    {
        if (lastFrequency > 0.0f)
            reset();   // the next enable starts from silence

        return;
    }

    const float requested = frequencyHz.load();
    const float frequency = requested < minimumFrequency ? minimumFrequency
                                                         : juce::jmin (requested, static_cast<float> (maximumFrequencyRatio * sampleRate));
    const float q = juce::jlimit (minimumQ, maximumQ, qFactor.load());
    const bool isNotch = reject.load();

    if (std::abs (frequency - lastFrequency) > retuneThreshold || std::abs (q - lastQ) > retuneThreshold || isNotch != lastReject)
    {
        updateCoefficients (frequency, q, isNotch);
        lastFrequency = frequency;
        lastQ = q;
        lastReject = isNotch;
    }

    const auto numChannels = juce::jmin (block.getNumChannels(), states.size());
    const auto numSamples = block.getNumSamples();
    size_t channel = 0;

    // Channels are filtered two at a time so that the four recursions run side by side.
    for (; channel + 1 < numChannels; channel += 2)
        filterPair (block.getChannelPointer (channel), block.getChannelPointer (channel + 1),
                    states[channel], states[channel + 1], numSamples);

    if (channel < numChannels)
        filterSingle (block.getChannelPointer (channel), states[channel], numSamples);
}

void AuditionFilter::filterPair (float* left, float* right, ChannelState& leftState, ChannelState& rightState, size_t numSamples) noexcept
{
    const auto c = coefficients;
    auto l = leftState;
    auto r = rightState;

    for (size_t i = 0; i < numSamples; ++i)
    {
        left[i] = tick (c, l.second, tick (c, l.first, left[i]));
        right[i] = tick (c, r.second, tick (c, r.first, right[i]));
    }

    l.snapToZero();
    r.snapToZero();
    leftState = l;
    rightState = r;
}

void AuditionFilter::filterSingle (float* samples, ChannelState& state, size_t numSamples) noexcept
{
    const auto c = coefficients;
    auto s = state;

    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = tick (c, s.second, tick (c, s.first, samples[i]));

    s.snapToZero();
    state = s;
}

void AuditionFilter::ChannelState::snapToZero() noexcept
{
    for (auto* section : { &first, &second })
        for (auto& value : *section)
            juce::dsp::util::snapToZero (value);
}
