#include "processor/TonalTransientStrategy.h"

namespace
{
    constexpr float silentEnvelope = 1.0e-9f;

    float finiteOrZero (float value) noexcept { return std::isfinite (value) ? value : 0.0f; }

    /** The per-sample rule; NextWeights yields the primary and secondary weight of each sample. */
    template <typename NextWeights>
    void split (float* left, float* right, size_t numSamples, ChannelModeState& state, NextWeights&& nextWeights) noexcept
    {
        float fast = state.fastEnvelope;
        float slow = state.slowEnvelope;
        const float fastCoeff = state.fastCoeff;
        const float slowCoeff = state.slowCoeff;
        const float fastKeep = 1.0f - fastCoeff;
        const float slowKeep = 1.0f - slowCoeff;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const float x = std::abs (left[i] + right[i]) * 0.5f;
            fast = fast * fastKeep + x * fastCoeff;   // fast += (x - fast) * fastCoeff, one step shorter
            slow = slow * slowKeep + x * slowCoeff;

            // The transient share t, limited to 0..1 and 0 for a silent envelope, without branches
            // (at fast = 0 the quotient is not a number or infinite: the limits keep it finite).
            const float share = std::min (1.0f, std::max (0.0f, (fast - slow) / fast));
            const float t = share * static_cast<float> (fast > silentEnvelope);
            const auto [primary, secondary] = nextWeights();
            const float g = t * primary + (1.0f - t) * secondary;
            left[i] *= g;
            right[i] *= g;
        }

        state.fastEnvelope = fast;
        state.slowEnvelope = slow;
    }
}

void TonalTransientStrategy::process (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept
{
    if (block.getNumChannels() < 2)
        return;

    state.fastEnvelope = finiteOrZero (state.fastEnvelope);
    state.slowEnvelope = finiteOrZero (state.slowEnvelope);
    state.primaryGain.setTargetValue (state.primaryOn ? 1.0f : 0.0f);
    state.secondaryGain.setTargetValue (state.secondaryOn ? 1.0f : 0.0f);

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = block.getNumSamples();

    if (state.primaryGain.isSmoothing() || state.secondaryGain.isSmoothing())
    {
        split (left, right, numSamples, state, [&state]
        {
            return std::pair { state.primaryGain.getNextValue(), state.secondaryGain.getNextValue() };
        });
    }
    else
    {
        const std::pair weights { state.primaryGain.getTargetValue(), state.secondaryGain.getTargetValue() };
        split (left, right, numSamples, state, [weights] { return weights; });
    }
}
