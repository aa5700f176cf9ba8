#pragma once

#include "processor/Drand48.h"
#include "processor/PinkNoiseFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The calibration signal that can replace the main input: sine, linear sweep, white or pink
    noise, or silence, in six stereo placements.

    Audio thread only, but for prepare() and reset(), which the host calls between blocks.
    Phases, sweep position and noise states carry over from block to block.
*/
class TestSignalGenerator
{
public:
    enum Type { sine, sweep, whiteNoise, pinkNoise, silence };
    enum StereoMode { mono, antiPhase, leftOnly, rightOnly, decorrelated, quadrature };

    struct Settings
    {
        int type = sine;
        int stereoMode = mono;
        float frequencyHz = 1000.0f;
        float levelDb = -18.0f;
        float sweepRate = 10.0f;   // seconds per decade; one pass from 20 Hz to the top takes three
    };

    /** Takes the sample rate (44100 when it is 0 or less), then resets. */
    void prepare (double newSampleRate) noexcept;

    /** Restarts the oscillators and pink filters; the noise generators run on. */
    void reset() noexcept;

    /** Overwrites every channel of the bus: channels 0 and 1 with the signal, others with silence. */
    void render (juce::AudioBuffer<float>& bus, const Settings& settings) noexcept;

    /** The highest frequency played at a rate, and the sweep's top: 20 kHz, or 95 % of the
        Nyquist frequency where that is lower (below 42.1 kHz; 10474 Hz at 22.05 kHz), so that
        nothing aliases; never below 40 Hz. A rate of 0 or less counts as 44100, as in prepare().
    */
    static double highestFrequency (double sampleRate) noexcept;

    /** The frequency that a sine set to the given frequency plays at a rate. */
    static double playedFrequency (double frequencyHz, double sampleRate) noexcept;

    double getSampleRate() const noexcept       { return sampleRate; }
    double getSweepFrequency() const noexcept   { return sweepFrequency; }

private:
    static constexpr int chunkFrames = 256;

    /** What a block's settings come to, worked out once per block. */
    struct BlockConstants
    {
        int type;
        double sineIncrement;      // radians per sample
        double sweepIncrement;     // hertz per sample
        double sweepTop;           // hertz
        bool needsRight;           // the right channel carries a signal of its own
        bool quadratureRight;      // ... a quarter period behind the left
    };

    BlockConstants makeBlockConstants (const Settings& settings) const noexcept;
    void generate (float* left, float* right, int numFrames, const BlockConstants& block) noexcept;

    enum class Right { none, quadrature, decorrelated };

    template <bool isSweep, Right right>
    void generateOscillator (float* left, float* rightOut, int numFrames, double increment, double sweepTop) noexcept;

    template <bool pink>
    void generateNoise (float* left, float* right, int numFrames, bool needsRight) noexcept;

    double sampleRate = 44100.0;
    double phase = 0.0;
    double phase2 = 0.0;
    double sweepFrequency = 0.0;
    Drand48 random1 { 0x12345679 };
    Drand48 random2 { 0x7abcdef1 };
    Drand48 random3 { 0x5eed1ce5 };
    PinkNoiseFilter pink1, pink2;
};
