#include "processor/AuditionFilter.h"

namespace
{
    constexpr float minimumFrequency = 10.0f;
    constexpr float maximumFrequencyRatio = 0.49f;
    constexpr float minimumQ = 0.1f;
    constexpr float maximumQ = 30.0f;
    constexpr float retuneThreshold = 0.01f;

    /** One transposed direct form II step (y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y)
        with y substituted into the state updates, so that each recursion is one multiply and
        one subtraction long. Value is a sample or a vector of channels side by side. */
    template <typename Value, typename Coeffs>
    inline Value tick (const Coeffs& c, Value& s1, Value& s2, Value x) noexcept
    {
        const Value previous = s1;
        s1 = (c.k1 * x + s2) - c.a1 * previous;
        s2 = c.k2 * x - c.a2 * previous;
        return c.b0 * x + previous;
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
    // The band-pass and notch of JUCE's IIR::Coefficients, normalised to a0 = 1 and written
    // into the existing coefficients (JUCE's factories allocate).
    const double n = 1.0 / std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
    const double nSquared = n * n;
    const double c = 1.0 / (1.0 + n / q + nSquared);

    const double b0 = isNotch ? c * (1.0 + nSquared) : c * n / q;
    const double b1 = isNotch ? 2.0 * c * (1.0 - nSquared) : 0.0;
    const double b2 = isNotch ? b0 : -b0;
    const double a1 = 2.0 * c * (1.0 - nSquared);
    const double a2 = c * (1.0 - n / q + nSquared);

    coefficients = { static_cast<float> (b0), static_cast<float> (b1 - a1 * b0), static_cast<float> (b2 - a2 * b0),
                     static_cast<float> (a1), static_cast<float> (a2) };
}

void AuditionFilter::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! enabled.load())
    {
        if (lastFrequency > 0.0f)
            reset();   // the next enable starts from silence

        return;
    }

    // Written so that a setting that is not a number falls to the lower limit: a NaN let
    // through would stick in the coefficients, since no later setting differs from it.
    const float requested = frequencyHz.load();
    const float requestedQ = qFactor.load();
    const float frequency = requested >= minimumFrequency ? juce::jmin (requested, static_cast<float> (maximumFrequencyRatio * sampleRate))
                                                          : minimumFrequency;
    const float q = requestedQ >= minimumQ ? juce::jmin (requestedQ, maximumQ) : minimumQ;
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
    // Left and right side by side in the lanes of one vector per section: the two recursions
    // are independent chains, and the second section takes the first one's output at once.
    using Lanes = float __attribute__ ((vector_size (8)));
    const auto c = coefficients;
    Lanes first1 { leftState.first[0], rightState.first[0] }, first2 { leftState.first[1], rightState.first[1] };
    Lanes second1 { leftState.second[0], rightState.second[0] }, second2 { leftState.second[1], rightState.second[1] };

    for (size_t i = 0; i < numSamples; ++i)
    {
        const Lanes y = tick (c, second1, second2, tick (c, first1, first2, Lanes { left[i], right[i] }));
        left[i] = y[0];
        right[i] = y[1];
    }

    leftState = { { first1[0], first2[0] }, { second1[0], second2[0] } };
    rightState = { { first1[1], first2[1] }, { second1[1], second2[1] } };
    leftState.snapToZero();
    rightState.snapToZero();
}

void AuditionFilter::filterSingle (float* samples, ChannelState& state, size_t numSamples) noexcept
{
    const auto c = coefficients;
    auto s = state;

    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = tick (c, s.second[0], s.second[1], tick (c, s.first[0], s.first[1], samples[i]));

    s.snapToZero();
    state = s;
}

void AuditionFilter::ChannelState::snapToZero() noexcept
{
    for (auto* section : { &first, &second })
        for (auto& value : *section)
            juce::dsp::util::snapToZero (value);
}
