#include "ui/views/TargetCurve.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Whatever bytes a target-curve file holds must be refused or read without crashing or hanging,
// and a curve that is read must be one the spectrum can draw: as many finite levels within the
// level range in each array as its bin count says, and a refusal must leave no curve at all.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static TargetCurve curve;

    // Start from a loaded curve each time, so that a refusal is seen to clear it.
    static const juce::String loaded = TargetCurve::toJson ({ -10.0f }, { -20.0f }, 1, 1, 48000.0, {}, "M/S");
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

    if (curve.numBins < 1 || curve.numBins > TargetCurve::maxBins || curve.fftSize < 1
        || ! (curve.sampleRate > 0.0) || ! std::isfinite (curve.sampleRate)
        || curve.primaryDb.size() != static_cast<size_t> (curve.numBins)
        || curve.secondaryDb.size() != static_cast<size_t> (curve.numBins))
        __builtin_trap();

    for (const auto* levels : { &curve.primaryDb, &curve.secondaryDb })
        for (const auto level : *levels)
            if (! (level >= TargetCurve::lowestDb && level <= TargetCurve::highestDb))
                __builtin_trap();

    return 0;
}
