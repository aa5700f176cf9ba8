/*
 * Manages one input's hop counting and curves against a shared engine: for each batch of new
 * frames it decides frame by frame when a window is due and whether it is silent.
 */
#include "ui/views/SpectrumInput.h"

#include "ui/views/RingIndex.h"

#include <algorithm>

int SpectrumInput::historyLengthFor (int fftSize, const StereoSampleFifo& queue) noexcept
{
    // For an FFT of 8192 points and a queue capacity of 32768 this is 8192 + 32768 - 1 = 40959
    // frames.
    return fftSize + queue.getCapacity() - 1;
}

void SpectrumInput::resetCurves (int numBins, float floorDb)
{
    const auto size = static_cast<size_t> (numBins);

    // All four curves start at the floor; snapDisplay makes the display take the next analysis
    // directly instead of easing toward it.
    for (auto* curve : { &analysisPrimary, &analysisSecondary, &displayPrimary, &displaySecondary })
        curve->assign (size, floorDb);

    snapDisplay = true;
}

void SpectrumInput::clearTonalAverage (int numBins)
{
    tonalAverage.assign (static_cast<size_t> (numBins), 0.0f);
}

int SpectrumInput::analyseNewFrames (SpectrumEngine& engine, const StereoSampleFifo& queue, int numNewFrames, int hopSize) noexcept
{
    const int length = queue.getHistoryLength();
    const int fftSize = engine.getFftSize();

    if (numNewFrames <= 0 || length < fftSize)
        return 0;

    jassert (numNewFrames <= length - fftSize + 1);

    // The oldest of the new frames, as a ring position.
    const int firstNewFrame = ringIndex (queue.getHistoryWritePosition() - numNewFrames, length);
    const int warmupPart = std::min (warmupFrames, numNewFrames);
    warmupFrames -= warmupPart;
    const auto* left = queue.getHistory (0);
    const auto* right = queue.getHistory (1);
    int analyses = 0;

    for (int k = 0; k < numNewFrames; ++k)
    {
        const int completingFrame = firstNewFrame + k;
        const int index = ringIndex (completingFrame, length);
        // Counts consecutive frames that are 0 on both channels, even during the warm-up, capped
        // at fftSize; a nonzero frame restarts it.
        silentFrames = left[index] == 0.0f && right[index] == 0.0f ? std::min (silentFrames + 1, fftSize) : 0;

        // Warm-up frames never reach the hop counter. With hopSize 1024 the counter runs 1, 2, …
        // and the 1024th frame after the warm-up triggers an analysis and resets it to 0.
        if (k < warmupPart || ++hopCounter < hopSize)
            continue;

        hopCounter = 0;

        // The window is the newest fftSize frames as they stood when this frame arrived.
        if (silentFrames >= fftSize)
            engine.processSilentFrame (analysisPrimary, analysisSecondary, tonalAverage);
        else
            engine.processFrame (left, right, length, ringIndex (completingFrame - fftSize + 1, length),
                                 analysisPrimary, analysisSecondary, tonalAverage);

        ++analyses;
    }

    return analyses;
}
