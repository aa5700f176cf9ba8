#pragma once

#include "services/SettingsChanges.h"
#include "services/SpectrumSettingsInterfaces.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>

/** Typed access to every key of the per-user settings file.

    Each function opens its own ScopedSettings for the call (loadThemeColours and saveThemeColour
    work on values their caller holds open), so it sees what this process set and, once the file
    on disk has changed, what any other process stored; a setter's value is seen at once and on
    disk shortly after it returns. None waits for another process. Getters give their default
    when the key is absent or the file cannot be read; values read are untrusted (see
    SettingsValue).
*/
namespace UserSettings
{
    /** The number of remappable keyboard shortcuts, one "keyRemap_" key each. */
    constexpr int numKeyRemaps = 17;

    /** The options the settings file is opened with. */
    juce::PropertiesFile::Options makeOptions();

    /** The settings file: Pellucorde/Quarvane/Quarvane.settings in the user's application-data
        folder (~/.config on Linux).
    */
    juce::File getSettingsFile();

    /** name + "_" + index, e.g. "midColour_2". */
    juce::String indexedKey (const juce::String& name, int index);

    //==============================================================================
    // The spectrum group

    /** Writes the analyser's range, curve colours of the current theme, analysis and display
        settings and guidelines, then saves.
    */
    void saveSpectrumSettings (const SpectrumSettingsInterfaces& spectrum);

    /** The spectrum group as the analyser shows it, in the order saveSpectrumSettings writes it:
        each key with the text the file holds for it, or without text for a key the save removes
        (a curve colour at its theme's default, the keys of guideline slots beyond the count).
    */
    SettingsChanges spectrumSettingsOf (const SpectrumSettingsInterfaces& spectrum);

    /** The part of the group that an instance's display state carries too: smoothing, FFT order,
        overlap, decay and slope.
    */
    SettingsChanges analysisSettingsOf (const IFftSettings& fft);

    /** Stores the given keys of the group (entries of spectrumSettingsOf), and nothing else. */
    void storeSpectrumSettings (const SettingsChanges& entries);

    /** Hands the given keys of the group to the analyser's setters, as loadSpectrumSettings does
        with a file that holds them; a removed curve colour of the current theme goes back to the
        theme's default. A range (both its ends) or the guidelines (the count with every slot)
        are applied only as a whole.
    */
    void applySpectrumSettings (const SettingsChanges& entries, const SpectrumSettingsInterfaces& spectrum);

    /** Hands every stored key of the spectrum group to the analyser's setter; absent keys leave
        the analyser's own values, except the tilts of guidelines 0 .. 3 on a file that has never
        stored any.
    */
    void loadSpectrumSettings (const SpectrumSettingsInterfaces& spectrum);

    /** Stores a curve colour of a theme under indexedKey (stem, themeIndex), or removes the key
        when the colour is the default, so that a stored colour always means the user's choice.
    */
    void saveThemeColour (juce::PropertySet& file, int themeIndex, const juce::String& stem,
                          juce::Colour colour, juce::Colour defaultColour);

    /** Applies the curve colours stored for the current theme; absent keys call nothing. */
    void loadThemeColours (const juce::PropertySet& file, IColorSettings& colours);

    /** The curve colour keys of all three themes ("midColour_0" .. "refSideColour_2") that the
        file holds, with their stored text.
    */
    juce::StringPairArray loadStoredCurveColours();

    /** Makes the twelve curve colour keys exactly the given ones in one opening of the file: each
        given key is stored, every other one removed (an empty set removes all twelve).
    */
    void replaceStoredCurveColours (const juce::StringPairArray& keys);

    /** A theme's default curve colours: its four accents, fixed per index (Dark for any index
        other than 1 and 2), whatever the live palette holds.
    */
    struct CurveColourDefaults
    {
        juce::Colour primary, secondary, referencePrimary, referenceSecondary;
    };

    CurveColourDefaults curveColourDefaults (int themeIndex);

    //==============================================================================
    // Editor

    struct EditorSize
    {
        int width, height;
    };

    /** "editorWidth" and "editorHeight" (1100 x 600), unclamped: the editor clamps. */
    EditorSize getEditorSize();
    void saveEditorSize (int width, int height);

    /** width := "meteringPanelW" (defaultWidth), visible := "meteringVisible" (false); both
        outputs are left alone when the file cannot be opened.
    */
    void loadMeteringPanel (int& width, bool& visible, int defaultWidth);
    void saveMeteringPanel (int width, bool visible);

    bool getLufsVisible();
    void saveLufsVisible (bool visible);

    /** "uiTheme": 0 Dark, 1 Light, any other value 2 Balanced. */
    int getUiTheme();
    void saveUiTheme (int themeIndex);

    /** "uiScale" clamped to 0.5 .. 2; a missing, non-finite, zero or negative value gives the default. */
    float getUiScale (float defaultScale);
    void saveUiScale (float scale);

    /** "displayBrightness" clamped to 0 .. 2; 1 when missing or not finite. */
    float getDisplayBrightness();
    void saveDisplayBrightness (float brightness);

    bool getSplitView();
    void setSplitView (bool split);

    bool getSplitSpectrum();
    void setSplitSpectrum (bool split);

    bool getBandHints();
    void saveBandHints (bool show);

    bool getPianoKeyboard();
    void savePianoKeyboard (bool show);

    bool getHighDpiSpectrum();
    void saveHighDpiSpectrum (bool highDpi);

    //==============================================================================
    // Keyboard shortcuts

    bool getKeyboardShortcutsEnabled();
    void saveKeyboardShortcutsEnabled (bool enabled);

    /** Overwrites each entry whose "keyRemap_" key is stored; lower-case letters read upper case. */
    void loadKeyRemaps (std::array<int, numKeyRemaps>& codes);

    /** Stores all seventeen codes, lower-case letters as upper case. */
    void saveKeyRemaps (const std::array<int, numKeyRemaps>& codes);

    //==============================================================================
    // Curve draw order

    /** The text form of the curve draw order; empty means the default order. */
    juce::String loadCurveDrawOrder();
    void saveCurveDrawOrder (const juce::String& text);

    //==============================================================================
    // Usage analytics and update check

    bool getAnalyticsConsent();
    void saveAnalyticsConsent (bool consent);

    juce::String getAnalyticsClientId();
    void saveAnalyticsClientId (const juce::String& clientId);

    /** "analyticsClientId"; when it is absent or empty, stores makeClientId's result first. The
        read and the write are one access, so two instances asking at once agree on one
        identifier.
    */
    juce::String getOrCreateAnalyticsClientId (const std::function<juce::String()>& makeClientId);

    juce::String getLastUpdateCheckDate();
    juce::String getLatestKnownVersion();

    /** Records a successful update check: its local date and the version it found, in one write. */
    void saveUpdateCheckResult (const juce::String& date, const juce::String& latestVersion);
}
