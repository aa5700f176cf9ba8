#include "services/UserSettings.h"

#include "services/ScopedSettings.h"
#include "services/SettingsValue.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ReferenceLine.h"

#include <optional>

// The spectrum group: the analyser's settings, written together and read once at start.
namespace UserSettings
{

namespace
{
    constexpr int defaultReferenceLineCount = 4;

    // The tilts of the four built-in guidelines, for a file that has never stored any.
    constexpr float builtInGuidelineSlopes[] { 0.0f, -3.0f, -4.5f, -6.0f };

    const char* const curveColourStems[] { "midColour", "sideColour", "refMidColour", "refSideColour" };
    constexpr int numThemes = 3;

    template <typename Visit>
    void forEachCurveColourKey (Visit&& visit)
    {
        for (int theme = 0; theme < numThemes; ++theme)
            for (const auto* stem : curveColourStems)
                visit (indexedKey (stem, theme));
    }

    const char* const referenceLineSuffixes[] { "Enabled", "Slope", "AnchorDb", "Colour", "Label" };

    juce::String referenceLineKey (int index, const char* suffix)
    {
        return "refLine" + juce::String (index) + suffix;
    }

    // A colour is stored as its 32-bit ARGB value read as a signed int.
    int toInt (juce::Colour colour) noexcept
    {
        return static_cast<int> (colour.getARGB());
    }

    std::optional<juce::Colour> findColour (const juce::PropertySet& file, juce::StringRef key)
    {
        if (const auto argb = SettingsValue::findInt (file, key))
            return juce::Colour (static_cast<juce::uint32> (*argb));

        return std::nullopt;
    }

    //==============================================================================
    void saveRange (juce::PropertySet& file, const IRangeSettings& range)
    {
        file.setValue ("minDb", static_cast<double> (range.getMinDb()));
        file.setValue ("maxDb", static_cast<double> (range.getMaxDb()));
        // The user's own range: the one in effect follows the FFT size.
        file.setValue ("minFreq", static_cast<double> (range.getUserMinFrequency()));
        file.setValue ("maxFreq", static_cast<double> (range.getUserMaxFrequency()));
    }

    void saveCurveColours (juce::PropertySet& file, const IColorSettings& colours)
    {
        const auto theme = ThemePalette::themeIndex;
        const auto defaults = curveColourDefaults (theme);

        saveThemeColour (file, theme, "midColour", colours.getPrimaryColour(), defaults.primary);
        saveThemeColour (file, theme, "sideColour", colours.getSecondaryColour(), defaults.secondary);
        saveThemeColour (file, theme, "refMidColour", colours.getReferencePrimaryColour(), defaults.referencePrimary);
        saveThemeColour (file, theme, "refSideColour", colours.getReferenceSecondaryColour(), defaults.referenceSecondary);
    }

    void saveAnalysis (juce::PropertySet& file, const IFftSettings& fft)
    {
        file.setValue ("smoothingMode", fft.getSmoothingMode());
        file.setValue ("fftOrder", fft.getFftOrder());
        file.setValue ("overlapFactor", fft.getOverlapFactor());
        file.setValue ("curveDecay", static_cast<double> (fft.getCurveDecay()));
        file.setValue ("slopeDb", static_cast<double> (fft.getSlope()));
    }

    void saveDisplay (juce::PropertySet& file, const ISpectrumDisplaySettings& display)
    {
        file.setValue ("fillMode", display.getFillMode());
        file.setValue ("showTooltip", display.getShowTooltip());
        file.setValue ("interpolation", display.getInterpolation());
        file.setValue ("curveSimplify", display.getCurveSimplify());
        file.setValue ("frequencyScale", display.isLinearFrequencyScale() ? 1 : 0);
    }

    void saveGuidelines (juce::PropertySet& file, const IReferenceLineSettings& lines)
    {
        const auto count = lines.getLineCount();
        file.setValue ("refLineCount", count);

        for (int i = 0; i < maxReferenceLines; ++i)
        {
            if (i < count)
            {
                file.setValue (referenceLineKey (i, "Enabled"), lines.isLineEnabled (i));
                file.setValue (referenceLineKey (i, "Slope"), static_cast<double> (lines.getLineSlope (i)));
                file.setValue (referenceLineKey (i, "AnchorDb"), static_cast<double> (lines.getLineAnchorDb (i)));
                file.setValue (referenceLineKey (i, "Colour"), toInt (lines.getLineColour (i)));
                file.setValue (referenceLineKey (i, "Label"), clampReferenceLabel (lines.getLineLabel (i)));
            }
            else
            {
                for (const auto* suffix : referenceLineSuffixes)
                    file.removeValue (referenceLineKey (i, suffix));
            }
        }
    }

    //==============================================================================
    // The loaders hand on only what the file holds in a readable form, so that the analyser
    // keeps its own values for everything else.
    template <typename Value, typename Interface, typename Argument>
    void applyIfStored (const std::optional<Value>& value, Interface& target, void (Interface::*setter) (Argument))
    {
        if (value)
            (target.*setter) (*value);
    }

    void loadRange (const juce::PropertySet& file, IRangeSettings& range)
    {
        // A stored maximum without its minimum is ignored.
        if (const auto minDb = SettingsValue::findFloat (file, "minDb"))
            range.setDbRange (*minDb, SettingsValue::readFloat (file, "maxDb", 3.0f));

        if (const auto minHz = SettingsValue::findFloat (file, "minFreq"))
            range.setFrequencyRange (*minHz, SettingsValue::readFloat (file, "maxFreq", 20000.0f));
    }

    void loadAnalysis (const juce::PropertySet& file, IFftSettings& fft)
    {
        applyIfStored (SettingsValue::findInt (file, "smoothingMode"), fft, &IFftSettings::setSmoothingMode);
        applyIfStored (SettingsValue::findInt (file, "fftOrder"), fft, &IFftSettings::setFftOrder);
        applyIfStored (SettingsValue::findInt (file, "overlapFactor"), fft, &IFftSettings::setOverlapFactor);
        applyIfStored (SettingsValue::findFloat (file, "curveDecay"), fft, &IFftSettings::setCurveDecay);
        applyIfStored (SettingsValue::findFloat (file, "slopeDb"), fft, &IFftSettings::setSlope);
    }

    void loadDisplay (const juce::PropertySet& file, ISpectrumDisplaySettings& display)
    {
        // "solidFill" is the older form of the fill mode: read, never written.
        if (const auto fillMode = SettingsValue::findInt (file, "fillMode"))
            display.setFillMode (*fillMode);
        else if (const auto solidFill = SettingsValue::findBool (file, "solidFill"))
            display.setFillMode (*solidFill ? 2 : 0);

        applyIfStored (SettingsValue::findBool (file, "showTooltip"), display, &ISpectrumDisplaySettings::setShowTooltip);
        applyIfStored (SettingsValue::findBool (file, "interpolation"), display, &ISpectrumDisplaySettings::setInterpolation);
        applyIfStored (SettingsValue::findBool (file, "curveSimplify"), display, &ISpectrumDisplaySettings::setCurveSimplify);

        if (const auto scale = SettingsValue::findInt (file, "frequencyScale"))
            display.setFrequencyScale (*scale == 1 ? 1 : 0);
    }

    void loadGuideline (const juce::PropertySet& file, IReferenceLineSettings& lines, int index, bool useBuiltInSlope)
    {
        if (const auto slope = SettingsValue::findFloat (file, referenceLineKey (index, "Slope")))
            lines.setLineSlope (index, *slope);
        else if (useBuiltInSlope)
            lines.setLineSlope (index, builtInGuidelineSlopes[index]);

        if (const auto enabled = SettingsValue::findBool (file, referenceLineKey (index, "Enabled")))
            lines.setLineEnabled (index, *enabled);

        if (const auto anchorDb = SettingsValue::findFloat (file, referenceLineKey (index, "AnchorDb")))
            lines.setLineAnchorDb (index, *anchorDb);

        if (const auto colour = findColour (file, referenceLineKey (index, "Colour")))
            lines.setLineColour (index, *colour);

        if (const auto key = referenceLineKey (index, "Label"); file.containsKey (key))
            lines.setLineLabel (index, clampReferenceLabel (file.getValue (key)));
    }

    void loadGuidelines (const juce::PropertySet& file, IReferenceLineSettings& lines)
    {
        const auto storedCount = SettingsValue::findInt (file, "refLineCount");
        const auto count = storedCount ? juce::jlimit (0, maxReferenceLines, *storedCount)
                                       : defaultReferenceLineCount;

        // A file from before the count was stored holds the four built-in lines without their tilts.
        if (storedCount.has_value() || SettingsValue::findBool (file, referenceLineKey (0, "Enabled")).has_value())
            lines.setLineCount (count);

        for (int i = 0; i < count; ++i)
            loadGuideline (file, lines, i, ! storedCount.has_value());
    }
}

//==============================================================================
void saveSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    const ScopedSettings settings;
    auto& file = *settings.getFile();

    saveRange (file, spectrum.display);
    saveCurveColours (file, spectrum.colours);
    saveAnalysis (file, spectrum.fft);
    saveDisplay (file, spectrum.display);
    saveGuidelines (file, spectrum.lines);
}

void loadSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    const ScopedSettings settings;
    const auto& file = *settings.getFile();

    loadRange (file, spectrum.display);
    loadThemeColours (file, spectrum.colours);
    loadAnalysis (file, spectrum.fft);
    loadDisplay (file, spectrum.display);
    loadGuidelines (file, spectrum.lines);
}

void saveThemeColour (juce::PropertySet& file, int themeIndex, const juce::String& stem,
                      juce::Colour colour, juce::Colour defaultColour)
{
    const auto key = indexedKey (stem, themeIndex);

    if (colour == defaultColour)
        file.removeValue (key);
    else
        file.setValue (key, toInt (colour));
}

void loadThemeColours (const juce::PropertySet& file, IColorSettings& colours)
{
    const auto stored = [&] (const char* stem) { return findColour (file, indexedKey (stem, ThemePalette::themeIndex)); };

    applyIfStored (stored ("midColour"), colours, &IColorSettings::setPrimaryColour);
    applyIfStored (stored ("sideColour"), colours, &IColorSettings::setSecondaryColour);
    applyIfStored (stored ("refMidColour"), colours, &IColorSettings::setReferencePrimaryColour);
    applyIfStored (stored ("refSideColour"), colours, &IColorSettings::setReferenceSecondaryColour);
}

juce::StringPairArray loadStoredCurveColours()
{
    juce::StringPairArray keys;
    const ScopedSettings settings;
    const auto& file = *settings.getFile();

    forEachCurveColourKey ([&] (const juce::String& key)
    {
        if (file.containsKey (key))
            keys.set (key, file.getValue (key));
    });

    return keys;
}

void replaceStoredCurveColours (const juce::StringPairArray& keys)
{
    const ScopedSettings settings;
    auto& file = *settings.getFile();

    forEachCurveColourKey ([&] (const juce::String& key)
    {
        if (keys.containsKey (key))
            file.setValue (key, keys[key]);
        else
            file.removeValue (key);
    });
}

CurveColourDefaults curveColourDefaults (int themeIndex)
{
    const auto& theme = ThemePalette::coloursOf (themeIndex);
    return { juce::Colour (theme.accentGreen), juce::Colour (theme.accentYellow),
             juce::Colour (theme.accentBlue), juce::Colour (theme.accentPink) };
}

} // namespace UserSettings
