/*
 * Tests the channel-mode strategies, each of which rewrites an audio block in place from a
 * ChannelModeState. That state is built from weight ramps and envelope values that Borrowed owns.
 * Expected outputs come from per-sample rules written in double precision: a formula per strategy
 * for each on/off pair of outputs, and for Tonal/Transient a one-pole envelope model. The
 * comparisons allow 1e-6, or 1e-4 where the envelope model runs. Every case builds a fresh
 * Borrowed, so ramps start settled at 1 and envelopes at 0 unless a test sets them otherwise.
 */
#include "processor/LRStereoStrategy.h"
#include "processor/MidSideStrategy.h"
#include "processor/MonoSumStrategy.h"
#include "processor/TonalTransientStrategy.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // At 48 kHz the 10 ms ramp set up in Borrowed takes 480 steps, the count the tonal/transient
    // model uses.
    constexpr double rate = 48000.0;

    /** The chain's state that a strategy borrows: weight ramps at 1 and envelopes at 0. */
    struct Borrowed
    {
        // The ramps are reset to a 10 ms length, and both current and target values are set to 1,
        // so no ramp is in progress when a test begins.
        Borrowed()
        {
            for (auto* weight : { &primaryGain, &secondaryGain })
            {
                weight->reset (rate, 0.01);
                weight->setCurrentAndTargetValue (1.0f);
            }
        }

        // Builds the state in ChannelModeState's member order: flags, both ramps, fast
        // coefficient, a fixed slow coefficient of 0.0003, then both envelopes. The slow value
        // matches the double model in the tonal/transient test.
        ChannelModeState state (bool primaryOn, bool secondaryOn, float fastCoeff = 0.02f)
        {
            return { primaryOn, secondaryOn, primaryGain, secondaryGain, fastCoeff, 0.0003f, fastEnvelope, slowEnvelope };
        }

        juce::SmoothedValue<float> primaryGain, secondaryGain;
        float fastEnvelope = 0.0f, slowEnvelope = 0.0f;
    };

    using Rule = std::function<std::pair<double, double> (double left, double right, bool primaryOn, bool secondaryOn)>;
}

// Each strategy's per-sample rule for every combination of the two outputs; a third channel is
// left alone by all but Mono sum, which clears every channel when its primary output is off.
TEST (ChannelModeStrategy, AppliesItsPerSampleRuleForEveryOutputCombination)
{
    // clearsEveryChannel marks the strategy that also silences channels beyond the first two.
    struct Case { const char* name; std::function<std::unique_ptr<IChannelModeStrategy>()> make; Rule rule; bool clearsEveryChannel; };
    // Mid/Side example: for l = 0.6 and r = 0.2, m = 0.4 and d = 0.2, giving 0.6 and 0.2 back.
    // With the primary output off, only d remains, giving 0.2 and -0.2.
    const Case cases[] {
        { "Mid/Side", [] { return std::make_unique<MidSideStrategy>(); },
          [] (double l, double r, bool p, bool s) { const double m = p ? (l + r) / 2 : 0, d = s ? (l - r) / 2 : 0; return std::pair { m + d, m - d }; }, false },
        { "Left/Right", [] { return std::make_unique<LRStereoStrategy>(); },
          [] (double l, double r, bool p, bool s) { return std::pair { p ? l : 0.0, s ? r : 0.0 }; }, false },
        { "Mono sum", [] { return std::make_unique<MonoSumStrategy>(); },
          [] (double l, double r, bool p, bool) { return std::pair { p ? l : 0.0, p ? r : 0.0 }; }, true },
    };

    // Three channels, so each strategy's effect on a third channel is checked as well.
    const auto input = TestSignals::noise (3, 256, 0.8f, 5);

    for (const auto& c : cases)
        for (const bool primaryOn : { true, false })
            for (const bool secondaryOn : { true, false })
            {
                SCOPED_TRACE (juce::String (c.name) + " primary " + juce::String ((int) primaryOn) + " secondary " + juce::String ((int) secondaryOn));
                Borrowed borrowed;
                auto state = borrowed.state (primaryOn, secondaryOn);
                auto output = input;
                // A new strategy instance for each combination, so nothing kept inside one carries
                // over.
                c.make()->process (juce::dsp::AudioBlock<float> (output), state);

                for (int i = 0; i < input.getNumSamples(); ++i)
                {
                    const auto [left, right] = c.rule (input.getSample (0, i), input.getSample (1, i), primaryOn, secondaryOn);
                    ASSERT_NEAR (output.getSample (0, i), left, 1.0e-6);
                    ASSERT_NEAR (output.getSample (1, i), right, 1.0e-6);
                    // The third channel is compared exactly: either untouched, or zero for Mono
                    // sum with its primary output off.
                    ASSERT_EQ (output.getSample (2, i), c.clearsEveryChannel && ! primaryOn ? 0.0f : input.getSample (2, i));
                }
            }
}

// A one-channel block in a stereo mode must come back bit for bit unchanged, even with both
// outputs off, the case that would otherwise silence it.
TEST (ChannelModeStrategy, LeavesOneChannelBlocksAloneInTheStereoModes)
{
    const auto input = TestSignals::noise (1, 64, 0.5f, 9);
    std::unique_ptr<IChannelModeStrategy> strategies[] { std::make_unique<MidSideStrategy>(), std::make_unique<LRStereoStrategy>(),
                                                         std::make_unique<TonalTransientStrategy>() };

    for (auto& strategy : strategies)
    {
        Borrowed borrowed;
        auto state = borrowed.state (false, false);
        auto output = input;
        strategy->process (juce::dsp::AudioBlock<float> (output), state);

        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), input.getSample (0, i));
    }
}

// The envelope split against a double-precision model, while the tonal weight ramps out over
// 10 ms, across two blocks; a non-finite envelope starts again from 0.
TEST (ChannelModeStrategy, TonalTransientFollowsTheEnvelopeRuleWhileTheWeightsRamp)
{
    const auto input = TestSignals::noise (2, 1200, 0.5f, 21);
    constexpr double fastCoeff = 0.05, slowCoeff = 0.0003;
    constexpr int rampSteps = 480;   // 10 ms at 48 kHz

    Borrowed borrowed;
    // Non-finite starting envelopes; the model below starts both at 0, so the strategy must
    // restart them from 0.
    borrowed.fastEnvelope = std::numeric_limits<float>::quiet_NaN();
    borrowed.slowEnvelope = std::numeric_limits<float>::infinity();
    auto output = input;
    TonalTransientStrategy strategy;
    juce::dsp::AudioBlock<float> block (output);

    // Two pieces of 500 and 700 samples with a new state built for each; the ramp and envelopes
    // must continue across the boundary.
    for (const auto& part : { block.getSubBlock (0, 500), block.getSubBlock (500) })
    {
        // Primary on and secondary off: the primary weight stays at 1 and the tonal weight ramps
        // down to 0.
        auto state = borrowed.state (true, false, static_cast<float> (fastCoeff));
        strategy.process (part, state);
    }

    double fast = 0.0, slow = 0.0;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const double left = input.getSample (0, i), right = input.getSample (1, i);
        // The detector is the magnitude of the mid signal, |l + r| / 2.
        const double x = std::abs (left + right) / 2;
        fast += (x - fast) * fastCoeff;
        slow += (x - slow) * slowCoeff;
        // t is the transient share of the fast envelope, clamped to 0..1. For fast = 0.2 and slow
        // = 0.05, t = 0.75. It is 0 below 1e-9, where the division would blow up.
        const double t = fast > 1.0e-9 ? juce::jlimit (0.0, 1.0, (fast - slow) / fast) : 0.0;
        // After sample i the ramp has taken i + 1 steps of 1/480, so it reaches 0 at i = 479 and
        // stays there.
        const double tonalWeight = std::max (0.0, 1.0 - (i + 1) / static_cast<double> (rampSteps));
        // Gain is the transient share times the primary weight of 1, plus the rest times the tonal
        // weight. For t = 0.75 and a tonal weight of 0.5, g = 0.875.
        const double g = t * 1.0 + (1 - t) * tonalWeight;

        ASSERT_NEAR (output.getSample (0, i), left * g, 1.0e-4) << i;
        ASSERT_NEAR (output.getSample (1, i), right * g, 1.0e-4) << i;
    }
}

// With both weights at 1, g = t + (1 - t) = 1 whatever the envelopes do, so the signal passes
// within rounding.
TEST (ChannelModeStrategy, TonalTransientWithBothOutputsOnPassesTheSignal)
{
    const auto input = TestSignals::noise (2, 2048, 0.9f, 4);
    Borrowed borrowed;
    auto state = borrowed.state (true, true);
    auto output = input;
    TonalTransientStrategy().process (juce::dsp::AudioBlock<float> (output), state);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (channel, i), input.getSample (channel, i), 1.0e-6);
}
