/*
 * Writes and reads target-curve files. toJson fills a JSON object in its key order and serialises
 * it. fromJson reads a size-limited regular file and passes the bytes to fromJsonText.
 * fromJsonText parses them through JsonTextGate, checks the type, then the header numbers, then
 * both level arrays, and only then sets fftSize, numBins, sampleRate and valid. writeFile converts
 * the text to CR LF line ends and hands it to FileReplacement.
 */
#include "ui/views/TargetCurve.h"

#include "services/DecimalNumber.h"
#include "services/FileReplacement.h"
#include "services/JsonTextGate.h"
#include "services/RegularFile.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::String curveType { "target_curve" };

    juce::var levelArray (const std::vector<float>& levels, int numBins, float floorDb)
    {
        juce::Array<juce::var> values;
        values.ensureStorageAllocated (numBins);

        for (size_t i = 0; i < static_cast<size_t> (numBins); ++i)
        {
            // An entry past the vector's end, or one that is NaN or infinite, is written as the
            // floor.
            const auto level = i < levels.size() ? levels[i] : floorDb;
            values.add (static_cast<double> (std::isfinite (level) ? level : floorDb));
        }

        return values;
    }

    /** A var as a number (text only as DecimalNumber reads it), when that is finite and within
        lowest .. highest.
    */
    bool numberWithin (const juce::var& value, double lowest, double highest, double& result)
    {
        result = DecimalNumber::toDouble (value);
        // NaN fails the isfinite test, and so does any comparison with it, so it is never
        // accepted.
        return std::isfinite (result) && result >= lowest && result <= highest;
    }

    /** The levels of an array of exactly numBins values, each finite within the float range,
        clamped to the level range.
    */
    bool readLevels (const juce::var& value, int numBins, std::vector<float>& levels)
    {
        const auto* array = value.getArray();

        // A missing key or a non-array value gives no array here. The count must match exactly, so
        // a longer array is refused as well as a shorter one.
        if (array == nullptr || array->size() != numBins)
            return false;

        levels.resize (static_cast<size_t> (numBins));
        // The float-range check comes before the cast, so a double such as 1e300 is refused rather
        // than turned into infinity. Only in-range values are then clamped to lowestDb ..
        // highestDb.
        constexpr auto largestFloat = static_cast<double> (std::numeric_limits<float>::max());

        for (int i = 0; i < numBins; ++i)
        {
            double level = 0.0;

            // One bad value fails the whole array. Levels already written stay in the vector until
            // the caller resets.
            if (! numberWithin (array->getReference (i), -largestFloat, largestFloat, level))
                return false;

            levels[static_cast<size_t> (i)] = static_cast<float> (juce::jlimit (TargetCurve::lowestDb, TargetCurve::highestDb, level));
        }

        return true;
    }
}

//==============================================================================
juce::String TargetCurve::toJson (const std::vector<float>& primary, const std::vector<float>& secondary,
                                  int fftSize, int numBins, double sampleRate, const FrequencyAxis& axis,
                                  const juce::String& channelModeLabel)
{
    auto* object = new juce::DynamicObject();
    // The var takes ownership of the new object, so nothing leaks when this function returns.
    const juce::var document (object);

    object->setProperty ("version", 1);
    object->setProperty ("type", curveType);
    object->setProperty ("fftSize", fftSize);
    object->setProperty ("numBins", numBins);
    object->setProperty ("sampleRate", sampleRate);
    object->setProperty ("minDb", axis.minDb);
    object->setProperty ("maxDb", axis.maxDb);
    object->setProperty ("minFreq", axis.minHz);
    object->setProperty ("maxFreq", axis.maxHz);
    object->setProperty ("channelMode", channelModeLabel);
    object->setProperty ("primaryDb", levelArray (primary, numBins, axis.minDb));
    object->setProperty ("secondaryDb", levelArray (secondary, numBins, axis.minDb));

    // The text is written over several lines, with at most 15 decimal places for each number.
    return juce::JSON::toString (document, false, 15);
}

bool TargetCurve::fromJson (const juce::File& file)
{
    reset();
    juce::MemoryBlock content;
    // The bytes are parsed only when the read succeeded. reset has already run, so a failed read
    // leaves no curve.
    return RegularFile::read (file, maxFileBytes, RegularFile::Links::followed, content) && fromJsonText (content.getData(), content.getSize());
}

bool TargetCurve::fromJsonText (const void* data, size_t size)
{
    reset();

    // Empty or oversized input is refused before any parsing.
    if (size == 0 || size > static_cast<size_t> (maxFileBytes))
        return false;

    const auto document = JsonTextGate::parse (data, size);

    // The isObject test comes first, so the "type" lookup only runs on an object.
    if (! document.isObject() || document["type"].toString() != curveType)
        return false;

    double fileFftSize = 0.0, fileNumBins = 0.0, fileSampleRate = 0.0;

    // Checked before the conversions to int: the integers are truncated as JUCE truncates a var.
    if (! numberWithin (document["fftSize"], 1.0, maxFftSize, fileFftSize)
        || ! numberWithin (document["numBins"], 1.0, maxBins, fileNumBins)
        || ! numberWithin (document["sampleRate"], lowestSampleRate, highestSampleRate, fileSampleRate))
        return false;

    // Only a curve the analyser could have written: one of its FFT sizes, with its bin count.
    const auto points = static_cast<int> (fileFftSize);
    // For example, an "fftSize" of 1024.9 becomes 1024, which then needs an "numBins" of exactly
    // 513.
    const auto bins = static_cast<int> (fileNumBins);

    // For example, 1000 fails because it is not a power of two, and 128 fails because it is below
    // minFftSize.
    if (! juce::isPowerOfTwo (points) || points < minFftSize || bins != points / 2 + 1)
        return false;

    // primaryDb may already hold values when the second array fails, so the curve is reset again.
    if (! readLevels (document["primaryDb"], bins, primaryDb) || ! readLevels (document["secondaryDb"], bins, secondaryDb))
    {
        reset();
        return false;
    }

    // These fields are set only after everything has passed, so a rejected file never leaves a
    // partial header.
    fftSize = points;
    numBins = bins;
    sampleRate = fileSampleRate;
    valid = true;
    return true;
}

//==============================================================================
bool TargetCurve::writeFile (const juce::File& target, const juce::String& text)
{
    // A default-constructed File or a directory is refused before anything is written.
    if (target == juce::File() || target.isDirectory())
        return false;

    // Every line feed not already after a carriage return becomes CR LF.
    juce::MemoryOutputStream content;
    // The text is written as UTF-8 with no byte-order mark.
    content.writeText (text, false, false, "\r\n");

    return FileReplacement::replace (target, content.getData(), content.getDataSize(), FileReplacement::Writers::unlocked);
}

juce::File TargetCurve::withJsonExtension (const juce::File& chosen)
{
    // The test is case-insensitive, so "Curve.JSON" is kept as it is and "curve.txt" becomes
    // "curve.json".
    return chosen.hasFileExtension ("json") ? chosen : chosen.withFileExtension ("json");
}
