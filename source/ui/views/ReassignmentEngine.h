#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/** Computes one row of the waterfall as a reassigned spectrum.

    Every FFT bin is moved from its centre to the instantaneous frequency of what it holds,
    measured with a second transform through the derivative of the window; a steady tone then
    lands on its true frequency instead of spreading over the bins around it. Each bin above a
    threshold is drawn into the pixel column of its reassigned frequency, keeping the largest
    magnitude per column.

    Runs on one thread; computeRow() allocates nothing once the row width has been seen.
*/
class ReassignmentEngine
{
public:
    /** Order 12 (4096 points), 48 kHz, floor -100 dB. */
    ReassignmentEngine();

    /** Rebuilds the transform, both windows and every buffer for 2^order points (order kept
        within 1 .. 16), with the given sample rate (a rate of 0 or less keeps the current one)
        and floor.
    */
    void prepare (int order, double newSampleRate, float newFloorDb);

    /** Analyses one frame of getFftSize() samples per channel into one level in dB per pixel
        column of rowValues (whose size is the row's width), placing each bin through the axis.
        Channel mode 1 analyses the left channel, any other mode the mean of both. Columns that
        receive no bin hold the floor.
    */
    void computeRow (const float* left, const float* right, int channelMode, const FrequencyAxis& axis,
                     std::vector<float>& rowValues);

    int getFftSize() const noexcept                          { return fftSize; }
    double getSampleRate() const noexcept                    { return sampleRate; }
    float getFloorDb() const noexcept                        { return floorDb; }

    /** The reassigned frequency and the magnitude of each bin of the last row (getFftSize() / 2 + 1). */
    const std::vector<float>& getBinFrequencies() const noexcept  { return binFrequencies; }
    const std::vector<float>& getBinMagnitudes() const noexcept   { return binMagnitudes; }

    /** The linear magnitude a bin must reach to be drawn: the floor plus 12 dB, in the scale
        where a full-scale sine reads 0 dB.
    */
    float getThreshold() const noexcept;

private:
    void reassignBins (const float* left, const float* right, int channelMode) noexcept;

    int fftOrder = 12;
    int fftSize = 4096;
    int numBins = 2049;
    double sampleRate = 48000.0;
    float floorDb = -100.0f;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window, windowDerivative;
    std::vector<float> spectrum, derivativeSpectrum;    // 2 N floats each, real-only transforms
    std::vector<float> binFrequencies, binMagnitudes;
    std::vector<float> accumulator;

    JUCE_DECLARE_NON_COPYABLE (ReassignmentEngine)
};
