#pragma once

#include "ui/kit/ValueSlider.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <functional>

/** The "Display" page: theme, UI scale, brightness, curve fill, the split layouts, the piano
    keys, the hover readout and the band hints.

    Every control acts at once. Theme, fill and tooltip live in the analyser and the palette and
    are stored by the panel's Save or Reset; the other controls write their own settings key as
    they change (brightness at the end of a drag). Cancel puts back every value captured when the
    page was built: the theme, fill, tooltip and both split switches (applying again only those
    that differ, and storing the split switches again), and the UI scale, brightness, band hints
    and piano keys, applied and stored again.

    The four callbacks are the panel's own members, handed by address: the page calls whatever
    they hold at the time and skips an empty one (or one not handed over). A new brightness goes
    to the analyser and the scope here and to onBrightnessChanged (the other views). The analyser is required; without a scope the
    split-scope switch works through the settings file alone. Message thread only.
*/
class LookTab : public PreferenceTab
{
public:
    LookTab (ISpectrumDisplaySettings* settings, IOscilloscopeControls* scope,
             std::function<void (float)>* onUiScaleChanged,
             std::function<void (bool)>* onBandHintsChanged,
             std::function<void (bool)>* onPianoKeysChanged,
             std::function<void()> onThemeChanged,
             std::function<void (float)>* onBrightnessChanged = nullptr);

    void resized() override;
    void applyTheme() override;
    void revertChanges() override;
    void resetToDefaults() override;

    /** The UI scale of a scale-combo item id (1 .. 6); 1 for any other id. */
    static float scaleForItem (int itemId) noexcept;

    /** The scale-combo item that shows a UI scale: "200%" from 1.75 up, "150%" from 1.4,
        "125%" from 1.15, "100%" from 0.875, "75%" from 0.625, else "50%". */
    static int itemForScale (float scale) noexcept;

private:
    /** Applies and shows the values given (the factory values on Reset); stores the split
        switches and re-applies the theme. */
    void applyRevertable (int fillMode, bool tooltip, bool splitScope, bool splitSpectrum, int themeIndex);
    /** Sets the controls of those values, without notification. */
    void showRevertable (int fillMode, bool tooltip, bool splitScope, bool splitSpectrum, int themeIndex);
    void applyChosenTheme (int themeIndex);
    void applyUiScale (float scale);
    /** Shows, applies and stores both. */
    void applyScaleAndBrightness (float scale, float brightness);
    /** Shows, applies and stores both. */
    void applyBandHintsAndPianoKeys (bool bandHints, bool pianoKeys);
    void applyBrightness (float brightness);
    void storeBrightness();
    void applySplitScope (bool split);
    void applySplitSpectrum (bool split);
    void applyPianoKeys (bool show);
    void applyBandHints (bool show);

    ISpectrumDisplaySettings* const settings;
    IOscilloscopeControls* const scope;
    std::function<void (float)>* const onUiScaleChanged;
    std::function<void (bool)>* const onBandHintsChanged;
    std::function<void (bool)>* const onPianoKeysChanged;
    const std::function<void()> onThemeChanged;
    std::function<void (float)>* const onBrightnessChanged;

    const int capturedTheme;
    const int capturedFillMode;
    const bool capturedTooltip, capturedSplitScope, capturedSplitSpectrum;
    const float capturedScale, capturedBrightness;
    const bool capturedBandHints, capturedPianoKeys;

    bool draggingBrightness = false;
    double brightnessAtDragStart = 0.0;

public:
    juce::Label appearanceHeader, layoutHeader, helpHeader;

    juce::ComboBox themeCombo;
    juce::Label themeLabel;
    juce::ComboBox scaleCombo;
    juce::Label scaleLabel;
    ValueSlider brightnessSlider;
    juce::Label brightnessLabel;
    juce::ComboBox fillCombo;
    juce::Label fillLabel;
    juce::ToggleButton tooltipToggle;
    juce::Label tooltipLabel;
    juce::ToggleButton bandHintsToggle;
    juce::Label bandHintsLabel;
    juce::ToggleButton pianoKeysToggle;
    juce::Label pianoKeysLabel;
    juce::ToggleButton splitScopeToggle;
    juce::Label splitScopeLabel;
    juce::ToggleButton splitSpectrumToggle;
    juce::Label splitSpectrumLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookTab)
};
