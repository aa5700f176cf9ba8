// The spectrum engine built a second time, against JUCE's own FFT instead of FFTW, so that one
// benchmark binary can time a whole analysis with either transform.
//
// This build links FFTW into juce::dsp::FFT, and JUCE always picks its fastest engine, so its own
// (portable) FFT cannot be asked for. This file therefore compiles JUCE's FFT source once more
// with FFTW switched off, and the engine's source on top of it, with JUCE's dsp namespace and the
// engine class renamed so that neither clashes with the real ones. Benchmarks only.
//
// This holds because every declaration of the juce_dsp module lives in namespace juce::dsp, so
// the renamed copy shares no name with the real one, and the engine's own class is renamed too.
// Keep it so: a project class used by the engine's source that held juce::dsp types would get
// two layouts under one name here.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#undef JUCE_DSP_USE_STATIC_FFTW
#define JUCE_DSP_USE_STATIC_FFTW 0
#define dsp dsp_without_fftw
#define SpectrumEngine JuceFftSpectrumEngine

#include <juce_dsp/juce_dsp.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wsign-compare", "-Wzero-as-null-pointer-constant", "-Wcast-align", "-Wunused-parameter")
#include <juce_dsp/frequency/juce_FFT.cpp>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "ui/views/SpectrumEngine.cpp"

#undef SpectrumEngine
#undef dsp

#include "SpectrumAnalysisBenchmark.h"

static void BM_SpectrumAnalysis_JuceFft (benchmark::State& state)
{
    benchmarkOneAnalysis<JuceFftSpectrumEngine> (state);
}

BENCHMARK (BM_SpectrumAnalysis_JuceFft)->Arg (13)->Arg (14)->Unit (benchmark::kMicrosecond);

static void BM_FrequencyOnlyTransform_JuceFft (benchmark::State& state)
{
    benchmarkOneTransform<juce::dsp_without_fftw::FFT> (state);
}

BENCHMARK (BM_FrequencyOnlyTransform_JuceFft)->Arg (13)->Arg (14)->Unit (benchmark::kMicrosecond);
