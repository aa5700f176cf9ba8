#pragma once

#include "ui/views/CurvePathBuilder.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/SpectrumAnalysisScheduler.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A saved spectrum shown as a dashed target over the live curves, with its drawing cache, and
    the JSON file it is saved in and loaded from.

    The file is one UTF-8 JSON object with CR LF line ends, written with its keys in this order:
    "version" (1), "type" ("target_curve"), "fftSize", "numBins" (fftSize / 2 + 1), "sampleRate",
    "minDb", "maxDb", "minFreq", "maxFreq" (the axis as shown), "channelMode" (its label), and the
    arrays "primaryDb" and "secondaryDb" of numBins levels in dB. Reading takes the keys in any
    order, checks "type", "fftSize", "numBins", "sampleRate" and both arrays, and ignores the rest.
*/
struct TargetCurve
{
    /** The FFT sizes a file may give: the analyser's, 256 .. 16384 points. */
    static constexpr int minFftSize = 1 << SpectrumAnalysisScheduler::minFftOrder;
    static constexpr int maxFftSize = 1 << SpectrumAnalysisScheduler::maxFftOrder;

    /** The largest bin count a file may give: that of the largest FFT size. */
    static constexpr int maxBins = maxFftSize / 2 + 1;

    /** The sample rates a file may give, in Hz: those the program runs at. */
    static constexpr double lowestSampleRate = 8000.0, highestSampleRate = 768000.0;

    /** The largest file read; a larger one is refused unread. */
    static constexpr juce::int64 maxFileBytes = 8 * 1024 * 1024;

    /** The range a level read from a file is clamped to. */
    static constexpr double lowestDb = -300.0, highestDb = 100.0;

    /** The plot geometry and the simplification switch the paths were built for; -1 never
        matches a real plot.
    */
    struct GeometryKey
    {
        float width = -1.0f;
        float primaryHeight = -1.0f;
        float primaryOffset = -1.0f;
        float secondaryHeight = -1.0f;
        float secondaryOffset = -1.0f;
        bool simplified = false;
    };

    /** What the cached image was drawn with, besides the plot size it has. */
    struct ImageKey
    {
        juce::Colour primaryColour, secondaryColour;
        bool primaryVisible = false;
        bool secondaryVisible = false;
    };

    bool valid = false;
    std::vector<float> primaryDb;       // one level in dB per bin of the file: bin i at i x sampleRate / fftSize Hz
    std::vector<float> secondaryDb;
    int fftSize = 0;
    int numBins = 0;
    double sampleRate = 44100.0;

    juce::Path primaryPath, secondaryPath;
    juce::Path primaryDashed, secondaryDashed;
    GeometryKey geometryKey;
    juce::Image image;
    bool imageDirty = true;
    ImageKey imageKey;

    /** Drops the curve and its cache: nothing loaded, memory released, a rebuild requested. */
    void reset();

    /** Builds the paths and their dashes for lanes of a plot (both as wide) on an axis, with
        each value at its own frequency (bin i at i x sampleRate / fftSize Hz); binPositions is
        the scratch buffer for the positions. Asks for a new image.
    */
    void buildPaths (CurvePathBuilder& builder, const FrequencyAxis& axis, CurvePathBuilder::Lane primary,
                     CurvePathBuilder::Lane secondary, bool simplify, std::vector<float>& binPositions);

    //==============================================================================
    /** The file text for the first numBins values of each vector; a value that is missing or not
        finite is written as the axis's minDb (the floor).
    */
    static juce::String toJson (const std::vector<float>& primary, const std::vector<float>& secondary,
                                int fftSize, int numBins, double sampleRate, const FrequencyAxis& axis,
                                const juce::String& channelModeLabel);

    /** Loads a target-curve file, true when it holds a valid curve. Resets first, so every
        failure leaves no curve. Only a regular file of at most maxFileBytes is read.
    */
    bool fromJson (const juce::File& file);

    /** Loads the curve from a file's bytes, by the same rules: "type" must be "target_curve";
        "fftSize" one of the analyser's sizes (minFftSize .. maxFftSize, a power of two),
        "numBins" fftSize / 2 + 1 and "sampleRate" lowestSampleRate .. highestSampleRate (each
        finite, a fraction truncated for the integers); both arrays exactly numBins values, each finite
        within the float range (a text read as DecimalNumber::toDouble reads it, other values as
        0), clamped to lowestDb .. highestDb. Only text that JsonTextGate
        admits reaches JUCE's JSON parser.
    */
    bool fromJsonText (const void* data, size_t size);

    /** Writes the text with CR LF line ends in place of the target, whole or not at all (see
        FileReplacement). False when any step fails (a full disk, a refused rename); the target
        is then untouched and the temporary file gone.
    */
    static bool writeFile (const juce::File& target, const juce::String& text);

    /** The file a chosen name is saved as: its extension becomes ".json" unless it already is
        one, in any case.
    */
    static juce::File withJsonExtension (const juce::File& chosen);
};
