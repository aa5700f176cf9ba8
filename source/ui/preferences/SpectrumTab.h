#pragma once

#include "ui/kit/ValueSlider.h"
#include "ui/preferences/PreferenceTab.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

struct ISpectrumDisplaySettings;

/** The "Analyzer" page: the spectrum's level and frequency ranges, its frequency scale, curve
    interpolation and simplification, and the listening chain's transient length.

    Every control acts at once on the analyser (or on the "transientLength" parameter); the
    panel's Save stores the analyser's settings. The range sliders show the values the analyser
    really uses after it adjusted them. Cancel puts back what the page captured when it was built,
    the frequency range as the user set it (not as raised to one FFT bin).
*/
class SpectrumTab : public PreferenceTab
{
public:
    /** settings is the analyser; parameters holds "transientLength". */
    SpectrumTab (ISpectrumDisplaySettings* settings, juce::AudioProcessorValueTreeState& parameters);
    ~SpectrumTab() override;

    void applyTheme() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    juce::ToggleButton interpolationToggle, simplifyToggle;
    juce::ComboBox scaleCombo;
    ValueSlider transientSlider, minHzSlider, maxHzSlider, minDbSlider, maxDbSlider;

private:
    void showRange();
    void setTransientLength (float milliseconds);

    ISpectrumDisplaySettings* const settings;
    juce::AudioProcessorValueTreeState& parameters;

    // What Cancel puts back, read when the page is built.
    const float capturedMinDb, capturedMaxDb, capturedMinHz, capturedMaxHz;
    const int capturedScale;
    const bool capturedInterpolation, capturedSimplify;
    const float capturedTransientLength;

    juce::Label frequencyHeader, levelHeader;
    juce::Label interpolationLabel, simplifyLabel, scaleLabel, transientLabel;
    juce::Label minHzLabel, maxHzLabel, minDbLabel, maxDbLabel;

    std::unique_ptr<juce::SliderParameterAttachment> transientAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumTab)
};
