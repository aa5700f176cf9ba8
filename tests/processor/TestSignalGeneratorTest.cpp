/*
 * Renders TestSignalGenerator output into pre-filled buffers and compares it with models written
 * in the test. The models are a phase-accumulating sine, seeded juce::Random draws for white
 * noise, a filter for pink noise and a linear frequency sweep. Stereo modes, limits and fallbacks,
 * state carried across blocks, and what reset clears and keeps are checked the same way.
 */
#include "processor/TestSignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    // Default level of the settings, about 0.126 linear.
    const float minus18dB = static_cast<float> (std::pow (10.0, -18.0 / 20.0));

    using Settings = TestSignalGenerator::Settings;

    // Everything except type and stereo mode keeps its default, which per the sine test is 1 kHz
    // at -18 dB.
    Settings makeSettings (int type, int stereoMode)
    {
        Settings s;
        s.type = type;
        s.stereoMode = stereoMode;
        return s;
    }

    /** At 0 dBFS, so that samples compare directly with sin() and the noise generators. */
    Settings makeFullScaleSettings (int type, int stereoMode)
    {
        auto s = makeSettings (type, stereoMode);
        s.levelDb = 0.0f;
        return s;
    }

    // Pre-filling with 0.75 makes any sample the generator fails to write show up.
    juce::AudioBuffer<float> render (TestSignalGenerator& generator, const Settings& settings, int numSamples, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.75f, numSamples);
        generator.render (buffer, settings);
        return buffer;
    }

    /** juce::Random with a given seed is the reference for the noise generators. */
    float referenceWhite (juce::Random& random)
    {
        // Maps nextFloat's 0..1 onto -1..1.
        return 2.0f * random.nextFloat() - 1.0f;
    }

    /** The refined pink filter, written out from its published coefficients. */
    struct ReferencePink
    {
        float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

        float process (float w)
        {
            // Six one-pole sections, each fed the white sample.
            b0 = 0.99886f * b0 + 0.0555179f * w;
            b1 = 0.99332f * b1 + 0.0750759f * w;
            b2 = 0.969f * b2 + 0.153852f * w;
            b3 = 0.8665f * b3 + 0.3104856f * w;
            b4 = 0.55f * b4 + 0.5329522f * w;
            b5 = -0.7616f * b5 - 0.016898f * w;
            const float out = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w) * 0.11f;
            // b6 is updated after the output, so the output uses the previous sample's 0.115926 *
            // w term.
            b6 = 0.115926f * w;
            return out;
        }
    };
}

TEST (TestSignalGenerator, MonoSineIsTheSameOnBothChannelsAtTheRequestedPeak)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    // 4800 samples at 48 kHz is 100 ms, exactly 100 periods of 1 kHz.
    const auto out = render (generator, makeSettings (TestSignalGenerator::sine, TestSignalGenerator::mono), 4800);

    double phase = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        // Phase advances before the sample is taken, so the first sample is sin(2π · 1000 / 48000)
        // rather than 0.
        phase += twoPi * 1000.0 / 48000.0;
        if (phase >= twoPi)
            phase -= twoPi;

        const float expected = static_cast<float> (std::sin (phase)) * minus18dB;
        ASSERT_FLOAT_EQ (out.getSample (0, i), expected) << i;
        ASSERT_EQ (out.getSample (1, i), out.getSample (0, i));
    }

    EXPECT_NEAR (out.getMagnitude (0, 0, 4800), minus18dB, 1e-5f);
}

TEST (TestSignalGenerator, StereoPlacementOfEachMode)
{
    struct Case { int mode; float leftSign; float rightSign; };
    // 9 is no known mode, so both channels must be silent.
    const Case cases[] = {
        { TestSignalGenerator::mono,      1.0f,  1.0f },
        { TestSignalGenerator::antiPhase, 1.0f, -1.0f },
        { TestSignalGenerator::leftOnly,  1.0f,  0.0f },
        { TestSignalGenerator::rightOnly, 0.0f,  1.0f },
        { 9,                              0.0f,  0.0f },
    };

    for (const auto& c : cases)
    {
        TestSignalGenerator generator, reference;
        generator.prepare (44100.0);
        reference.prepare (44100.0);

        const auto out = render (generator, makeSettings (TestSignalGenerator::sine, c.mode), 512);
        const auto mono = render (reference, makeSettings (TestSignalGenerator::sine, TestSignalGenerator::mono), 512);

        for (int i = 0; i < 512; ++i)
        {
            // Exact equality with a mono reference: each mode only flips the sign of a channel or
            // zeroes it.
            ASSERT_EQ (out.getSample (0, i), c.leftSign * mono.getSample (0, i)) << "mode " << c.mode;
            ASSERT_EQ (out.getSample (1, i), c.rightSign * mono.getSample (0, i)) << "mode " << c.mode;
        }
    }
}

TEST (TestSignalGenerator, QuadratureSineLagsByAQuarterPeriod)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    auto settings = makeFullScaleSettings (TestSignalGenerator::sine, TestSignalGenerator::quadrature);
    const auto out = render (generator, settings, 960);

    // 1 kHz at 48 kHz: a quarter period is 12 samples.
    for (int i = 12; i < 960; ++i)
        ASSERT_NEAR (out.getSample (1, i), out.getSample (0, i - 12), 1e-5f) << i;
}

TEST (TestSignalGenerator, DecorrelatedSineStartsAtTheRandomPhaseOfTheThirdGenerator)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    auto settings = makeFullScaleSettings (TestSignalGenerator::sine, TestSignalGenerator::decorrelated);
    const auto out = render (generator, settings, 256);

    juce::Random random3 (0x5eed1ce5);
    // An unsigned 32-bit draw scaled onto 0..2π, for example a draw of 2^31 gives a phase of π.
    double phase2 = static_cast<double> (static_cast<juce::uint32> (random3.nextInt())) / 4294967296.0 * twoPi;

    for (int i = 0; i < 256; ++i)
    {
        phase2 += twoPi * 1000.0 / 48000.0;
        if (phase2 >= twoPi)
            phase2 -= twoPi;
        ASSERT_NEAR (out.getSample (1, i), std::sin (phase2), 1e-6) << i;
    }
}

TEST (TestSignalGenerator, NoiseIsBitExactToTheSeededGenerators)
{
    for (const int mode : { TestSignalGenerator::mono, TestSignalGenerator::decorrelated, TestSignalGenerator::quadrature })
    {
        TestSignalGenerator generator;
        generator.prepare (48000.0);
        auto settings = makeFullScaleSettings (TestSignalGenerator::whiteNoise, mode);
        const auto out = render (generator, settings, 3000);

        juce::Random random1 (0x12345679), random2 (0x7abcdef1);
        // In mono the right channel copies the left; other modes draw it from the second
        // generator.
        const bool independentRight = mode != TestSignalGenerator::mono;

        for (int i = 0; i < 3000; ++i)
        {
            const float left = referenceWhite (random1);
            ASSERT_EQ (out.getSample (0, i), left) << i;
            ASSERT_EQ (out.getSample (1, i), independentRight ? referenceWhite (random2) : left) << i;
        }
    }
}

TEST (TestSignalGenerator, PinkNoiseFollowsTheRefinedFilter)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    // In quadrature mode pink noise also takes an independent generator for the right channel.
    auto settings = makeFullScaleSettings (TestSignalGenerator::pinkNoise, TestSignalGenerator::quadrature);
    const auto out = render (generator, settings, 2000);

    juce::Random random1 (0x12345679), random2 (0x7abcdef1);
    ReferencePink left, right;

    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_NEAR (out.getSample (0, i), left.process (referenceWhite (random1)), 1e-6f) << i;
        ASSERT_NEAR (out.getSample (1, i), right.process (referenceWhite (random2)), 1e-6f) << i;
    }
}

TEST (TestSignalGenerator, SweepRisesLinearlyAndRestartsAfterThreeTimesTheRate)
{
    constexpr double rate = 48000.0;
    TestSignalGenerator generator;
    generator.prepare (rate);
    auto settings = makeSettings (TestSignalGenerator::sweep, TestSignalGenerator::mono);
    // A span of 19980 Hz (20 Hz to 20 kHz) over 3 × 10 = 30 s gives 666 Hz per second.
    settings.sweepRate = 10.0f;

    // 19980 Hz in 30 s: 666 Hz per second, the same every second.
    double previous = generator.getSweepFrequency();
    for (int second = 1; second <= 29; ++second)
    {
        render (generator, settings, static_cast<int> (rate));
        EXPECT_NEAR (generator.getSweepFrequency() - previous, 666.0, 1e-6) << second;
        previous = generator.getSweepFrequency();
    }

    // After 30 s the frequency is 20 + 30 * 666 = 20000 Hz; 10 more samples pass the top, and it
    // wraps to about 20.1 Hz.
    render (generator, settings, static_cast<int> (rate) + 10);
    EXPECT_LT (generator.getSweepFrequency(), 30.0);
}

// Below 42.1 kHz the sweep turns at 95 % of the Nyquist frequency instead of 20 kHz, in the same
// time: nothing it plays can alias.
TEST (TestSignalGenerator, SweepStaysBelowTheNyquistFrequency)
{
    for (const double rate : { 22050.0, 32000.0 })
    {
        SCOPED_TRACE (rate);
        TestSignalGenerator generator;
        generator.prepare (rate);
        auto settings = makeSettings (TestSignalGenerator::sweep, TestSignalGenerator::mono);
        settings.sweepRate = 1.0f;

        double highest = 0.0;
        for (int block = 0; block < 4 * 3 * 100; ++block)   // a pass takes 3 s; 4 passes in 10 ms blocks
        {
            // 22050 / 100 truncates to 220 samples per block.
            render (generator, settings, static_cast<int> (rate / 100.0));
            highest = std::max (highest, generator.getSweepFrequency());
        }

        // At 22.05 kHz the turn must lie between 10363.5 Hz and 10473.75 Hz.
        EXPECT_LE (highest, 0.95 * rate / 2.0);
        EXPECT_GT (highest, 0.94 * rate / 2.0);
    }
}

TEST (TestSignalGenerator, SweepSamplesFollowTheRisingPhase)
{
    constexpr double rate = 48000.0;
    TestSignalGenerator generator;
    generator.prepare (rate);
    auto settings = makeFullScaleSettings (TestSignalGenerator::sweep, TestSignalGenerator::quadrature);
    settings.sweepRate = 1.0f;
    const auto out = render (generator, settings, 96000);

    double frequency = 20.0, phase = 0.0;
    // 19980 Hz over 3 s at 48 kHz is about 0.139 Hz per sample.
    const double step = 19980.0 / (1.0 * 3.0 * rate);
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        frequency += step;
        while (frequency > 20000.0) frequency -= 19980.0;
        phase += frequency * twoPi / rate;
        if (phase >= twoPi)
            phase -= twoPi;

        ASSERT_NEAR (out.getSample (0, i), std::sin (phase), 1e-4) << i;
        // The right channel lags a quarter period at the current phase.
        ASSERT_NEAR (out.getSample (1, i), std::sin (phase - twoPi / 4.0), 1e-4) << i;
    }
}

TEST (TestSignalGenerator, ResetClearsThePinkFiltersButLetsTheNoiseRunOn)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    auto settings = makeFullScaleSettings (TestSignalGenerator::pinkNoise, TestSignalGenerator::mono);
    // 1000 draws go into the filter before the reset.
    render (generator, settings, 1000);
    generator.reset();
    const auto afterReset = render (generator, settings, 500);

    // The generator continues from its 1001st draw, into a filter that starts from rest.
    juce::Random random1 (0x12345679);
    for (int i = 0; i < 1000; ++i)
        referenceWhite (random1);

    ReferencePink fresh;
    for (int i = 0; i < 500; ++i)
        ASSERT_NEAR (afterReset.getSample (0, i), fresh.process (referenceWhite (random1)), 1e-6f) << i;
}

TEST (TestSignalGenerator, SilenceAndUnknownTypesWriteZerosAndExtraChannelsAreCleared)
{
    // Both the silence type and the unknown type 17 must write zeros to all four channels.
    for (const int type : { static_cast<int> (TestSignalGenerator::silence), 17 })
    {
        TestSignalGenerator generator;
        generator.prepare (48000.0);
        const auto out = render (generator, makeSettings (type, TestSignalGenerator::mono), 64, 4);

        for (int c = 0; c < 4; ++c)
            EXPECT_EQ (out.getMagnitude (c, 0, 64), 0.0f) << "type " << type << " channel " << c;
    }

    TestSignalGenerator generator;
    generator.prepare (48000.0);
    const auto out = render (generator, makeSettings (TestSignalGenerator::sine, TestSignalGenerator::mono), 64, 3);
    EXPECT_GT (out.getMagnitude (0, 0, 64), 0.0f);
    // With three channels, the third is cleared while the first carries the sine.
    EXPECT_EQ (out.getMagnitude (2, 0, 64), 0.0f);
}

TEST (TestSignalGenerator, ClampsAndFallbacks)
{
    TestSignalGenerator generator;
    // A zero rate falls back to 44.1 kHz.
    generator.prepare (0.0);
    EXPECT_EQ (generator.getSampleRate(), 44100.0);

    // Frequencies outside 20 Hz .. 20 kHz are limited to the range.
    TestSignalGenerator low, lowest;
    auto settings = makeSettings (TestSignalGenerator::sine, TestSignalGenerator::mono);
    settings.frequencyHz = 1.0f;
    auto limited = settings;
    limited.frequencyHz = 20.0f;
    const auto a = render (low, settings, 256);
    // A request for 1 Hz must produce the same samples as 20 Hz.
    const auto b = render (lowest, limited, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));

    // A level at or below -100 dB is silence.
    TestSignalGenerator quiet;
    settings.levelDb = -120.0f;
    // -120 dB is below the -100 dB floor; the magnitude here is taken over every channel.
    EXPECT_EQ (render (quiet, settings, 64).getMagnitude (0, 64), 0.0f);
}

TEST (TestSignalGenerator, StateCarriesOverBlocksAndResetRestartsTheOscillator)
{
    TestSignalGenerator split, whole;
    split.prepare (48000.0);
    whole.prepare (48000.0);
    const auto settings = makeSettings (TestSignalGenerator::sine, TestSignalGenerator::mono);

    const auto first = render (split, settings, 100);
    const auto second = render (split, settings, 156);
    const auto all = render (whole, settings, 256);

    // Splitting into 100 and 156 samples must give the same samples as one 256-sample render.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (first.getSample (0, i), all.getSample (0, i));
    for (int i = 0; i < 156; ++i)
        ASSERT_EQ (second.getSample (0, i), all.getSample (0, 100 + i));

    // reset puts the oscillator phase back to its start, so the next 100 samples repeat the first
    // 100.
    split.reset();
    const auto restarted = render (split, settings, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (restarted.getSample (0, i), all.getSample (0, i));
}
