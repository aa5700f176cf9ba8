#pragma once

#include "ui/views/ISmoothingStrategy.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/** Turns a window of two-channel audio into two curves of levels in dB, one value per FFT bin.

    Each analysis splits the channels by the channel mode (mid and side, left and right, or the
    transient and tonal parts of the mid signal), applies a periodic four-term Blackman-Harris
    window, takes magnitudes with juce::dsp::FFT, tilts them by a slope around 1 kHz, converts them
    to dB with a floor, applies attack/release ballistics against the previous curve and smooths
    the result over fractional-octave bands.

    The engine keeps no audio and no per-input state: the caller hands it the circular history,
    the two output curves (which carry the ballistics from one analysis to the next) and the
    running tonal average of its input, so one engine can serve several inputs. Everything runs
    on one thread; processFrame() allocates nothing.
*/
class SpectrumEngine
{
public:
    enum ChannelMode
    {
        midSide = 0,
        leftRight = 1,
        tonalTransient = 2,
        monoSum = 3
    };

    /** Order 13 (8192 points), 44.1 kHz, no smoothing, no slope, release 0.95, floor -90 dB. */
    SpectrumEngine();

    /** Rebuilds every table and buffer for an FFT of 2^order points (order kept within 1 .. 16)
        and sets the floor. The sample rate, slope and smoothing mode stay.
    */
    void init (int order, float newFloorDb);

    /** Rebuilds the smoothing ranges and the tilt table for a new sample rate (a rate of 0 or
        less keeps the current one).
    */
    void setSampleRate (double newSampleRate);

    /** 0 none, 1 third-octave, 2 sixth-octave, 3 twelfth-octave; any other value keeps the
        smoothing in force. The ranges are rebuilt in every case.
    */
    void setSmoothingMode (int mode);

    /** Rebuilds the per-bin tilt gains for the current slope, sample rate and FFT size. */
    void computeTiltTable();

    /** Sets the tilt in dB per octave around 1 kHz and rebuilds the tilt table. */
    void setSlope (float dbPerOctave);

    void setChannelMode (int mode) noexcept     { channelMode = mode; }
    void setRelease (float factor) noexcept     { release = factor; }
    void setFloorDb (float newFloorDb) noexcept { floorDb = newFloorDb; }

    /** Analyses the fftSize frames that start at startIndex of a circular history of
        historyLength frames (wrapping at its end) into primaryOut and secondaryOut.

        The curves and tonalAverage must each hold getNumBins() values, and the history at least
        getFftSize() frames; otherwise nothing is analysed. tonalAverage is read and updated in
        the tonal/transient mode only. Magnitudes that are not finite (a NaN or infinite sample
        in the window) read as silence, so they leave no trace in the curves or the average.
    */
    void processFrame (const float* history0, const float* history1, int historyLength, int startIndex,
                       std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                       std::vector<float>& tonalAverage) noexcept;

    /** What processFrame gives for a window of digital silence (every sample 0), without the
        windowing and the transforms: their magnitudes are all 0.
    */
    void processSilentFrame (std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                             std::vector<float>& tonalAverage) noexcept;

    //==============================================================================
    int getFftOrder() const noexcept                        { return fftOrder; }
    int getFftSize() const noexcept                         { return fftSize; }
    int getNumBins() const noexcept                         { return numBins; }
    int getChannelMode() const noexcept                     { return channelMode; }
    int getSmoothingMode() const noexcept                   { return smoothingMode; }
    float getSlope() const noexcept                         { return slope; }
    float getRelease() const noexcept                       { return release; }
    float getFloorDb() const noexcept                       { return floorDb; }
    double getSampleRate() const noexcept                   { return sampleRate; }
    const std::vector<float>& getWindow() const noexcept    { return window; }
    const std::vector<float>& getTiltGains() const noexcept { return tiltGains; }
    const std::vector<BinRange>& getBinRanges() const noexcept { return binRanges; }

    /** Full scale of a bin-centred sine under this window: 2 / (coherent gain 0.35875). */
    static constexpr float magnitudeScale = 5.5749f;
    static constexpr float tonalSmoothing = 0.85f;
    static constexpr float attackThresholdDb = 0.5f;
    static constexpr float slopeThreshold = 0.001f;

private:
    void splitAndWindow (const float* history0, const float* history1, int historyLength, int startIndex) noexcept;
    void transform (std::vector<float>& work) const noexcept;
    void applyTilt (std::vector<float>& work) const noexcept;
    void splitTonalAndTransient (std::vector<float>& tonalAverage) noexcept;
    void levelsWithBallistics (const std::vector<float>& work, std::vector<float>& out) const noexcept;
    bool canTake (const std::vector<float>& primaryOut, const std::vector<float>& secondaryOut,
                  const std::vector<float>& tonalAverage) const noexcept;
    void levelsOfMagnitudes (std::vector<float>& primaryOut, std::vector<float>& secondaryOut,
                             std::vector<float>& tonalAverage) noexcept;

    int fftOrder = 13;
    int fftSize = 8192;
    int numBins = 4097;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    std::vector<float> workPrimary, workSecondary;
    std::vector<BinRange> binRanges;
    std::vector<float> smoothScratch;
    std::vector<float> prefixSums;
    std::unique_ptr<ISmoothingStrategy> smoothing;
    std::vector<float> tiltGains;
    int channelMode = midSide;
    int smoothingMode = 0;
    float slope = 0.0f;
    float release = 0.95f;
    float floorDb = -90.0f;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE (SpectrumEngine)
};
