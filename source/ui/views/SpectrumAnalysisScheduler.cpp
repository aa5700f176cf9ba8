/*
 * Schedules the spectrum's analyses for the main and ghost inputs, which share one engine.
 * setFftOrder derives the size, bins and hop, re-initialises the engine, resizes the main history,
 * resets curves and counters and arms the warm-up. Each tick, processNewSamples counts the warm-up
 * down and then lets each input analyse its new frames by hop. The other setters adjust single
 * engine or hop values without rebuilding.
 */
#include "ui/views/SpectrumAnalysisScheduler.h"

#include <algorithm>
#include <cmath>

SpectrumAnalysisScheduler::SpectrumAnalysisScheduler (StereoSampleFifo& mainQueueToAnalyse, float floorDb)
    : mainQueue (mainQueueToAnalyse)
{
    setFftOrder (fftOrder, floorDb);
}

void SpectrumAnalysisScheduler::pushGhostSamples (const juce::AudioBuffer<float>& buffer) noexcept
{
    ghostInput.fifo.pushBuffer (buffer);
}

SpectrumAnalysisScheduler::TickResult SpectrumAnalysisScheduler::processNewSamples (int numNewFrames, bool analysing)
{
    if (! analysing)
    {
        // The ghost history goes on taking frames, as the main one does, so that the first
        // windows after a resume hold contiguous audio.
        ghostInput.fifo.drainToHistory();
        return {};
    }

    if (numNewFrames <= 0)
        return {};

    // Until the main warm-up is over, frames only fill the main history and the ghost waits.
    if (mainInput.warmupFrames > numNewFrames)
    {
        // Frames that do not end the warm-up only shorten it. Neither input analyses them, and the
        // ghost queue is not drained here.
        mainInput.warmupFrames -= numNewFrames;
        mainInput.silentFrames = 0; // these frames are not looked at
        return {};
    }

    TickResult result;
    // The main input analyses from the main queue's history, which the view drained before this
    // call.
    result.mainAnalyses = mainInput.analyseNewFrames (engine, mainQueue, numNewFrames, hopSize);

    // The ghost queue is drained only here, so its analysis follows the main tick.
    const int ghostFrames = ghostInput.fifo.drainToHistory();
    result.ghostAnalyses = ghostInput.input.analyseNewFrames (engine, ghostInput.fifo, ghostFrames, hopSize);
    return result;
}

void SpectrumAnalysisScheduler::setFftOrder (int order, float floorDb)
{
    fftOrder = juce::jlimit (minFftOrder, maxFftOrder, order);
    // Order 13 gives 8192 points, 4097 bins (DC to Nyquist) and, at overlap 4, a hop of 2048. The
    // hop is never below 1.
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    hopSize = std::max (1, fftSize / overlapFactor);

    // The engine is re-initialised before the histories and curves that depend on the new size are
    // reset.
    engine.init (fftOrder, floorDb);

    // The history length depends on the FFT size, so it is set again on every order change.
    mainQueue.setHistoryLength (SpectrumInput::historyLengthFor (fftSize, mainQueue));
    mainInput.hopCounter = 0;
    mainInput.warmupFrames = fftSize;
    mainInput.resetCurves (numBins, floorDb);
    mainInput.clearTonalAverage (numBins);

    ghostInput.remake (fftSize, numBins, floorDb);
    ghostInput.input.clearTonalAverage (numBins);

    mainQueue.discardAvailable();
    ghostInput.fifo.discardAvailable();
}

void SpectrumAnalysisScheduler::restartAfterGap()
{
    // The warm-up and hop count restart for the main and ghost inputs alike.
    for (auto* input : { &mainInput, &ghostInput.input })
    {
        input->hopCounter = 0;
        input->warmupFrames = fftSize;
    }

    // Only the ghost queue is discarded here; the main queue is left as it is.
    ghostInput.fifo.discardAvailable();
}

void SpectrumAnalysisScheduler::setOverlapFactor (int factor)
{
    overlapFactor = juce::jlimit (minOverlapFactor, maxOverlapFactor, factor);
    hopSize = std::max (1, fftSize / overlapFactor);

    // Both inputs start counting toward the new hop afresh.
    mainInput.hopCounter = 0;
    ghostInput.input.hopCounter = 0;
}

void SpectrumAnalysisScheduler::setSmoothingMode (int mode)
{
    engine.setSmoothingMode (mode);
}

void SpectrumAnalysisScheduler::setCurveDecay (float decay)
{
    if (std::isfinite (decay))
        engine.setRelease (juce::jlimit (0.0f, 1.0f, decay));
}

void SpectrumAnalysisScheduler::setSlope (float dbPerOctave)
{
    if (std::isfinite (dbPerOctave))
        engine.setSlope (juce::jlimit (-maxSlope, maxSlope, dbPerOctave));
}

void SpectrumAnalysisScheduler::resetAnalysis (float floorDb)
{
    mainInput.resetCurves (numBins, floorDb);
    // The engine's floor follows the reset value, so new analyses share the floor the curves
    // restart at.
    engine.setFloorDb (floorDb);
    ghostInput.remake (fftSize, numBins, floorDb);
}
