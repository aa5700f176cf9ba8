/*
 * Restarts the ghost input for a new FFT size: history length, hop count, warm-up and curves.
 */
#include "ui/views/SpectrumGhostInput.h"

void SpectrumGhostInput::remake (int fftSize, int numBins, float floorDb)
{
    fifo.setHistoryLength (SpectrumInput::historyLengthFor (fftSize, fifo));
    input.hopCounter = 0;
    input.warmupFrames = fftSize;
    input.resetCurves (numBins, floorDb);
}
