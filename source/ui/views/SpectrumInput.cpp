#include "ui/views/SpectrumInput.h"

#include "ui/views/RingIndex.h"

#include <algorithm>

int SpectrumInput::historyLengthFor (int fftSize, const StereoSampleFifo& queue) noexcept
{
    return fftSize + queue.getCapacity() - 1;
}

void SpectrumInput::resetCurves (int numBins, float floorDb)
{
    const auto size = static_cast<size_t> (numBins);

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

    const int firstNewFrame = ringIndex (queue.getHistoryWritePosition() - numNewFrames, length);
    const int warmupPart = std::min (warmupFrames, numNewFrames);
    warmupFrames -= warmupPart;
    int analyses = 0;

    for (int k = warmupPart; k < numNewFrames; ++k)
    {
        if (++hopCounter < hopSize)
            continue;

        hopCounter = 0;

        // The window is the newest fftSize frames as they stood when this frame arrived.
        const int completingFrame = firstNewFrame + k;
        engine.processFrame (queue.getHistory (0), queue.getHistory (1), length,
                             ringIndex (completingFrame - fftSize + 1, length),
                             analysisPrimary, analysisSecondary, tonalAverage);
        ++analyses;
    }

    return analyses;
}
