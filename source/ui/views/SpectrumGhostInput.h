#pragma once

#include "ui/views/SpectrumInput.h"
#include "ui/views/StereoSampleFifo.h"

/** The spectrum's sidechain ("ghost") input: its own sample queue and history, filled on the
    audio thread, and its own analysis state.
*/
struct SpectrumGhostInput
{
    static constexpr int queueCapacity = 32768;

    /** Starts the input afresh for an FFT of fftSize points: empty, zeroed history, hop counter 0,
        a warm-up of fftSize frames, every curve at floorDb. The queue and the tonal average are
        left as they are.
    */
    void remake (int fftSize, int numBins, float floorDb);

    StereoSampleFifo fifo { queueCapacity, 1 };
    SpectrumInput input;
};
