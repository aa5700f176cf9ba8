#pragma once

#include "ui/views/SpectrumEngine.h"
#include "ui/views/StereoSampleFifo.h"

#include <vector>

/** The analysis state of one input of the spectrum (the main input or the ghost input).

    It counts frames toward the next hop, keeps the input's last analysed curves, the curves being
    drawn (eased toward the analysis by the view) and the input's own running tonal average, so
    two inputs can share one engine without mixing their states.
*/
struct SpectrumInput
{
    /** The history length that a queue needs for FFTs of fftSize points: one window plus the
        largest batch that one drain can bring (the queue's capacity minus one).
    */
    static int historyLengthFor (int fftSize, const StereoSampleFifo& queue) noexcept;

    /** All four curves become numBins values of floorDb; the next analysis snaps the display. */
    void resetCurves (int numBins, float floorDb);

    /** The tonal average restarts from silence. */
    void clearTonalAverage (int numBins);

    /** Counts the newest numNewFrames frames of the queue's history toward the next hop and
        analyses, for every hop completed, the engine's FFT size of frames that end with the frame
        completing it. Returns the number of analyses.

        While warmupFrames is above 0 the frames only fill the history: hops are counted from the
        frame after the warm-up, so that no window reaches back into a cleared history. A window
        of digital silence (every frame seen since at least one FFT size ago is 0 on both
        channels) is analysed without its transforms.

        The history must hold at least the FFT size plus numNewFrames - 1 frames, so that no
        window reaches frames that this batch has already overwritten.
    */
    int analyseNewFrames (SpectrumEngine& engine, const StereoSampleFifo& queue, int numNewFrames, int hopSize) noexcept;

    int hopCounter = 0;
    int warmupFrames = 0;
    int silentFrames = 0;       // the newest frames seen that are all 0, at most one FFT size
    std::vector<float> analysisPrimary, analysisSecondary;
    std::vector<float> displayPrimary, displaySecondary;
    bool snapDisplay = true;
    std::vector<float> tonalAverage;
};
