/*
 * Implements each typed setting as a read or write of its keys through a ScopedSettings created
 * for the call. The read and write helpers hand the opened PropertySet to a lambda, and reads get
 * it as const. readBool, readText and writeValue cover the single-key cases, while grouped setters
 * write several keys inside one write call. Getters map or clamp stored values into their allowed
 * ranges. Key remaps pass through canonicalKeyCode on both load and save.
 * getOrCreateAnalyticsClientId reads and optionally writes under a single ScopedSettings.
 */
#include "services/UserSettings.h"

#include "services/CanonicalKeyCode.h"
#include "services/ScopedSettings.h"
#include "services/SettingsValue.h"

#include <utility>

namespace UserSettings
{

namespace
{
    // Produces "keyRemap_0" .. "keyRemap_16". loadKeyRemaps and saveKeyRemaps both build their
    // keys here, so the two always agree.
    juce::String keyRemapKey (int index)
    {
        return "keyRemap_" + juce::String (index);
    }

    template <typename Reader>
    auto read (Reader&& reader)
    {
        const ScopedSettings settings;
        // std::as_const gives the reader a const PropertySet, so a getter's lambda cannot set
        // values. The ScopedSettings lives only for this call.
        return reader (std::as_const (*settings.getFile()));
    }

    template <typename Writer>
    void write (Writer&& writer)
    {
        // Every key a writer sets is set within this one ScopedSettings, so saveEditorSize and
        // saveUpdateCheckResult change their pairs in a single opening.
        const ScopedSettings settings;
        writer (*settings.getFile());
    }

    bool readBool (juce::StringRef key, bool defaultValue)
    {
        return read ([&] (const juce::PropertySet& file) { return SettingsValue::readBool (file, key, defaultValue); });
    }

    juce::String readText (juce::StringRef key)
    {
        return read ([&] (const juce::PropertySet& file) { return file.getValue (key); });
    }

    void writeValue (juce::StringRef key, const juce::var& value)
    {
        write ([&] (juce::PropertySet& file) { file.setValue (key, value); });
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
    // Key lookups are case-sensitive, so every key must be spelled exactly as the getters and
    // setters here spell it.
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // The store's writer saves; a timer would only be started, from whatever thread opened the
    // file, to outlive a file that could not be written.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File getSettingsFile()
{
    const auto options = makeOptions();
    // The path is built from makeOptions' folderName, applicationName and filenameSuffix, so
    // changing those options moves this path too.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
}

juce::String indexedKey (const juce::String& name, int index)
{
    return name + "_" + juce::String (index);
}


//==============================================================================
EditorSize getEditorSize()
{
    // Defaults apply per key: a file holding only editorWidth 900 gives 900 x 600.
    const EditorSize defaultSize { 1100, 600 };

    return read ([&] (const juce::PropertySet& file)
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
    // read's result is discarded. The lambda returns nothing and writes its results through the
    // references.
    read ([&] (const juce::PropertySet& file)
    {
        width = SettingsValue::readInt (file, "meteringPanelW", defaultWidth);
        visible = SettingsValue::readBool (file, "meteringVisible", false);
    });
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
    const auto theme = read ([] (const juce::PropertySet& file)
                             { return SettingsValue::readInt (file, "uiTheme", 2); });
    // Only 0 and 1 pass through unchanged. A missing key, or any other stored number such as 5 or
    // -1, gives 2.
    return theme == 0 || theme == 1 ? theme : 2;
}

void saveUiTheme (int themeIndex)           { writeValue ("uiTheme", themeIndex); }

float getUiScale (float defaultScale)
{
    return read ([&] (const juce::PropertySet& file)
    {
        const auto scale = SettingsValue::readNumber (file, "uiScale", 0.0);
        // readNumber's fallback of 0.0 marks "no usable value": anything not above zero gives
        // defaultScale. Other values are clamped, so 3.0 reads as 2.0 and 0.2 as 0.5.
        return scale > 0.0 ? static_cast<float> (juce::jlimit (0.5, 2.0, scale)) : defaultScale;
    });
}

void saveUiScale (float scale)              { writeValue ("uiScale", static_cast<double> (scale)); }

float getDisplayBrightness()
{
    // Unlike uiScale, a stored 0 is kept here. Out-of-range values are clamped, so -1 reads as 0
    // and 5 as 2.
    return read ([] (const juce::PropertySet& file)
                 { return juce::jlimit (0.0f, 2.0f, SettingsValue::readFloat (file, "displayBrightness", 1.0f)); });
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
    read ([&] (const juce::PropertySet& file)
    {
        // Only slots whose key is present are overwritten, so the caller's array keeps its own
        // values for the rest. The slot's current code is passed as readInt's default before
        // canonicalKeyCode normalises the result.
        for (int i = 0; i < numKeyRemaps; ++i)
            if (const auto key = keyRemapKey (i); file.containsKey (key))
                codes[(size_t) i] = canonicalKeyCode (SettingsValue::readInt (file, key, codes[(size_t) i]));
    });
}

void saveKeyRemaps (const std::array<int, numKeyRemaps>& codes)
{
    write ([&] (juce::PropertySet& file)
    {
        // All seventeen keys are written on every save, so slots that were absent from the file
        // are stored too.
        for (int i = 0; i < numKeyRemaps; ++i)
            file.setValue (keyRemapKey (i), canonicalKeyCode (codes[(size_t) i]));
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

juce::String getOrCreateAnalyticsClientId (const std::function<juce::String()>& makeClientId)
{
    // The read and the possible write share this one ScopedSettings, unlike a getAnalyticsClientId
    // and saveAnalyticsClientId pair, which opens two.
    const ScopedSettings settings;
    auto& file = *settings.getFile();
    auto clientId = file.getValue ("analyticsClientId");

    // makeClientId runs only when the stored value is empty, and whatever it returns is stored and
    // returned.
    if (clientId.isEmpty())
    {
        clientId = makeClientId();
        file.setValue ("analyticsClientId", clientId);
    }

    return clientId;
}

juce::String getLastUpdateCheckDate()       { return readText ("lastUpdateCheckDate"); }
juce::String getLatestKnownVersion()        { return readText ("latestKnownVersion"); }

void saveUpdateCheckResult (const juce::String& date, const juce::String& latestVersion)
{
    // Both keys are set inside one write, so the date that UpdateChecker's same-day skip reads and
    // the version that hasCachedUpdate reads come from the same check.
    write ([&] (juce::PropertySet& file)
    {
        file.setValue ("lastUpdateCheckDate", date);
        file.setValue ("latestKnownVersion", latestVersion);
    });
}

} // namespace UserSettings
