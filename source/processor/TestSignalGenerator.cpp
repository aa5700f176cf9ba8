/*
 * Produces the calibration signal in chunks of 256 frames. render works out the block's constants
 * once, generate picks the oscillator or noise routine for the type and stereo layout, and render
 * mixes the raw left and right signals into channels 0 and 1 with the level gain. The phases,
 * sweep position, noise generators and pink filters live in the object and carry across calls, so
 * consecutive blocks join without a jump. Template arguments fix the sweep and right-channel
 * choices at compile time, leaving the per-sample loops free of those branches.
 */
#include "processor/TestSignalGenerator.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;
    constexpr double sweepLow = 20.0;
    constexpr double highestAudible = 20000.0;
    constexpr double shareOfNyquist = 0.95;
    constexpr double sweepDecades = 3.0;
    constexpr double fallbackRate = 44100.0;

    // Played frequencies are capped below Nyquist, so a step is always under π and one subtraction
    // is enough to keep the phase in 0..2π.
    inline double advance (double phase, double increment) noexcept
    {
        phase += increment;
        return phase >= twoPi ? phase - twoPi : phase;
    }
}

double TestSignalGenerator::highestFrequency (double rate) noexcept
{
    const double rateInUse = rate > 0.0 ? rate : fallbackRate;
    // For example, 44.1 kHz gives 0.95 × 22050 = 20947.5, capped to 20000, and 22.05 kHz gives
    // 10473.75. The 40 Hz floor only applies at rates below about 84 Hz.
    return juce::jmax (2.0 * sweepLow, juce::jmin (highestAudible, shareOfNyquist * rateInUse / 2.0));
}

double TestSignalGenerator::playedFrequency (double frequencyHz, double rate) noexcept
{
    // A sine set to 30 kHz at 44.1 kHz plays at 20 kHz, and one set to 5 Hz plays at 20 Hz.
    return juce::jlimit (sweepLow, highestFrequency (rate), frequencyHz);
}

void TestSignalGenerator::prepare (double newSampleRate) noexcept
{
    // A rate of 0, a negative rate or NaN all fail the test and become 44100, so the later
    // divisions by sampleRate never divide by zero.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackRate;
    reset();
}

void TestSignalGenerator::reset() noexcept
{
    phase = 0.0;
    // The decorrelated right sine takes its start phase from random3, so it does not begin in step
    // with the left, which restarts at 0.
    phase2 = static_cast<double> (random3.nextBits()) / 4294967296.0 * twoPi;
    sweepFrequency = sweepLow;
    pink1.reset();
    pink2.reset();
}

template <bool isSweep, TestSignalGenerator::Right right>
void TestSignalGenerator::generateOscillator (float* left, float* rightOut, int numFrames, double increment, double sweepTop) noexcept
{
    const double sweepSpan = sweepTop - sweepLow;

    for (int i = 0; i < numFrames; ++i)
    {
        double step = increment;

        if constexpr (isSweep)
        {
            // The sweep rises by a fixed number of hertz each sample and wraps back by the span
            // when it passes the top, giving a sawtooth in frequency. The while loops also cope
            // with steps larger than the span.
            sweepFrequency += increment;
            while (sweepFrequency > sweepTop)  sweepFrequency -= sweepSpan;
            while (sweepFrequency < sweepLow)  sweepFrequency += sweepSpan;
            // The step is recomputed from the current frequency on every sample, and the phase
            // accumulates it, so the changing frequency never makes the phase jump.
            step = sweepFrequency * twoPi / sampleRate;
        }

        phase = advance (phase, step);
        left[i] = static_cast<float> (std::sin (phase));

        if constexpr (right == Right::quadrature)
            rightOut[i] = static_cast<float> (std::sin (phase - halfPi));

        if constexpr (right == Right::decorrelated)
        {
            // phase2 advances by the same step as the left, so the right keeps the left's
            // frequency and only its start phase differs.
            phase2 = advance (phase2, step);
            rightOut[i] = static_cast<float> (std::sin (phase2));
        }
    }
}

template <bool pink>
void TestSignalGenerator::generateNoise (float* left, float* right, int numFrames, bool needsRight) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        // Each side is filled from its own generator in a separate pass. When the right side is
        // not needed, random2 is not advanced.
        const float white = random1.nextWhite();
        left[i] = pink ? pink1.process (white) : white;
    }

    if (! needsRight)
        return;

    for (int i = 0; i < numFrames; ++i)
    {
        const float white = random2.nextWhite();
        right[i] = pink ? pink2.process (white) : white;
    }
}

TestSignalGenerator::BlockConstants TestSignalGenerator::makeBlockConstants (const Settings& settings) const noexcept
{
    const double frequency = playedFrequency (static_cast<double> (settings.frequencyHz), sampleRate);
    const double rate = juce::jlimit (1.0, 60.0, static_cast<double> (settings.sweepRate));
    const double sweepTop = highestFrequency (sampleRate);
    // Only these two modes need a right signal of their own; the other modes build the right
    // channel from the left through render's mix factors.
    const bool needsRight = settings.stereoMode == decorrelated || settings.stereoMode == quadrature;

    // The sweep increment is the span over the samples in one pass. At 48 kHz with a rate of 10,
    // that is 19980 / (10 × 3 × 48000) ≈ 0.0139 Hz per sample, so one pass from 20 Hz to 20 kHz
    // takes 30 s.
    return { settings.type,
             twoPi * frequency / sampleRate,
             (sweepTop - sweepLow) / (rate * sweepDecades * sampleRate),
             sweepTop,
             needsRight,
             settings.stereoMode == quadrature };
}

void TestSignalGenerator::generate (float* left, float* right, int numFrames, const BlockConstants& block) noexcept
{
    const double sineIncrement = block.sineIncrement;
    const double sweepIncrement = block.sweepIncrement;
    const bool needsRight = block.needsRight;
    const bool quadratureRight = block.quadratureRight;

    switch (block.type)
    {
        case sine:
            if (! needsRight)        generateOscillator<false, Right::none> (left, right, numFrames, sineIncrement, block.sweepTop);
            else if (quadratureRight) generateOscillator<false, Right::quadrature> (left, right, numFrames, sineIncrement, block.sweepTop);
            else                     generateOscillator<false, Right::decorrelated> (left, right, numFrames, sineIncrement, block.sweepTop);
            return;

        case sweep:
            if (! needsRight)        generateOscillator<true, Right::none> (left, right, numFrames, sweepIncrement, block.sweepTop);
            else if (quadratureRight) generateOscillator<true, Right::quadrature> (left, right, numFrames, sweepIncrement, block.sweepTop);
            else                     generateOscillator<true, Right::decorrelated> (left, right, numFrames, sweepIncrement, block.sweepTop);
            return;

        case whiteNoise: generateNoise<false> (left, right, numFrames, needsRight); return;
        case pinkNoise:  generateNoise<true> (left, right, numFrames, needsRight); return;

        default:
            // Silence, and any type value outside the enum, zeroes both scratch buffers.
            std::fill_n (left, numFrames, 0.0f);
            std::fill_n (right, numFrames, 0.0f);
            return;
    }
}

void TestSignalGenerator::render (juce::AudioBuffer<float>& bus, const Settings& settings) noexcept
{
    const int numChannels = bus.getNumChannels();
    const int numSamples = bus.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // Levels at or below −100 dB give a gain of exactly 0.
    const float gain = juce::Decibels::decibelsToGain (settings.levelDb, -100.0f);
    const int mode = settings.stereoMode;
    const auto constants = makeBlockConstants (settings);

    // Where L and R go, per stereo mode: left = l0 * L + r0 * R, right = l1 * L + r1 * R.
    float l0 = 0, r0 = 0, l1 = 0, r1 = 0;

    switch (mode)
    {
        // In the anti-phase case, right = −left; leftOnly and rightOnly leave the other channel at
        // 0.
        case mono:         l0 = 1; l1 = 1;  break;
        case antiPhase:    l0 = 1; l1 = -1; break;
        case leftOnly:     l0 = 1;          break;
        case rightOnly:    l1 = 1;          break;
        case decorrelated:
        case quadrature:   l0 = 1; r1 = 1;  break;
        default:                            break;
    }

    float* out0 = bus.getWritePointer (0);
    // On a mono bus only channel 0 is written, with the left mix.
    float* out1 = numChannels > 1 ? bus.getWritePointer (1) : nullptr;

    // right starts zeroed because modes without a right signal never write to it. A zero factor
    // times an uninitialised value could still come out as NaN.
    float left[chunkFrames], right[chunkFrames] {};

    for (int start = 0; start < numSamples; start += chunkFrames)
    {
        const int n = std::min (chunkFrames, numSamples - start);
        generate (left, right, n, constants);

        for (int i = 0; i < n; ++i)
        {
            const float l = left[i] * gain;
            const float r = right[i] * gain;
            out0[start + i] = l0 * l + r0 * r;

            if (out1 != nullptr)
                out1[start + i] = l1 * l + r1 * r;
        }
    }

    for (int channel = 2; channel < numChannels; ++channel)
        bus.clear (channel, 0, numSamples);
}
