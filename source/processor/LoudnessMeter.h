#pragma once

#include "processor/LoudnessHistogram.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

/** Loudness after ITU-R BS.1770 with the EBU R128 quantities: momentary (400 ms) and short-term
    (3 s) loudness, gated integrated loudness, loudness range (EBU Tech 3342), the sample peak of
    the last 3 s, their maxima and two dynamics ratios.

    The audio thread alone calls process(); it gathers K-weighted energy in 100 ms blocks and
    publishes every reading as an atomic once per finished block, so the getters may be called
    from any thread. -100 means that no value exists yet; the two ratios read 0 then.

    Integrated loudness and loudness range cover the whole programme since the last prepare or
    reset (no window that holds audio from before a reset counts), at any length and any finite level: their values are kept as histograms of fine steps
    (LoudnessHistogram), about 0.2 MB each. Their walks and a Reset touch a few hundred entries.
    Block energies are held in double precision and the windows are summed afresh from them at
    every block, so no finite input, however loud, can overflow them or leave an offset behind.

    All histories are allocated by the constructor; prepare() only clears them, so a reader on
    another thread never sees freed memory and the audio thread never allocates.
*/
class LoudnessMeter
{
public:
    LoudnessMeter();

    /** Host's prepare thread: new sample rate, filters, histories and readings start over. */
    void prepare (double sampleRate);

    /** Audio thread: measures channels 0 and 1 (a one-channel buffer counts on both sides). */
    void process (const juce::AudioBuffer<float>& buffer) noexcept;

    float getMomentaryLufs() const noexcept            { return momentary.load(); }
    float getShortTermLufs() const noexcept            { return shortTerm.load(); }
    float getIntegratedLufs() const noexcept           { return integrated.load(); }
    float getShortTermPeakDb() const noexcept          { return shortTermPeak.load(); }
    float getPeakToShortTermRatio() const noexcept     { return peakToShortTerm.load(); }
    float getShortTermPeakHeadroom() const noexcept;
    float getLoudnessRange() const noexcept            { return range.load(); }
    float getMaxMomentaryLufs() const noexcept         { return maxMomentary.load(); }
    float getMaxShortTermLufs() const noexcept         { return maxShortTerm.load(); }
    float getMaxPeakDb() const noexcept                { return maxPeak.load(); }
    float getPeakToLoudnessRatio() const noexcept      { return peakToLoudness.load(); }

    /** Copies the newest short-term values (LUFS, one per 100 ms), oldest first; returns how many. */
    int copyLufsHistory (float* destination, int count) const noexcept;

    /** The bytes the meter takes, its own size and what it allocated. */
    std::size_t bytes() const noexcept;

    /** Any thread: from the start of the next buffer that process() is given, integrated
        loudness, range, the maxima, both ratios and the history read as a meter prepared there
        would; the live momentary and short-term readouts keep their full windows.
    */
    void requestLufsReset() noexcept                   { resetRequested.store (true); }

private:
    /** A biquad in transposed direct form II, computed in double precision. */
    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    struct BiquadState
    {
        double s1 = 0, s2 = 0;
    };

    template <bool stereo>
    void accumulate (const float* left, const float* right, int numSamples) noexcept;

    /** K-weights samples into blockSum and blockPeak. The plain pass changes nothing and returns
        false when it meets a value beyond float's range; the careful pass always takes them in.
    */
    template <bool stereo, bool careful>
    bool weigh (const float* left, const float* right, int numSamples) noexcept;
    void finishBlock() noexcept;
    double sumOfNewestEnergies (int count) const noexcept;
    float newestPeak (int count) const noexcept;
    void updateIntegrated() noexcept;
    void updateRange() noexcept;
    /** Clears the measurements, the filters and the unfinished block: what follows is measured
        as by a meter prepared now. The live windows keep their blocks. */
    void startAfresh() noexcept;
    void appendDisplayValue (float lufs) noexcept;

    static constexpr int ringSize = 30;          // 3 s of 100 ms blocks
    static constexpr int momentaryBlocks = 4;    // 400 ms
    static constexpr int displayCapacity = 3000; // five minutes

    double sampleRate = 48000.0;
    int blockSize = 4800;
    int blockFill = 0;
    double blockSum = 0.0;
    float blockPeak = 0.0f;

    Biquad shelf, highPass;
    BiquadState leftShelf, leftHighPass, rightShelf, rightHighPass;

    std::array<double, ringSize> energyRing {};
    int energyIndex = 0, energyCount = 0;
    int freshBlocks = 0;   // blocks since the last prepare or reset, up to ringSize

    std::array<float, ringSize> peakRing {};
    int peakIndex = 0, peakCount = 0;

    LoudnessHistogram gatingHistogram;   // momentary mean squares
    LoudnessHistogram rangeHistogram;    // short-term mean squares

    std::unique_ptr<std::atomic<float>[]> displayHistory;
    std::atomic<int> displayWritten { 0 };

    std::atomic<bool> resetRequested { false };

    std::atomic<float> momentary { -100.0f }, shortTerm { -100.0f }, integrated { -100.0f },
                       shortTermPeak { -100.0f }, peakToShortTerm { 0.0f }, range { -100.0f },
                       maxMomentary { -100.0f }, maxShortTerm { -100.0f }, maxPeak { -100.0f },
                       peakToLoudness { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (LoudnessMeter)
};
