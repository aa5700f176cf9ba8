/*
 * Runs the QuarvaneDSP chain in blocks and checks its output against double-precision models or
 * against a second chain given the same calls. The areas covered are gain and mix ramps, the
 * audition filters, channel-mode switching, mid/side peaks, the transient envelope, non-finite
 * settings, oversized blocks, reset, loudness metering and allocation. The fixture owns one chain
 * and a reference to its loudness meter. prepare() hands the chain a spec, and run() feeds a copy
 * of a buffer through it in host-sized blocks and returns the processed copy. Settings made before
 * prepare are in effect from the first sample, while settings made later ramp or wait for the next
 * processed block.
 */
#include "processor/QuarvaneDSP.h"
#include "support/AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace
{
    // Sample rate for most tests; 50 ms at this rate is 2400 samples, the ramp length checked
    // below.
    constexpr double rate = 48000.0;

    // Decibels to linear amplitude, e.g. -20 dB gives 0.1 and -6 dB about 0.501.
    float gainOf (double decibels) { return static_cast<float> (std::pow (10.0, decibels / 20.0)); }

    // With every sample at 1.0, the output of a gain-and-mix chain is the gain and mix curve
    // itself, so tests can read the ramps sample by sample.
    juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
        return buffer;
    }

    class QuarvaneDSPTest : public testing::Test
    {
    protected:
        // Defaults are 48 kHz, 512-sample blocks and stereo; calling it again re-prepares the same
        // chain at a new rate.
        void prepare (double sampleRate = rate, int maximumBlockSize = 512, int numChannels = 2)
        {
            chain.prepare ({ sampleRate, static_cast<juce::uint32> (maximumBlockSize), static_cast<juce::uint32> (numChannels) });
        }

        // The buffer is taken by value, so the caller's input stays intact for comparison while
        // the chain processes the copy in place, block by block.
        juce::AudioBuffer<float> run (juce::AudioBuffer<float> buffer, int blockSize = 512)
        {
            TestSignals::forEachBlock (buffer, blockSize, [this] (juce::AudioBuffer<float>& block) { chain.process (block); });
            return buffer;
        }

        // Compares floats exactly, so any rounding difference fails; only the channels and samples
        // of expected are checked, and ASSERT_EQ stops at the first mismatch with its position.
        static void expectBitIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
        {
            for (int channel = 0; channel < expected.getNumChannels(); ++channel)
                for (int i = 0; i < expected.getNumSamples(); ++i)
                    ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << " sample " << i;
        }

        QuarvaneDSP chain;
        // Bound at construction to the chain's own meter, so it stays valid for the fixture's
        // lifetime and sees every measurement the chain makes.
        const LoudnessMeter& meter = chain.getLoudnessMeter();
    };
}

// Without prepare, process leaves the samples untouched even with -20 dB set, and the meters stay
// at their -100 floor.
TEST_F (QuarvaneDSPTest, DoesNothingBeforePrepare)
{
    chain.setGainDb (-20.0f);
    const auto input = TestSignals::noise (2, 512, 0.5f, 1);
    expectBitIdentical (run (input), input);
    EXPECT_EQ (chain.getMidPeakDb(), -100.0f);
    EXPECT_EQ (meter.getMomentaryLufs(), -100.0f);
}

// Bypass passes the input bit for bit, measures nothing, and a reset request waits for it to end.
TEST_F (QuarvaneDSPTest, BypassPassesTheInputAndHoldsEveryMeasurement)
{
    chain.setGainDb (-6.0f);
    chain.setChannelModeStrategy (2);
    chain.setAuditionBandPass (true, 1000.0f, 2.0f);
    prepare();
    // Two seconds of noise give the meter enough material for an integrated reading above the
    // floor.
    run (TestSignals::noise (2, 96000, 0.5f, 2));

    const float midPeak = chain.getMidPeakDb(), momentary = meter.getMomentaryLufs(), integrated = meter.getIntegratedLufs();
    ASSERT_GT (integrated, -100.0f);

    chain.setBypass (true);
    // The reset is requested while bypassed, so it must wait for the first unbypassed block.
    chain.getLoudnessMeter().requestLufsReset();
    const auto loud = TestSignals::noise (2, 48000, 1.0f, 3);
    // Gain, channel strategy and band-pass are all set, yet bypassed output must equal the input
    // exactly.
    expectBitIdentical (run (loud), loud);
    EXPECT_EQ (chain.getMidPeakDb(), midPeak);
    EXPECT_EQ (meter.getMomentaryLufs(), momentary);
    EXPECT_EQ (meter.getIntegratedLufs(), integrated);

    chain.setBypass (false);
    // One 16-sample unbypassed block is enough to carry out the pending reset, so both readings
    // drop to the floor.
    run (TestSignals::noise (2, 16, 0.5f, 4));
    EXPECT_EQ (meter.getIntegratedLufs(), -100.0f);
    EXPECT_EQ (meter.getMaxMomentaryLufs(), -100.0f);
}

// A new gain ramps linearly over 50 ms from the level in effect, never through unity gain; a new
// mix moves the wet and dry volumes over 50 ms as well.
TEST_F (QuarvaneDSPTest, GainAndMixRampOverFiftyMillisecondsFromTheValuesInEffect)
{
    // Set before prepare, so the chain starts at -20 dB and the first leg ramps from there rather
    // than from unity.
    chain.setGainDb (-20.0f);
    prepare();

    struct Leg { float fromDb, toDb, fromMix, toMix; };
    // 50 ms at 48 kHz.
    constexpr int rampSteps = 2400;

    // Each leg starts where the previous one ended; 4800 samples per leg means the ramp ends
    // halfway through and the second half holds the target.
    for (const auto [fromDb, toDb, fromMix, toMix] : { Leg { -20.0f, -19.0f, 1.0f, 1.0f }, Leg { -19.0f, -40.0f, 1.0f, 1.0f },
                                                       Leg { -40.0f, -40.0f, 1.0f, 0.25f }, Leg { -40.0f, -6.0f, 0.25f, 0.75f } })
    {
        SCOPED_TRACE (juce::String (fromDb) + " dB to " + juce::String (toDb) + " dB, mix " + juce::String (fromMix) + " to " + juce::String (toMix));
        chain.setGainDb (toDb);
        chain.setMix (toMix);
        const auto output = run (constant (2, 4800, 1.0f));
        // The ramp reaches its target on sample rampSteps - 1: i = 0 gives from + (to - from) /
        // 2400, and i = 2399 gives to.
        const auto ramp = [] (double from, double to, int i) { return i < rampSteps ? from + (to - from) * (i + 1) / rampSteps : to; };

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const double wet = ramp (fromMix, toMix, i);
            // For an input of 1.0 the output is gain times wet plus dry. In the third leg at i =
            // 1199, wet = 1 + (0.25 - 1) * 1200 / 2400 = 0.625, so the expected value is 0.01 *
            // 0.625 + 0.375 = 0.38125.
            const double expected = ramp (gainOf (fromDb), gainOf (toDb), i) * wet + (1.0 - wet);
            ASSERT_NEAR (output.getSample (0, i), expected, 5.0e-5) << i;
            // Identical input channels must give identical output channels.
            ASSERT_EQ (output.getSample (1, i), output.getSample (0, i));
        }
    }
}

// reset clears filters and envelopes but leaves a running gain ramp where it was.
TEST_F (QuarvaneDSPTest, ResetLeavesARunningGainRampAlone)
{
    chain.setGainDb (-20.0f);
    prepare();
    chain.setGainDb (-10.0f);
    // 1200 samples take the -20 to -10 dB ramp halfway.
    run (constant (2, 1200, 1.0f));
    chain.reset();
    const auto output = run (constant (2, 2400, 1.0f));

    const double from = gainOf (-20.0), to = gainOf (-10.0);
    // The ramp resumes at step 1201, so i = 0 expects from + (to - from) * 1201 / 2400, and from i
    // = 1200 on the output holds to (about 0.316).
    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), i + 1200 < 2400 ? from + (to - from) * (i + 1201) / 2400.0 : to, 1.0e-5) << i;
}

// Linear rule: dry (before gain) times 1 - mix plus gained wet times mix; -100 dB is silence.
TEST_F (QuarvaneDSPTest, MixesDryAndGainedSignalsByTheLinearRule)
{
    struct Case { float mix, gainDb; };

    // -120 dB lies below the -100 dB floor and so acts as silence; mix 0.5 at -100 dB leaves half
    // the dry signal.
    for (const auto [mix, gainDb] : { Case { 0.0f, -6.0f }, Case { 0.25f, -6.0f }, Case { 1.0f, -6.0f }, Case { 1.0f, -120.0f }, Case { 0.5f, -100.0f } })
    {
        SCOPED_TRACE (juce::String (mix) + " mix, " + juce::String (gainDb) + " dB");
        // A fresh chain per case with everything set before prepare, so no ramp is running.
        QuarvaneDSP mixed;
        mixed.setGainDb (gainDb);
        mixed.setMix (mix);
        mixed.prepare ({ rate, 512, 2 });
        const auto input = TestSignals::noise (2, 2048, 0.5f, 6);
        auto output = input;
        // One 2048-sample call, larger than the prepared 512, in a single process.
        mixed.process (output);

        // For example, mix 0.25 at -6 dB scales every sample by 0.75 + 0.25 * 0.501, about 0.875.
        const float gain = gainDb <= -100.0f ? 0.0f : gainOf (gainDb);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (channel, i), input.getSample (channel, i) * ((1.0f - mix) + mix * gain), 1.0e-6f);
    }
}

// Gain, then stage A (always band-pass), then stage B (here a notch), against a double model.
TEST_F (QuarvaneDSPTest, RunsTheAuditionStagesInSeriesAfterTheGain)
{
    chain.setGainDb (-6.0f);
    chain.setAuditionBandPass (true, 1000.0f, 2.0f);
    // The last argument selects the notch form for stage B.
    chain.setAuditionFilter (true, 1200.0f, 1.0f, true);
    prepare();
    const auto input = TestSignals::noise (2, 4096, 0.5f, 8);
    const auto output = run (input);

    const auto bandPass = juce::dsp::IIR::Coefficients<double>::makeBandPass (rate, 1000.0, 2.0);
    const auto notch = juce::dsp::IIR::Coefficients<double>::makeNotch (rate, 1200.0, 1.0);

    for (int channel = 0; channel < 2; ++channel)
    {
        // The model runs each stage as two cascaded sections, with fresh state for each channel.
        TestSignals::ReferenceBiquad model[] { TestSignals::ReferenceBiquad (*bandPass), TestSignals::ReferenceBiquad (*bandPass),
                                               TestSignals::ReferenceBiquad (*notch), TestSignals::ReferenceBiquad (*notch) };

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // Gain comes before both filter stages.
            double y = input.getSample (channel, i) * gainOf (-6.0);
            for (auto& section : model)
                y = section.process (y);

            // The tolerance covers float processing against the double model.
            ASSERT_NEAR (output.getSample (channel, i), y, 1.0e-4) << i;
        }
    }
}

// The strategy is swapped at the next processed block; of two changes only the second counts;
// a bypassed block leaves the new one pending; unknown modes play Mid/Side.
TEST_F (QuarvaneDSPTest, TakesUpTheLatestChannelModeAtTheNextProcessedBlock)
{
    prepare();
    // With the primary output off, only the secondary share is heard, which makes the channel mode
    // visible as silence per channel.
    chain.setPrimaryOutputEnabled (false);
    const auto input = TestSignals::noise (2, 256, 0.5f, 12);

    // A magnitude of exactly zero means every sample on that channel is 0.
    const auto leftSilent = [] (const juce::AudioBuffer<float>& b) { return b.getMagnitude (0, 0, b.getNumSamples()) == 0.0f; };
    const auto rightSilent = [] (const juce::AudioBuffer<float>& b) { return b.getMagnitude (1, 0, b.getNumSamples()) == 0.0f; };

    chain.setChannelModeStrategy (1);
    // Two calls before one block: only strategy 3 is taken up.
    chain.setChannelModeStrategy (3);   // the first one is never taken up
    auto output = run (input);
    EXPECT_TRUE (leftSilent (output) && rightSilent (output));   // Mono sum, primary off

    chain.setBypass (true);
    // Set while bypassed, the new strategy stays pending through the bypassed block and is taken
    // up by the next processed one.
    chain.setChannelModeStrategy (1);
    run (input);
    chain.setBypass (false);
    output = run (input);
    EXPECT_TRUE (leftSilent (output));
    EXPECT_FALSE (rightSilent (output));

    // 7 matches no known mode, so Mid/Side plays; with the primary off, the output is the side
    // signal on the left and its negation on the right.
    chain.setChannelModeStrategy (7);
    output = run (input);
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // For example, left 0.4 and right 0.1 give a side of 0.15: 0.15 out on the left and -0.15
        // on the right.
        const float side = (input.getSample (0, i) - input.getSample (1, i)) / 2;
        ASSERT_NEAR (output.getSample (0, i), side, 1.0e-6f);
        ASSERT_NEAR (output.getSample (1, i), -side, 1.0e-6f);
    }
}

TEST_F (QuarvaneDSPTest, MeasuresMidAndSidePeaksOfTheInput)
{
    // The -30 dB gain must not show in the peaks, which are measured on the input.
    chain.setGainDb (-30.0f);
    prepare();

    juce::AudioBuffer<float> input (2, 1000);
    double mid = 0, side = 0;
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // Different frequencies on each channel keep the mid and side peaks apart.
        const double left = 0.5 * std::sin (i * 0.05), right = 0.25 * std::cos (i * 0.031);
        input.setSample (0, i, static_cast<float> (left));
        input.setSample (1, i, static_cast<float> (right));
        mid = std::max (mid, std::abs (left + right) / 2);
        side = std::max (side, std::abs (left - right) / 2);
    }

    // One 1000-sample block, so the last processed block is the whole signal.
    run (input, 1000);   // the peaks of the last processed block
    EXPECT_NEAR (chain.getMidPeakDb(), 20 * std::log10 (mid), 1.0e-4);
    EXPECT_NEAR (chain.getSidePeakDb(), 20 * std::log10 (side), 1.0e-4);

    // A one-channel block is not measured, so the stereo peaks stay.
    run (TestSignals::noise (1, 256, 0.9f, 1));   // one channel: the peaks stay
    EXPECT_NEAR (chain.getMidPeakDb(), 20 * std::log10 (mid), 1.0e-4);

    // A silent stereo block reads the -100 dB floor on both meters.
    run (constant (2, 256, 0.0f));
    EXPECT_EQ (chain.getMidPeakDb(), -100.0f);
    EXPECT_EQ (chain.getSidePeakDb(), -100.0f);
}

// A transient length set before prepare takes effect there and follows a new sample rate.
TEST_F (QuarvaneDSPTest, TransientLengthSetsTheFastEnvelopeAtThePreparedRate)
{
    // Set before prepare, then applied at each rate the chain is prepared with.
    chain.setTransientLengthMs (5.0f);
    chain.setSecondaryOutputEnabled (false);   // the output is the transient share alone
    chain.setChannelModeStrategy (2);

    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        prepare (sampleRate);
        const auto input = TestSignals::noise (2, 4000, 0.5f, 13);
        const auto output = run (input);

        // One-pole coefficient for a 5 ms time constant: at 44.1 kHz that is 220.5 samples, giving
        // 1 - exp(-1 / 220.5), about 0.0045.
        const double fastCoeff = 1.0 - std::exp (-1.0 / (sampleRate * 5.0 / 1000.0));
        double fast = 0, slow = 0;

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // The envelopes follow the mid magnitude |L + R| / 2.
            const double x = std::abs (input.getSample (0, i) + input.getSample (1, i)) / 2;
            fast += (x - fast) * fastCoeff;
            // The slow envelope uses a fixed coefficient whatever the rate.
            slow += (x - slow) * 0.0003;
            // The transient share is (fast - slow) / fast clamped to 0..1, for example fast 0.3
            // and slow 0.1 give about 0.667; near silence it is 0.
            const double t = fast > 1.0e-9 ? juce::jlimit (0.0, 1.0, (fast - slow) / fast) : 0.0;
            ASSERT_NEAR (output.getSample (0, i), input.getSample (0, i) * t, 1.0e-4) << i;
        }
    }
}

// A mix or transient length that is not finite acts as its lower limit, as an audition setting
// does, and never carries NaN into the output.
TEST_F (QuarvaneDSPTest, SettingsThatAreNotFiniteActAsTheirLowerLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        // apply gives the subject the invalid value, and applyLimit gives the reference the value
        // it should act as.
        std::function<void (QuarvaneDSP&)> apply, applyLimit;
    };

    // NaN and -inf mix act as 0, and +inf mix as 1; a NaN or negative transient length acts as 0.1
    // ms, and +inf as 10 ms.
    const Case cases[] {
        { "mix NaN",                 [=] (QuarvaneDSP& c) { c.setMix (nan); },                  [] (QuarvaneDSP& c) { c.setMix (0.0f); } },
        { "mix -inf",                [=] (QuarvaneDSP& c) { c.setMix (-infinity); },            [] (QuarvaneDSP& c) { c.setMix (0.0f); } },
        { "mix +inf",                [=] (QuarvaneDSP& c) { c.setMix (infinity); },             [] (QuarvaneDSP& c) { c.setMix (1.0f); } },
        { "transient length NaN",    [=] (QuarvaneDSP& c) { c.setTransientLengthMs (nan); },    [] (QuarvaneDSP& c) { c.setTransientLengthMs (0.1f); } },
        { "transient length -1 ms",  [] (QuarvaneDSP& c) { c.setTransientLengthMs (-1.0f); },   [] (QuarvaneDSP& c) { c.setTransientLengthMs (0.1f); } },
        { "transient length +inf",   [=] (QuarvaneDSP& c) { c.setTransientLengthMs (infinity); }, [] (QuarvaneDSP& c) { c.setTransientLengthMs (10.0f); } },
    };

    const auto input = TestSignals::noise (2, 6000, 0.5f, 21);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarvaneDSP subject, reference;

        for (auto* chainUnderTest : { &subject, &reference })
        {
            chainUnderTest->setChannelModeStrategy (2);
            chainUnderTest->setSecondaryOutputEnabled (false);   // the transient share alone
            chainUnderTest->setGainDb (-6.0f);
            chainUnderTest->prepare ({ rate, 512, 2 });
            chainUnderTest->setMix (0.5f);
        }

        // Set after a first block, as a host would automate it.
        auto subjectOutput = input, referenceOutput = input;
        // Both chains get the same first block, so their state matches exactly before the change.
        juce::AudioBuffer<float> first (2, 512), firstReference (2, 512);
        first.makeCopyOf (TestSignals::noise (2, 512, 0.5f, 22));
        firstReference.makeCopyOf (first);
        subject.process (first);
        reference.process (firstReference);
        c.apply (subject);
        c.applyLimit (reference);

        TestSignals::forEachBlock (subjectOutput, 512, [&subject] (juce::AudioBuffer<float>& block) { subject.process (block); });
        TestSignals::forEachBlock (referenceOutput, 512, [&reference] (juce::AudioBuffer<float>& block) { reference.process (block); });
        // Exact equality proves the invalid value maps onto the limit itself, and any NaN in the
        // output would fail, since NaN never compares equal.
        expectBitIdentical (subjectOutput, referenceOutput);
    }
}

// Blocks longer than the prepared maximum are processed in prepared-size chunks, with the same
// result as the host giving those chunks; channels beyond the prepared ones are left alone.
TEST_F (QuarvaneDSPTest, ProcessesOversizedBlocksLikeThePreparedChunks)
{
    // Receives the same calls as chain but is fed only stereo blocks of the prepared size.
    QuarvaneDSP twin;

    for (auto* c : { &chain, &twin })
    {
        c->setChannelModeStrategy (2);
        c->setAuditionBandPass (true, 700.0f, 3.0f);
        // A prepared maximum of 64; the gain and mix set afterwards start identical ramps on both
        // chains.
        c->prepare ({ rate, 64, 2 });
        c->setGainDb (-12.0f);
        c->setMix (0.7f);
    }

    // Four channels of 3000 samples: 46 full 64-sample chunks plus a 56-sample remainder for the
    // prepared two.
    const auto input = TestSignals::noise (4, 3000, 0.5f, 14);
    auto whole = input;
    chain.process (whole);

    juce::AudioBuffer<float> stereo (2, input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
        stereo.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());
    TestSignals::forEachBlock (stereo, 64, [&twin] (juce::AudioBuffer<float>& block) { twin.process (block); });

    for (int channel = 0; channel < 4; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (whole.getSample (channel, i), channel < 2 ? stereo.getSample (channel, i) : input.getSample (channel, i));

    EXPECT_EQ (chain.getLoudnessMeter().getMomentaryLufs(), twin.getLoudnessMeter().getMomentaryLufs());
}

// After reset the chain sounds like a freshly prepared one: filter and envelope states cleared.
TEST_F (QuarvaneDSPTest, ResetClearsFiltersAndEnvelopes)
{
    QuarvaneDSP fresh;

    for (auto* c : { &chain, &fresh })
    {
        c->setChannelModeStrategy (2);
        c->setSecondaryOutputEnabled (false);
        c->setAuditionBandPass (true, 500.0f, 4.0f);
        c->setAuditionFilter (true, 2000.0f, 2.0f, false);
        c->prepare ({ rate, 512, 2 });
    }

    // Half a second of noise leaves state in the filters and envelopes.
    run (TestSignals::noise (2, 24000, 0.5f, 16));
    chain.reset();

    const auto input = TestSignals::noise (2, 2048, 0.5f, 17);
    auto expected = input;
    TestSignals::forEachBlock (expected, 512, [&fresh] (juce::AudioBuffer<float>& block) { fresh.process (block); });
    // Must match the freshly prepared chain bit for bit.
    expectBitIdentical (run (input), expected);
}

// The meter hears what the host hears: after gain, mix, the audition stages and the channel mode.
TEST (QuarvaneDSPMetering, MetersTheOutputOfTheWholeChain)
{
    // The band-pass at 2 kHz passes the 1 kHz tone at |H|^2 of one section, twice over.
    const double bandPassDb = 40.0 * std::log10 (juce::dsp::IIR::Coefficients<double>::makeBandPass (rate, 2000.0, 1.0)->getMagnitudeForFrequency (1000.0, rate));

    // A missing offset means the meter must read its -100 floor.
    struct Case { const char* name; std::function<void (QuarvaneDSP&)> setUp; std::optional<double> offsetDb; };
    // Expected offsets: -10 dB for the gain, 0 dB for a dry mix, about -6.02 dB for half the dry
    // signal, and about -3.01 dB where the power is halved. Side only must read the floor.
    const Case cases[] {
        { "gain", [] (QuarvaneDSP& c) { c.setGainDb (-10.0f); }, -10.0 },
        { "dry mix ignores the gain", [] (QuarvaneDSP& c) { c.setGainDb (-10.0f); c.setMix (0.0f); }, 0.0 },
        { "half mix", [] (QuarvaneDSP& c) { c.setGainDb (-100.0f); c.setMix (0.5f); }, 20.0 * std::log10 (0.5) },
        { "audition band-pass", [] (QuarvaneDSP& c) { c.setAuditionBandPass (true, 2000.0f, 1.0f); }, bandPassDb },
        { "left/right, primary off", [] (QuarvaneDSP& c) { c.setChannelModeStrategy (1); c.setPrimaryOutputEnabled (false); }, 10.0 * std::log10 (0.5) },
        { "mid/side, side only", [] (QuarvaneDSP& c) { c.setChannelModeStrategy (0); c.setPrimaryOutputEnabled (false); }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarvaneDSP chain;
        c.setUp (chain);
        chain.prepare ({ rate, 512, 2 });
        // A 4-second 1 kHz tone at -20 dB, in 512-sample blocks.
        TestSignals::forEachBlock (TestSignals::toneSegments (rate, 1000.0, { { 4.0, -20.0 } }), 512,
                                   [&chain] (juce::AudioBuffer<float>& block) { chain.process (block); });

        const float shortTerm = chain.getLoudnessMeter().getShortTermLufs();

        if (c.offsetDb)
            EXPECT_NEAR (shortTerm, TestSignals::stereoSineLufsAt48k (1000.0, -20.0) + *c.offsetDb, 0.02);
        else
            EXPECT_EQ (shortTerm, -100.0f);
    }
}

// Every path of the chain, driven the way the processor drives it: setters between blocks
// (outside the count, as the message thread would call them), blocks inside the count.
TEST_F (QuarvaneDSPTest, AllocatesNothingWhileProcessing)
{
    prepare (rate, 512);
    const auto source = TestSignals::noise (2, 2048, 0.5f, 15);
    // Allocated once at the largest length, so setSize with avoidReallocating set only changes the
    // used size.
    juce::AudioBuffer<float> block (2, 2048);
    std::size_t allocations = 0;

    // Each change varies one group of parameters with i, so over the run every strategy, stage
    // on/off state and bypass pattern occurs between blocks.
    const std::function<void (int)> changes[] {
        [this] (int i) { chain.setChannelModeStrategy (i % 5); },
        [this] (int i) { chain.setAuditionBandPass (i % 3 != 0, 200.0f + 50.0f * static_cast<float> (i), 2.0f); },
        [this] (int i) { chain.setAuditionFilter (i % 4 != 0, 5000.0f - 30.0f * static_cast<float> (i), 1.5f, i % 2 == 0); },
        [this] (int i) { chain.setGainDb (static_cast<float> (-(i % 30))); },
        [this] (int i) { chain.setMix (static_cast<float> (i % 5) / 4.0f); },
        [this] (int i) { chain.setPrimaryOutputEnabled (i % 3 != 1); chain.setSecondaryOutputEnabled (i % 4 != 2); },
        [this] (int i) { chain.setTransientLengthMs (0.1f + static_cast<float> (i % 10)); },
        [this] (int i) { chain.setBypass (i % 7 == 3); },
        [this] (int i) { if (i == 300 || i == 700) chain.getLoudnessMeter().requestLufsReset(); },
    };

    for (int i = 0; i < 1500; ++i)   // about 20 s: gated integrations and the range run many times
    {
        for (const auto& change : changes)
            change (i);

        // 137 of the 1500 blocks are 2048 samples, which adds up to 978432 samples, about 20.4 s
        // at 48 kHz.
        const int length = i % 11 == 0 ? 2048 : 512;   // now and then larger than prepared
        block.setSize (2, length, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, source, channel, 0, length);

        // Counts allocations only around process, so the setter calls above do not count.
        const ScopedAllocationCount count;
        chain.process (block);
        allocations += count.getCount();
    }

    EXPECT_EQ (allocations, 0u);
    // A loudness range above the floor shows the range computation actually ran.
    EXPECT_GT (meter.getLoudnessRange(), -100.0f);
}
