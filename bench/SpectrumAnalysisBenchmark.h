#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

/** One analysis of both curves (mid and side), with every stage on: slope, third-octave
    smoothing and the ballistics, over a history as long as the spectrum keeps (one FFT plus the
    largest batch of a tick). Shared by the two builds of the engine, so that they run the very
    same work.
*/
template <typename Engine>
void benchmarkOneAnalysis (benchmark::State& state)
{
    const auto order = static_cast<int> (state.range (0));
    const int fftSize = 1 << order;
    const int historyLength = fftSize + 32767;

    Engine engine;
    engine.init (order, -90.0f);
    engine.setSampleRate (48000.0);
    engine.setSmoothingMode (1);
    engine.setSlope (3.0f);

    std::mt19937 generator (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (static_cast<size_t> (historyLength)), right (left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise (generator);
        right[i] = noise (generator);
    }

    const auto bins = static_cast<size_t> (engine.getNumBins());
    std::vector<float> primary (bins, -90.0f), secondary (bins, -90.0f), tonalAverage (bins, 0.0f);
    int start = 0;

    for (auto _ : state)
    {
        engine.processFrame (left.data(), right.data(), historyLength, start, primary, secondary, tonalAverage);
        start = (start + fftSize / 4) % historyLength;
        benchmark::DoNotOptimize (primary.data());
        benchmark::DoNotOptimize (secondary.data());
    }
}

/** One frequency-only transform on its own, to show the transform's share of an analysis. */
template <typename FFT>
void benchmarkOneTransform (benchmark::State& state)
{
    const auto order = static_cast<int> (state.range (0));
    const FFT fft (order);

    std::mt19937 generator (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (static_cast<size_t> (1 << order)), work (2 * input.size());

    for (auto& x : input)
        x = noise (generator);

    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), work.begin());
        fft.performFrequencyOnlyForwardTransform (work.data(), true);
        benchmark::DoNotOptimize (work.data());
    }
}
