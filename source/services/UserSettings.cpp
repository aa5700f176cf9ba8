#include "services/UserSettings.h"

#include "services/ScopedSettings.h"
#include "services/SettingsValue.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ReferenceLine.h"

#include <cmath>
#include <limits>
#include <optional>

namespace UserSettings
{

namespace
{
    constexpr int defaultReferenceLineCount = 4;

    // The tilts of the four built-in guidelines, for a file that has never stored any.
    constexpr float builtInGuidelineSlopes[] { 0.0f, -3.0f, -4.5f, -6.0f };

    const char* const referenceLineSuffixes[] { "Enabled", "Slope", "AnchorDb", "Colour", "Label" };

    juce::String referenceLineKey (int index, const char* suffix)
    {
        return "refLine" + juce::String (index) + suffix;
    }

    juce::String keyRemapKey (int index)
    {
        return "keyRemap_" + juce::String (index);
    }

    int toUpperCaseLetter (int keyCode) noexcept
    {
        return keyCode >= 'a' && keyCode <= 'z' ? keyCode - ('a' - 'A') : keyCode;
    }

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

    // A stored number that does not fit a float counts as unreadable, as a non-finite one does.
    std::optional<float> findFloat (const juce::PropertySet& file, juce::StringRef key)
    {
        if (const auto value = SettingsValue::findNumber (file, key); value && std::abs (*value) <= std::numeric_limits<float>::max())
            return static_cast<float> (*value);

        return std::nullopt;
    }

    float readFloat (const juce::PropertySet& file, juce::StringRef key, float defaultValue)
    {
        return findFloat (file, key).value_or (defaultValue);
    }

    template <typename Result, typename Reader>
    Result read (Result valueWithoutFile, Reader&& reader)
    {
        const ScopedSettings settings;

        if (const auto* file = settings.getFile())
            return reader (*file);

        return valueWithoutFile;
    }

    template <typename Writer>
    void write (Writer&& writer)
    {
        const ScopedSettings settings;

        if (auto* file = settings.getFile())
        {
            writer (*file);
            file->saveIfNeeded();
        }
    }

    bool readBool (juce::StringRef key, bool defaultValue)
    {
        return read (defaultValue, [&] (const juce::PropertySet& file)
                     { return SettingsValue::readBool (file, key, defaultValue); });
    }

    juce::String readText (juce::StringRef key)
    {
        return read (juce::String(), [&] (const juce::PropertySet& file) { return file.getValue (key); });
    }

    void writeValue (juce::StringRef key, const juce::var& value)
    {
        write ([&] (juce::PropertySet& file) { file.setValue (key, value); });
    }

    //==============================================================================
    void saveRange (juce::PropertySet& file, const IRangeSettings& range)
    {
        file.setValue ("minDb", static_cast<double> (range.getMinDb()));
        file.setValue ("maxDb", static_cast<double> (range.getMaxDb()));
        file.setValue ("minFreq", static_cast<double> (range.getMinFrequency()));
        file.setValue ("maxFreq", static_cast<double> (range.getMaxFrequency()));
    }

    void saveCurveColours (juce::PropertiesFile& file, const IColorSettings& colours)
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
                file.setValue (referenceLineKey (i, "Label"), lines.getLineLabel (i));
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
        if (const auto minDb = findFloat (file, "minDb"))
            range.setDbRange (*minDb, readFloat (file, "maxDb", 3.0f));

        if (const auto minHz = findFloat (file, "minFreq"))
            range.setFrequencyRange (*minHz, readFloat (file, "maxFreq", 20000.0f));
    }

    void loadAnalysis (const juce::PropertySet& file, IFftSettings& fft)
    {
        applyIfStored (SettingsValue::findInt (file, "smoothingMode"), fft, &IFftSettings::setSmoothingMode);
        applyIfStored (SettingsValue::findInt (file, "fftOrder"), fft, &IFftSettings::setFftOrder);
        applyIfStored (SettingsValue::findInt (file, "overlapFactor"), fft, &IFftSettings::setOverlapFactor);
        applyIfStored (findFloat (file, "curveDecay"), fft, &IFftSettings::setCurveDecay);
        applyIfStored (findFloat (file, "slopeDb"), fft, &IFftSettings::setSlope);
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
        if (const auto slope = findFloat (file, referenceLineKey (index, "Slope")))
            lines.setLineSlope (index, *slope);
        else if (useBuiltInSlope)
            lines.setLineSlope (index, builtInGuidelineSlopes[index]);

        if (const auto enabled = SettingsValue::findBool (file, referenceLineKey (index, "Enabled")))
            lines.setLineEnabled (index, *enabled);

        if (const auto anchorDb = findFloat (file, referenceLineKey (index, "AnchorDb")))
            lines.setLineAnchorDb (index, *anchorDb);

        if (const auto colour = findColour (file, referenceLineKey (index, "Colour")))
            lines.setLineColour (index, *colour);

        if (const auto key = referenceLineKey (index, "Label"); file.containsKey (key))
            lines.setLineLabel (index, file.getValue (key));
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
juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quarvane";
    options.filenameSuffix = ".settings";
    options.folderName = "Pellucorde/Quarvane";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Every handle saves before it closes; a timer would only be started, from whatever thread
    // opened the handle, to outlive a file that could not be written.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File getSettingsFile()
{
    const auto options = makeOptions();
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
}

juce::String indexedKey (const juce::String& name, int index)
{
    return name + "_" + juce::String (index);
}

//==============================================================================
void saveSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    write ([&] (juce::PropertiesFile& file)
    {
        saveRange (file, spectrum.display);
        saveCurveColours (file, spectrum.colours);
        saveAnalysis (file, spectrum.fft);
        saveDisplay (file, spectrum.display);
        saveGuidelines (file, spectrum.lines);
    });
}

void loadSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    const ScopedSettings settings;

    if (const auto* file = settings.getFile())
    {
        loadRange (*file, spectrum.display);
        loadThemeColours (*file, spectrum.colours);
        loadAnalysis (*file, spectrum.fft);
        loadDisplay (*file, spectrum.display);
        loadGuidelines (*file, spectrum.lines);
    }
}

void saveThemeColour (juce::PropertiesFile& file, int themeIndex, const juce::String& stem,
                      juce::Colour colour, juce::Colour defaultColour)
{
    const auto key = indexedKey (stem, themeIndex);

    if (colour == defaultColour)
        file.removeValue (key);
    else
        file.setValue (key, toInt (colour));
}

void loadThemeColours (const juce::PropertiesFile& file, IColorSettings& colours)
{
    const auto stored = [&] (const char* stem) { return findColour (file, indexedKey (stem, ThemePalette::themeIndex)); };

    applyIfStored (stored ("midColour"), colours, &IColorSettings::setPrimaryColour);
    applyIfStored (stored ("sideColour"), colours, &IColorSettings::setSecondaryColour);
    applyIfStored (stored ("refMidColour"), colours, &IColorSettings::setReferencePrimaryColour);
    applyIfStored (stored ("refSideColour"), colours, &IColorSettings::setReferenceSecondaryColour);
}

CurveColourDefaults curveColourDefaults (int themeIndex)
{
    const auto& theme = ThemePalette::coloursOf (themeIndex);
    return { juce::Colour (theme.accentGreen), juce::Colour (theme.accentYellow),
             juce::Colour (theme.accentBlue), juce::Colour (theme.accentPink) };
}

//==============================================================================
EditorSize getEditorSize()
{
    const EditorSize defaultSize { 1100, 600 };

    return read (defaultSize, [&] (const juce::PropertySet& file)
    {
        return EditorSize { SettingsValue::readInt (file, "editorWidth", defaultSize.width),
                            SettingsValue::readInt (file, "editorHeight", defaultSize.height) };
    });
}

void saveEditorSize (int width, int height)
{
    write ([&] (juce::PropertySet& file)
    {
        file.setValue ("editorWidth", width);
        file.setValue ("editorHeight", height);
    });
}

void loadMeteringPanel (int& width, bool& visible, int defaultWidth)
{
    const ScopedSettings settings;

    if (const auto* file = settings.getFile())
    {
        width = SettingsValue::readInt (*file, "meteringPanelW", defaultWidth);
        visible = SettingsValue::readBool (*file, "meteringVisible", false);
    }
}

void saveMeteringPanel (int width, bool visible)
{
    write ([&] (juce::PropertySet& file)
    {
        file.setValue ("meteringPanelW", width);
        file.setValue ("meteringVisible", visible);
    });
}

bool getLufsVisible()                       { return readBool ("lufsVisible", false); }
void saveLufsVisible (bool visible)         { writeValue ("lufsVisible", visible); }

int getUiTheme()
{
    const auto theme = read (2, [] (const juce::PropertySet& file)
                             { return SettingsValue::readInt (file, "uiTheme", 2); });
    return theme == 0 || theme == 1 ? theme : 2;
}

void saveUiTheme (int themeIndex)           { writeValue ("uiTheme", themeIndex); }

float getUiScale (float defaultScale)
{
    return read (defaultScale, [&] (const juce::PropertySet& file)
    {
        const auto scale = SettingsValue::readNumber (file, "uiScale", 0.0);
        return scale > 0.0 ? static_cast<float> (juce::jlimit (0.5, 2.0, scale)) : defaultScale;
    });
}

void saveUiScale (float scale)              { writeValue ("uiScale", static_cast<double> (scale)); }

float getDisplayBrightness()
{
    return read (1.0f, [] (const juce::PropertySet& file)
                 { return juce::jlimit (0.0f, 2.0f, readFloat (file, "displayBrightness", 1.0f)); });
}

void saveDisplayBrightness (float brightness) { writeValue ("displayBrightness", static_cast<double> (brightness)); }

bool getSplitView()                         { return readBool ("splitView", false); }
void setSplitView (bool split)              { writeValue ("splitView", split); }

bool getSplitSpectrum()                     { return readBool ("splitSpectrum", false); }
void setSplitSpectrum (bool split)          { writeValue ("splitSpectrum", split); }

bool getBandHints()                         { return readBool ("bandHints", true); }
void saveBandHints (bool show)              { writeValue ("bandHints", show); }

bool getPianoKeyboard()                     { return readBool ("pianoKeyboard", false); }
void savePianoKeyboard (bool show)          { writeValue ("pianoKeyboard", show); }

bool getHighDpiSpectrum()                   { return readBool ("highDpiSpectrum", true); }
void saveHighDpiSpectrum (bool highDpi)     { writeValue ("highDpiSpectrum", highDpi); }

//==============================================================================
bool getKeyboardShortcutsEnabled()          { return readBool ("keyboardShortcutsEnabled", true); }
void saveKeyboardShortcutsEnabled (bool enabled) { writeValue ("keyboardShortcutsEnabled", enabled); }

void loadKeyRemaps (std::array<int, numKeyRemaps>& codes)
{
    const ScopedSettings settings;

    if (const auto* file = settings.getFile())
        for (int i = 0; i < numKeyRemaps; ++i)
            if (const auto key = keyRemapKey (i); file->containsKey (key))
                codes[(size_t) i] = toUpperCaseLetter (SettingsValue::readInt (*file, key, codes[(size_t) i]));
}

void saveKeyRemaps (const std::array<int, numKeyRemaps>& codes)
{
    write ([&] (juce::PropertySet& file)
    {
        for (int i = 0; i < numKeyRemaps; ++i)
            file.setValue (keyRemapKey (i), toUpperCaseLetter (codes[(size_t) i]));
    });
}

//==============================================================================
juce::String loadCurveDrawOrder()           { return readText ("curveDrawOrder"); }
void saveCurveDrawOrder (const juce::String& text) { writeValue ("curveDrawOrder", text); }

//==============================================================================
bool getAnalyticsConsent()                  { return readBool ("analyticsConsent", false); }
void saveAnalyticsConsent (bool consent)    { writeValue ("analyticsConsent", consent); }

juce::String getAnalyticsClientId()         { return readText ("analyticsClientId"); }
void saveAnalyticsClientId (const juce::String& clientId) { writeValue ("analyticsClientId", clientId); }

juce::String getLastUpdateCheckDate()       { return readText ("lastUpdateCheckDate"); }
juce::String getLatestKnownVersion()        { return readText ("latestKnownVersion"); }

void saveUpdateCheckResult (const juce::String& date, const juce::String& latestVersion)
{
    write ([&] (juce::PropertySet& file)
    {
        file.setValue ("lastUpdateCheckDate", date);
        file.setValue ("latestKnownVersion", latestVersion);
    });
}

} // namespace UserSettings
