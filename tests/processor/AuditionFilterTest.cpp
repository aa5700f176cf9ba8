/*
 * Checks that AuditionFilter behaves like two identical band-pass or notch biquads in series,
 * measured against double-precision references built from JUCE's coefficient factories. Each test
 * makes a stage with makeStage, which prepares it and then enables it. It feeds the stage in
 * blocks, then compares its output with one of two things: the squared analytic magnitude of one
 * biquad, or ReferenceStage run sample by sample over the untouched input. The cases cover the
 * frequency and Q limits, bypass and re-enable, state kept across retuning, separate state per
 * channel, and the 0.01 step below which a new setting leaves the coefficients alone.
 */
#include "processor/AuditionFilter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <limits>

using TestSignals::ReferenceBiquad;

namespace
{
    using CoefficientsPtr = juce::dsp::IIR::Coefficients<double>::Ptr;

    // Chooses the factory by the reject flag: notch when true, band-pass otherwise. The
    // coefficients are in double so that the reference adds no float rounding of its own.
    CoefficientsPtr referenceCoefficients (double sampleRate, double frequency, double q, bool reject)
    {
        return reject ? juce::dsp::IIR::Coefficients<double>::makeNotch (sampleRate, frequency, q)
                      : juce::dsp::IIR::Coefficients<double>::makeBandPass (sampleRate, frequency, q);
    }

    /** Two identical biquads in series, in double precision. */
    struct ReferenceStage
    {
        // Both biquads take the same coefficients, so the pair's gain at any frequency is the
        // square of one biquad's gain.
        explicit ReferenceStage (const CoefficientsPtr& c) : first (*c), second (*c) {}

        // Updates both biquads together, so the pair stays two copies of one filter after a retune
        // partway through a run.
        void setCoefficients (const CoefficientsPtr& c) { first.setCoefficients (*c); second.setCoefficients (*c); }
        // The first biquad's output is the second biquad's input, the same order as a series
        // chain.
        double process (double x) noexcept { return second.process (first.process (x)); }

        ReferenceBiquad first, second;
    };

    // The maximum block size of 256 matches processInBlocks' default; a smaller block size also
    // stays within it. The channel count decides how many channels the stage prepares.
    std::unique_ptr<AuditionFilter> makeStage (double sampleRate, int numChannels, float frequency, float q, bool reject)
    {
        auto stage = std::make_unique<AuditionFilter>();
        stage->prepare ({ sampleRate, 256, static_cast<juce::uint32> (numChannels) });
        stage->setParameters (true, frequency, q, reject);
        return stage;
    }

    // Processes the buffer in place, piece by piece, through TestSignals::forEachBlock. The stage
    // must carry its state across piece boundaries for the sample-by-sample comparisons with a
    // continuous reference to hold.
    void processInBlocks (AuditionFilter& stage, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        TestSignals::forEachBlock (buffer, blockSize, [&stage] (juce::AudioBuffer<float>& view)
        {
            stage.process (juce::dsp::AudioBlock<float> (view));
        });
    }

    /** Largest difference between a channel and the reference stage fed with the original input. */
    double largestError (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int channel, ReferenceStage reference)
    {
        // The reference arrives by value, so every call filters from a private copy; the caller's
        // instance is left unchanged. The result is the largest absolute difference over all
        // samples, and it stays 0 for an empty buffer.
        double error = 0.0;

        for (int i = 0; i < input.getNumSamples(); ++i)
            error = std::max (error, std::abs (output.getSample (channel, i) - reference.process (input.getSample (channel, i))));

        return error;
    }
}

// The stage's steady-state gain against the analytic response of two JUCE biquads in series.
TEST (AuditionFilter, MagnitudeResponseMatchesTheAnalyticBiquadResponse)
{
    struct Case { double sampleRate; float centre; float q; bool reject; };
    // Two band-pass cases and one notch case, at different rates, centres and widths.
    const Case cases[] { { 48000.0, 1000.0f, 1.0f, false }, { 44100.0, 200.0f, 8.0f, false }, { 96000.0, 3000.0f, 2.0f, true } };
    // Probes run from far below to far above every centre, so both the passband and the skirts are
    // checked.
    const double probes[] { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 3000.0, 5000.0, 10000.0, 15000.0 };
    constexpr double amplitude = 0.5;

    for (const auto& c : cases)
    {
        const auto coefficients = referenceCoefficients (c.sampleRate, c.centre, c.q, c.reject);

        for (const double frequency : probes)
        {
            SCOPED_TRACE (juce::String (c.centre) + " Hz stage, probe " + juce::String (frequency) + " Hz at " + juce::String (c.sampleRate));
            // A fresh stage for every probe keeps filter state from the previous tone out of this
            // measurement.
            auto stage = makeStage (c.sampleRate, 2, c.centre, c.q, c.reject);
            // toneSegments takes its level in decibels, so the 0.5 amplitude is converted here and
            // divided out again below.
            auto buffer = TestSignals::toneSegments (c.sampleRate, frequency, { { 1.5, juce::Decibels::gainToDecibels (amplitude) } });
            processInBlocks (*stage, buffer);

            // Gains of biquads in series multiply. A single-biquad magnitude of 0.5 therefore
            // gives an expected stage gain of 0.25.
            const double expected = std::pow (coefficients->getMagnitudeForFrequency (frequency, c.sampleRate), 2.0);
            const double measured = TestSignals::fittedAmplitude (buffer, static_cast<int> (c.sampleRate), frequency, c.sampleRate) / amplitude;

            // Above 1e-3 (-60 dB) the comparison is in decibels, within 0.05 dB. Deep in a notch
            // or far off a band-pass, tiny errors swing the dB value widely, so an absolute
            // tolerance of 1e-4 applies there instead.
            if (expected > 1.0e-3)
                EXPECT_NEAR (juce::Decibels::gainToDecibels (measured), juce::Decibels::gainToDecibels (expected), 0.05);
            else
                EXPECT_NEAR (measured, expected, 1.0e-4);
        }
    }
}

// Frequency limited to 10 Hz .. 0.49 fs and Q to 0.1 .. 30 (a setting that is not a number
// counts as the lower limit): the output follows the reference at the limited values, sample by
// sample, for band-pass and notch.
TEST (AuditionFilter, LimitsFrequencyAndQAndFiltersLikeJuceCoefficients)
{
    struct Case { double sampleRate; float frequency, q; bool reject; double expectedFrequency, expectedQ; };
    // The expected columns hold the limited values. For example, 0.49 × 22050 gives 10804.5 Hz and
    // 0.49 × 48000 gives 23520 Hz, which is where an infinite frequency lands. A Q of 50 or
    // infinity becomes 30, and 0.01 or NaN becomes 0.1.
    const Case cases[] {
        { 22050.0, 15000.0f, 1.0f, false, 10804.5, 1.0 },
        { 48000.0, 1000.0f, 50.0f, false, 1000.0, 30.0 },
        { 48000.0, 5.0f, 1.0f, false, 10.0, 1.0 },
        { 48000.0, 1000.0f, 0.01f, true, 1000.0, 0.1 },
        { 44100.0, 2500.0f, 3.0f, true, 2500.0, 3.0 },
        { 48000.0, std::numeric_limits<float>::quiet_NaN(), 1.0f, false, 10.0, 1.0 },
        { 48000.0, std::numeric_limits<float>::infinity(), 2.0f, false, 23520.0, 2.0 },
        { 48000.0, 1000.0f, std::numeric_limits<float>::quiet_NaN(), true, 1000.0, 0.1 },
        { 48000.0, 1000.0f, std::numeric_limits<float>::infinity(), false, 1000.0, 30.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frequency) + " Hz, Q " + juce::String (c.q));
        auto stage = makeStage (c.sampleRate, 1, c.frequency, c.q, c.reject);
        const auto input = TestSignals::noise (1, 8192, 0.5f, 7);
        auto output = input;
        processInBlocks (*stage, output);

        const ReferenceStage reference (referenceCoefficients (c.sampleRate, c.expectedFrequency, c.expectedQ, c.reject));
        // The tolerance scales with the output's peak, because a narrow band-pass can leave far
        // less level than the input.
        const double peak = output.getMagnitude (0, 0, output.getNumSamples());
        // Float coefficients at 10 Hz cost about 1 % (as with JUCE's own float filter); a wrong
        // limit misses by the whole output.
        EXPECT_LT (largestError (input, output, 0, reference), 3.0e-2 * peak);
    }
}

// Three phases run in order on one stage: a retune, then a disable, then a re-enable. Each phase
// starts from the state the previous one left.
TEST (AuditionFilter, DisabledPassesAndReEnablingStartsFromSilenceWhileRetuningKeepsState)
{
    constexpr double rate = 48000.0;
    const auto input = TestSignals::noise (1, 1024, 0.5f, 11);
    auto stage = makeStage (rate, 1, 1000.0f, 2.0f, false);

    // Retuning between blocks changes the coefficients but keeps the state.
    auto retuned = input;
    juce::dsp::AudioBlock<float> block (retuned);
    // Half the noise runs at 1000 Hz and the other half at 1500 Hz, with the retune between the
    // two calls.
    stage->process (block.getSubBlock (0, 512));
    stage->setParameters (true, 1500.0f, 2.0f, false);
    stage->process (block.getSubBlock (512, 512));

    ReferenceStage reference (referenceCoefficients (rate, 1000.0, 2.0, false));

    for (int i = 0; i < 1024; ++i)
    {
        // The reference changes coefficients at the same sample the stage did and keeps filtering
        // from its current history.
        if (i == 512)
            reference.setCoefficients (referenceCoefficients (rate, 1500.0, 2.0, false));

        ASSERT_NEAR (retuned.getSample (0, i), reference.process (input.getSample (0, i)), 1.0e-4) << "sample " << i;
    }

    // Disabled: bit for bit.
    stage->setParameters (false, 1500.0f, 2.0f, false);
    auto passed = input;
    processInBlocks (*stage, passed);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (passed.getSample (0, i), input.getSample (0, i));

    // Enabled again at the same frequency: as if freshly prepared.
    stage->setParameters (true, 1500.0f, 2.0f, false);
    // The frequency is unchanged at 1500 Hz, so this run can match a fresh stage exactly only if
    // enabling clears the state left by the earlier 1024 samples.
    auto again = input;
    processInBlocks (*stage, again);
    auto fresh = makeStage (rate, 1, 1500.0f, 2.0f, false);
    auto expected = input;
    processInBlocks (*fresh, expected);

    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (again.getSample (0, i), expected.getSample (0, i));
}

// Each prepared channel has its own state (pairs and an odd one out); channels beyond pass.
TEST (AuditionFilter, FiltersEveryPreparedChannelOnItsOwnAndPassesTheRest)
{
    constexpr double rate = 44100.0;
    // Three channels are prepared for an 800 Hz notch at Q 4.
    auto stage = makeStage (rate, 3, 800.0f, 4.0f, true);
    // Four input channels, so channel 3 lies beyond the prepared ones.
    const auto input = TestSignals::noise (4, 2048, 0.5f, 3);
    auto output = input;
    // Blocks of 100 samples put piece boundaries at points other than the default 256.
    processInBlocks (*stage, output, 100);

    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LT (largestError (input, output, channel, ReferenceStage (referenceCoefficients (rate, 800.0, 4.0, true))), 1.0e-4) << channel;

    // The unprepared channel must come out bit for bit unchanged.
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (3, i), input.getSample (3, i));
}

// A move of 0.01 or less keeps the coefficients in use; a larger move or a change of type
// retunes the stage.
TEST (AuditionFilter, RetunesOnlyWhenASettingMovesByMoreThanAHundredth)
{
    struct Case { float frequency, q; bool reject, retunes; };
    // The first three cases move a setting by about 0.008, which is within the 0.01 allowance. The
    // next two move it by 0.02, and the last keeps the numbers but switches to notch.
    const Case cases[] {
        { 1000.008f, 2.0f, false, false }, { 1000.0f, 2.008f, false, false }, { 999.992f, 1.992f, false, false },
        { 1000.02f, 2.0f, false, true }, { 1000.0f, 2.02f, false, true }, { 1000.0f, 2.0f, true, true },
    };
    const auto input = TestSignals::noise (1, 1024, 0.5f, 19);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frequency, 3) + " Hz, Q " + juce::String (c.q, 3) + (c.reject ? ", notch" : ""));
        // Two identically built stages process the same first half; only the moved one then gets
        // the new setting.
        auto moved = makeStage (48000.0, 1, 1000.0f, 2.0f, false);
        auto kept = makeStage (48000.0, 1, 1000.0f, 2.0f, false);
        auto movedOutput = input, keptOutput = input;
        juce::dsp::AudioBlock<float> movedBlock (movedOutput), keptBlock (keptOutput);

        moved->process (movedBlock.getSubBlock (0, 512));
        kept->process (keptBlock.getSubBlock (0, 512));
        moved->setParameters (true, c.frequency, c.q, c.reject);
        moved->process (movedBlock.getSubBlock (512));
        kept->process (keptBlock.getSubBlock (512));

        // Outputs that match in every sample mean the moved stage kept its coefficients.
        bool identical = true;
        for (int i = 0; i < input.getNumSamples(); ++i)
            identical = identical && movedOutput.getSample (0, i) == keptOutput.getSample (0, i);

        EXPECT_EQ (identical, ! c.retunes);
    }
}
