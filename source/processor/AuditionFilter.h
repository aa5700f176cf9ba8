#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

/** One audition stage of the listening chain: a band-pass or notch made of two identical
    biquad sections in series (fourth order), centred where the spectrum's probe points.

    The message thread writes frequency, Q and type before the enabled flag; the audio thread
    reads them at the start of each block and recomputes the coefficients in place only when a
    setting has moved by more than 0.01 or the type changed, so nothing is allocated there.
    Frequency is limited to 10 Hz .. 0.49 x the sample rate and Q to 0.1 .. 30; a setting that
    is not a number counts as the lower limit.
*/
class AuditionFilter
{
public:
    /** Any thread; the enabled flag is written last. */
    void setParameters (bool enabled, float frequencyHz, float q, bool reject) noexcept;

    /** Host's prepare thread: one filter state per prepared channel, all cleared. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the filter states; the next enabled block recomputes its coefficients. */
    void reset() noexcept;

    /** Filters the block in place when enabled; channels beyond the prepared count pass. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

private:
    /** b0, a1 and a2 of the biquad, with k1 = b1 - a1 b0 and k2 = b2 - a2 b0 (see tick()). */
    struct Coefficients { float b0 = 1, k1 = 0, k2 = 0, a1 = 0, a2 = 0; };

    /** Transposed direct form II states of the two sections of one channel. */
    struct ChannelState
    {
        std::array<float, 2> first {}, second {};

        /** Flushes tiny values to zero once per block, so a decaying tail never turns denormal. */
        void snapToZero() noexcept;
    };

    void updateCoefficients (float frequency, float q, bool isNotch) noexcept;
    void filterPair (float* left, float* right, ChannelState& leftState, ChannelState& rightState, size_t numSamples) noexcept;
    void filterSingle (float* samples, ChannelState& state, size_t numSamples) noexcept;

    std::atomic<bool> enabled { false };
    std::atomic<float> frequencyHz { 1000.0f };
    std::atomic<float> qFactor { 1.0f };
    std::atomic<bool> reject { false };

    Coefficients coefficients;
    std::vector<ChannelState> states;
    double sampleRate = 44100.0;
    float lastFrequency = -1.0f;
    float lastQ = -1.0f;
    bool lastReject = false;
};
