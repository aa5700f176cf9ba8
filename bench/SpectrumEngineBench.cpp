#include "SpectrumAnalysisBenchmark.h"

#include "ui/views/SpectrumAnalysisScheduler.h"
#include "ui/views/SpectrumEngine.h"

#include <cmath>

// One analysis with the FFTW-backed juce::dsp::FFT; SpectrumEngineJuceFftBench.cpp times the same
// work with JUCE's own FFT.
static void BM_SpectrumAnalysis_Fftw (benchmark::State& state)
{
    benchmarkOneAnalysis<SpectrumEngine> (state);
}

BENCHMARK (BM_SpectrumAnalysis_Fftw)->Arg (13)->Arg (14)->Unit (benchmark::kMicrosecond);

static void BM_FrequencyOnlyTransform_Fftw (benchmark::State& state)
{
    benchmarkOneTransform<juce::dsp::FFT> (state);
}

BENCHMARK (BM_FrequencyOnlyTransform_Fftw)->Arg (13)->Arg (14)->Unit (benchmark::kMicrosecond);

// The spectrum's message-thread work at the heaviest settings offered: FFT order 14, overlap 16,
// 192 kHz, with a ghost input. Each iteration is one second of audio in 64 ticks of 3000 frames:
// per tick, drain the main queue, then run the schedule, which drains the ghost queue and
// analyses both inputs. The time per iteration is the message thread's time per second of audio.
static void BM_SpectrumScheduleWorstCasePerSecond (benchmark::State& state)
{
    constexpr double sampleRate = 192000.0;
    constexpr int framesPerTick = 3000, ticksPerSecond = 64;

    StereoSampleFifo mainQueue { 32768, 8192 };
    SpectrumAnalysisScheduler scheduler { mainQueue };
    scheduler.setFftOrder (14, -90.0f);
    scheduler.setOverlapFactor (16);
    scheduler.getEngine().setSampleRate (sampleRate);
    scheduler.getEngine().setSmoothingMode (3);
    scheduler.getEngine().setSlope (4.5f);

    juce::AudioBuffer<float> block (2, framesPerTick);

    for (int i = 0; i < framesPerTick; ++i)
    {
        block.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
        block.setSample (1, i, 0.25f * std::sin (0.11f * (float) i));
    }

    const auto tick = [&]
    {
        mainQueue.pushBuffer (block);
        scheduler.pushGhostSamples (block);
        return scheduler.processNewSamples (mainQueue.drainToHistory(), true);
    };

    // Past the warm-up, so that every timed tick analyses.
    for (int i = 0; i < 6; ++i)
        tick();

    int analyses = 0;

    for (auto _ : state)
        for (int i = 0; i < ticksPerSecond; ++i)
        {
            const auto result = tick();
            analyses += result.mainAnalyses + result.ghostAnalyses;
        }

    state.counters["analyses_per_second"] = static_cast<double> (analyses) / static_cast<double> (state.iterations());
}

BENCHMARK (BM_SpectrumScheduleWorstCasePerSecond)->Unit (benchmark::kMillisecond);
