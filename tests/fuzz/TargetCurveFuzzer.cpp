#include "ui/views/TargetCurve.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
    /** Draws the curve's dashes into a small image as the spectrum does, on the usual axis and on
        a linear one a hertz wide far above every bin.
    */
    void drawCurve (TargetCurve& curve)
    {
        static CurvePathBuilder builder;
        static std::vector<float> binPositions;
        static juce::Image image (juce::Image::ARGB, 64, 32, true);

        FrequencyAxis farAbove;
        farAbove.minHz = 1.0e6f;
        farAbove.maxHz = 1.0e6f + 1.0f;
        farAbove.scale = FrequencyAxis::linear;

        for (const auto& axis : { FrequencyAxis(), farAbove })
        {
            curve.buildPaths (builder, axis, { 64.0f, 16.0f, 0.0f }, { 64.0f, 16.0f, 16.0f }, false, binPositions);
            juce::Graphics g (image);
            g.fillPath (curve.primaryDashed);
            g.fillPath (curve.secondaryDashed);
        }
    }
}

// Whatever bytes a target-curve file holds must be refused or read without crashing or hanging,
// and a curve that is read must be one the spectrum can draw, and is drawn: an FFT size of the
// analyser's with its bin count of finite levels within the level range in each array, at a rate
// the program runs at. A refusal must leave no curve at all.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static TargetCurve curve;

    // Start from a loaded curve each time, so that a refusal is seen to clear it.
    static const juce::String loaded = TargetCurve::toJson (std::vector<float> (129, -10.0f), std::vector<float> (129, -20.0f),
                                                            256, 129, 48000.0, {}, "M/S");
    if (! curve.fromJsonText (loaded.toRawUTF8(), loaded.getNumBytesAsUTF8()))
        __builtin_trap();

    const auto valid = curve.fromJsonText (data, size);

    if (valid != curve.valid)
        __builtin_trap();

    if (! valid)
    {
        if (! curve.primaryDb.empty() || ! curve.secondaryDb.empty() || curve.numBins != 0)
            __builtin_trap();

        return 0;
    }

    if (! juce::isPowerOfTwo (curve.fftSize) || curve.fftSize < TargetCurve::minFftSize || curve.fftSize > TargetCurve::maxFftSize
        || curve.numBins != curve.fftSize / 2 + 1
        || ! (curve.sampleRate >= TargetCurve::lowestSampleRate && curve.sampleRate <= TargetCurve::highestSampleRate)
        || curve.primaryDb.size() != static_cast<size_t> (curve.numBins)
        || curve.secondaryDb.size() != static_cast<size_t> (curve.numBins))
        __builtin_trap();

    for (const auto* levels : { &curve.primaryDb, &curve.secondaryDb })
        for (const auto level : *levels)
            if (! (level >= TargetCurve::lowestDb && level <= TargetCurve::highestDb))
                __builtin_trap();

    drawCurve (curve);
    return 0;
}
