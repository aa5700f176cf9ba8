/*
 * Clears the target curve and builds its drawing. reset empties the data and the cached paths and
 * image. buildPaths places each bin at its frequency on the axis, has the builder make one path
 * per lane, dashes both paths and marks the image for redrawing.
 */
#include "ui/views/TargetCurve.h"

#include <algorithm>

void TargetCurve::reset()
{
    valid = false;
    // Swapping with an empty vector releases the memory, which clear would keep.
    std::vector<float>().swap (primaryDb);
    std::vector<float>().swap (secondaryDb);
    fftSize = 0;
    numBins = 0;
    sampleRate = 44100.0;

    primaryPath.clear();
    secondaryPath.clear();
    primaryDashed.clear();
    secondaryDashed.clear();
    geometryKey = {};
    image = {};
    imageDirty = true;
}

void TargetCurve::buildPaths (CurvePathBuilder& builder, const FrequencyAxis& axis, CurvePathBuilder::Lane primary,
                              CurvePathBuilder::Lane secondary, bool simplify, std::vector<float>& binPositions)
{
    // Each value stands at its own frequency, whatever FFT size and rate the spectrum runs at now.
    const auto binWidth = fftSize > 0 ? sampleRate / fftSize : 0.0;
    binPositions.resize (std::min (primaryDb.size(), secondaryDb.size()));

    // For example, fftSize 1024 at 48000 Hz gives a bin width of 46.875 Hz, so bin 2 lands at
    // 93.75 Hz. Only bins present in both arrays get a position.
    for (size_t i = 0; i < binPositions.size(); ++i)
        binPositions[i] = axis.positionForFrequency (static_cast<float> (static_cast<double> (i) * binWidth), primary.width);

    builder.build (primaryPath, primaryDb, binPositions, axis, primary, false, simplify);
    builder.build (secondaryPath, secondaryDb, binPositions, axis, secondary, false, simplify);

    const juce::PathStrokeType stroke (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Dashes are 4 units drawn and 3 units skipped.
    const float dashes[] { 4.0f, 3.0f };
    stroke.createDashedStroke (primaryDashed, primaryPath, dashes, 2);
    stroke.createDashedStroke (secondaryDashed, secondaryPath, dashes, 2);
    imageDirty = true;
}
