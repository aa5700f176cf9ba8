/*
 * Stands in for the spectrum analyser's settings by implementing four settings interfaces over
 * plain fields. Every setter first appends its own name to calls and then stores the value
 * unclamped; getters only read fields back. A test can therefore check both the values a settings
 * store hands on and the order in which it called the setters. The field defaults are the state
 * the store sees before it writes anything. Reference lines live in a fixed array of six, and
 * lineCount is the only value kept in range: every line access is checked against it.
 */
#pragma once

#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <array>
#include <string>
#include <vector>

/** Stands in for the spectrum analyser: stores what its setters get, unclamped, and logs each
    setter call by name, so tests see exactly what the settings store hands on.
*/
struct FakeSpectrumSettings : ISpectrumDisplaySettings, IColorSettings, IFftSettings, IReferenceLineSettings
{
    // One reference line. These defaults hold only until a setter writes to the slot; getters for
    // an index outside lineCount return their own fallbacks instead.
    struct Line
    {
        float slope = 0.0f, anchorDb = -30.0f;
        juce::Colour colour { 0xff808080 };
        juce::String label;
        bool enabled = false;
    };

    // There is no separate user range: the user frequency getters read back minHz and maxHz.
    float minDb = -90.0f, maxDb = 3.0f, minHz = 20.0f, maxHz = 20000.0f;
    int fillMode = 0;
    bool highDpi = true, showTooltip = true, interpolation = false, curveSimplify = false;
    float brightness = 1.0f;
    int frequencyScale = 0;
    bool splitSpectrum = false;
    juce::Colour primary { 0xFF45B97C }, secondary { 0xFFCF9A3D }, referencePrimary { 0xFF5EA9F2 }, referenceSecondary { 0xFFE075AC };
    // Returned unchanged, with no check against the values a real analyser would accept.
    int fftOrder = 13, overlapFactor = 4, smoothingMode = 0;
    float curveDecay = 0.95f, slope = 0.0f;
    // Six slots, matching the upper bound used by setLineCount and addLine.
    std::array<Line, 6> lines;
    // The first four slots count as valid lines from the start.
    int lineCount = 4;

    // Names only, in call order; getter calls are never logged.
    std::vector<std::string> calls;

    // IRangeSettings
    void setDbRange (float newMin, float newMax) override            { log ("setDbRange"); minDb = newMin; maxDb = newMax; }
    void setFrequencyRange (float newMin, float newMax) override     { log ("setFrequencyRange"); minHz = newMin; maxHz = newMax; }
    float getMinDb() const override                                  { return minDb; }
    float getMaxDb() const override                                  { return maxDb; }
    float getMinFrequency() const override                           { return minHz; }
    float getMaxFrequency() const override                           { return maxHz; }
    float getUserMinFrequency() const override                       { return minHz; }
    float getUserMaxFrequency() const override                       { return maxHz; }

    // ISpectrumDisplaySettings
    void setFillMode (int mode) override                 { log ("setFillMode"); fillMode = mode; }
    int getFillMode() const override                     { return fillMode; }
    void setHighDpi (bool value) override                { log ("setHighDpi"); highDpi = value; }
    bool isHighDpi() const override                      { return highDpi; }
    void setShowTooltip (bool value) override            { log ("setShowTooltip"); showTooltip = value; }
    bool getShowTooltip() const override                 { return showTooltip; }
    void setInterpolation (bool value) override          { log ("setInterpolation"); interpolation = value; }
    bool getInterpolation() const override               { return interpolation; }
    void setCurveSimplify (bool value) override          { log ("setCurveSimplify"); curveSimplify = value; }
    bool getCurveSimplify() const override               { return curveSimplify; }
    void setBrightness (float value) override            { log ("setBrightness"); brightness = value; }
    float getBrightness() const override                 { return brightness; }
    void setFrequencyScale (int linear) override         { log ("setFrequencyScale"); frequencyScale = linear; }
    // Only 1 reads as linear; any other stored value, such as 2, reads as not linear.
    bool isLinearFrequencyScale() const override         { return frequencyScale == 1; }
    void setSplitSpectrum (bool value) override          { log ("setSplitSpectrum"); splitSpectrum = value; }
    bool isSplitSpectrum() const override                { return splitSpectrum; }

    // IColorSettings
    void setPrimaryColour (juce::Colour c) override              { log ("setPrimaryColour"); primary = c; }
    void setSecondaryColour (juce::Colour c) override            { log ("setSecondaryColour"); secondary = c; }
    void setReferencePrimaryColour (juce::Colour c) override     { log ("setReferencePrimaryColour"); referencePrimary = c; }
    void setReferenceSecondaryColour (juce::Colour c) override   { log ("setReferenceSecondaryColour"); referenceSecondary = c; }
    juce::Colour getPrimaryColour() const override               { return primary; }
    juce::Colour getSecondaryColour() const override             { return secondary; }
    juce::Colour getReferencePrimaryColour() const override      { return referencePrimary; }
    juce::Colour getReferenceSecondaryColour() const override    { return referenceSecondary; }

    // IFftSettings
    void setFftOrder (int value) override                { log ("setFftOrder"); fftOrder = value; }
    int getFftOrder() const override                     { return fftOrder; }
    void setOverlapFactor (int value) override           { log ("setOverlapFactor"); overlapFactor = value; }
    int getOverlapFactor() const override                { return overlapFactor; }
    void setSmoothingMode (int value) override           { log ("setSmoothingMode"); smoothingMode = value; }
    int getSmoothingMode() const override                { return smoothingMode; }
    void setCurveDecay (float value) override            { log ("setCurveDecay"); curveDecay = value; }
    float getCurveDecay() const override                 { return curveDecay; }
    void setSlope (float value) override                 { log ("setSlope"); slope = value; }
    float getSlope() const override                      { return slope; }

    // IReferenceLineSettings (only the count is kept in range, as the store relies on no more)
    int getLineCount() const override                    { return lineCount; }
    // Logged before clamping, so 9 is stored as 6 and -1 as 0. Lowering the count does not reset
    // the slots above it, so raising it again brings their old values back.
    void setLineCount (int n) override                   { log ("setLineCount"); lineCount = juce::jlimit (0, 6, n); }
    // Returns the new line's index and raises the count. At six lines it still logs but returns -1
    // and leaves the count unchanged; a new line keeps whatever its slot last held.
    int addLine() override                               { log ("addLine"); return lineCount < 6 ? lineCount++ : -1; }
    // Logs only: the count and the lines stay as they were.
    void removeLine (int) override                       { log ("removeLine"); }
    // A write to an index outside lineCount is ignored but still logged, so calls shows it while
    // the stored values do not.
    void setLineSlope (int i, float v) override          { log ("setLineSlope"); if (valid (i)) line (i).slope = v; }
    float getLineSlope (int i) const override            { return valid (i) ? line (i).slope : 0.0f; }
    void setLineEnabled (int i, bool v) override         { log ("setLineEnabled"); if (valid (i)) line (i).enabled = v; }
    bool isLineEnabled (int i) const override            { return valid (i) && line (i).enabled; }
    void setLineAnchorDb (int i, float v) override       { log ("setLineAnchorDb"); if (valid (i)) line (i).anchorDb = v; }
    // An out-of-range index reads 0, not the -30 a fresh slot holds.
    float getLineAnchorDb (int i) const override         { return valid (i) ? line (i).anchorDb : 0.0f; }
    void setLineColour (int i, juce::Colour v) override  { log ("setLineColour"); if (valid (i)) line (i).colour = v; }
    juce::Colour getLineColour (int i) const override    { return valid (i) ? line (i).colour : juce::Colour (0xff808080); }
    void setLineLabel (int i, const juce::String& v) override { log ("setLineLabel"); if (valid (i)) line (i).label = v; }
    juce::String getLineLabel (int i) const override     { return valid (i) ? line (i).label : juce::String(); }

private:
    void log (const char* name) { calls.emplace_back (name); }
    // Checks against lineCount, not the array size, so a slot beyond the count is unreachable even
    // though it exists.
    bool valid (int i) const noexcept { return i >= 0 && i < lineCount; }
    // The cast to size_t is reached only after valid has ruled out negative indices.
    Line& line (int i) { return lines[(size_t) i]; }
    const Line& line (int i) const { return lines[(size_t) i]; }
};
