#pragma once

#include "ui/views/SpectrumEngine.h"
#include "ui/views/SpectrumGhostInput.h"
#include "ui/views/SpectrumInput.h"
#include "ui/views/StereoSampleFifo.h"

/** Decides when the spectrum analyses its main and ghost inputs, and owns the engine they share.

    The spectrum view calls processNewSamples() from its tick, right after its main queue was
    drained into the main history, and forwards its FFT settings here. After an FFT size change
    the first N frames only fill the history (warm-up); from then on every hopSize = N / overlap
    frames of each input complete a hop, and the newest N frames up to that frame are analysed.

    Both histories are longer than one FFT (see SpectrumInput::historyLengthFor), so every window
    is N contiguous frames in arrival order whatever the tick's batch size. The queues keep the
    capacity they were built with at every FFT size. Everything but pushGhostSamples() runs on the
    message thread.
*/
class SpectrumAnalysisScheduler
{
public:
    static constexpr int minFftOrder = 8;
    static constexpr int maxFftOrder = 14;
    static constexpr int minOverlapFactor = 2;
    static constexpr int maxOverlapFactor = 16;
    static constexpr float maxSlope = 9.0f;

    /** What one tick analysed. */
    struct TickResult
    {
        int mainAnalyses = 0;
        int ghostAnalyses = 0;
    };

    /** Analyses the given main queue (the view's own), with FFT order 13, overlap 4 and every
        curve at floorDb.
    */
    explicit SpectrumAnalysisScheduler (StereoSampleFifo& mainQueue, float floorDb = -90.0f);

    //==============================================================================
    /** Audio thread: copies the sidechain block into the ghost queue, as much as fits. */
    void pushGhostSamples (const juce::AudioBuffer<float>& buffer) noexcept;

    //==============================================================================
    /** One tick's work after numNewFrames frames were drained into the main history.

        The first N frames after an FFT size change only fill the history; hops are counted from
        the frame after them. Once the warm-up is over, every tick with new main frames also drains
        and analyses the ghost queue, whose history has the same warm-up of N frames after each
        remake (FFT size change or reset).

        While the view is not analysing (frozen or hidden) the ghost queue is emptied into its
        history, as the main queue is into the main history, and nothing is analysed; the warm-up
        is not re-armed when analysis resumes.
    */
    TickResult processNewSamples (int numNewFrames, bool analysing);

    /** Rebuilds the whole analysis for an FFT of 2^order points (order kept within 8 .. 14):
        engine, both histories, hop counters, tonal averages, every curve at floorDb, and the
        warm-up of N frames. Whatever waits in either queue is discarded.
    */
    void setFftOrder (int order, float floorDb);

    /** Overlap kept within 2 .. 16; hop size N / overlap; both inputs start counting afresh. */
    void setOverlapFactor (int factor);

    /** 0 none, 1 .. 3 third-, sixth- and twelfth-octave; any other value keeps the one in force. */
    void setSmoothingMode (int mode);

    /** The release of the ballistics, kept within 0 .. 1; a value that is not finite is ignored. */
    void setCurveDecay (float decay);

    /** The tilt in dB per octave around 1 kHz, kept within -9 .. +9; a value that is not finite
        is ignored.
    */
    void setSlope (float dbPerOctave);

    /** Every curve back to floorDb (also the engine's floor), and the ghost input remade (with
        its warm-up). The queues, the main history, the main hop counter, the main warm-up and the
        tonal averages stay.
    */
    void resetAnalysis (float floorDb);

    /** After frames were lost (the view rested): both inputs count their warm-up of N frames and
        their hops afresh, so that no window joins audio from before the loss to audio after it.
        Whatever waits in the ghost queue is discarded; the curves stay.
    */
    void restartAfterGap();

    //==============================================================================
    int getFftOrder() const noexcept            { return fftOrder; }
    int getFftSize() const noexcept             { return fftSize; }
    int getNumBins() const noexcept             { return numBins; }
    int getOverlapFactor() const noexcept       { return overlapFactor; }
    int getHopSize() const noexcept             { return hopSize; }
    int getWarmupFrames() const noexcept        { return mainInput.warmupFrames; }
    int getSmoothingMode() const noexcept       { return engine.getSmoothingMode(); }
    float getCurveDecay() const noexcept        { return engine.getRelease(); }
    float getSlope() const noexcept             { return engine.getSlope(); }

    SpectrumEngine& getEngine() noexcept                { return engine; }
    const SpectrumEngine& getEngine() const noexcept    { return engine; }
    SpectrumInput& getMainInput() noexcept              { return mainInput; }
    SpectrumGhostInput& getGhostInput() noexcept        { return ghostInput; }
    const SpectrumInput& getMainInput() const noexcept  { return mainInput; }
    const SpectrumGhostInput& getGhostInput() const noexcept { return ghostInput; }

private:
    StereoSampleFifo& mainQueue;
    int fftOrder = 13;
    int fftSize = 8192;
    int numBins = 4097;
    int overlapFactor = 4;
    int hopSize = 2048;
    SpectrumEngine engine;
    SpectrumInput mainInput;
    SpectrumGhostInput ghostInput;

    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalysisScheduler)
};
