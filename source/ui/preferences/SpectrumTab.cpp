/*
 * The "Analyzer" page: interpolation, curve simplification, frequency scale, transient length, and
 * the frequency and level ranges. Toggles, combo and range sliders write into
 * ISpectrumDisplaySettings as they change. Transient length is a processor parameter, bound to its
 * slider through a SliderParameterAttachment. The constructor snapshots every value before any
 * control is built. revertChanges() pushes that snapshot back, and resetToDefaults() pushes fixed
 * values. Both update the settings first and then the controls, without notifications, so nothing
 * echoes back. showRange() reloads the four range sliders from what the analyser actually holds.
 */
#include "ui/preferences/SpectrumTab.h"

#include "processor/ParameterIds.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ISpectrumDisplaySettings.h"

namespace
{
    // Combo item IDs: Log is 1 and Linear is 2. The settings use 0 for log and 1 for linear, so
    // every crossing between the two maps explicitly.
    constexpr int linearScaleId = 2, logScaleId = 1;
    // Factory values: -90 to 3 dB, 20 Hz to 20 kHz and a 2 ms transient length, each inside its
    // slider's range.
    constexpr float resetMinDb = -90.0f, resetMaxDb = 3.0f, resetMinHz = 20.0f, resetMaxHz = 20000.0f;
    constexpr float resetTransientLength = 2.0f;

    float transientLengthOf (juce::AudioProcessorValueTreeState& parameters)
    {
        // The raw parameter value is in the parameter's own units (milliseconds), not normalised.
        return parameters.getRawParameterValue (ParameterIds::transientLength)->load();
    }

    void setUpSlider (juce::Slider& slider, double minimum, double maximum, double step, const juce::String& suffix)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // A 90 x 24 value box to the right of each slider, editable.
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, 24);
        slider.setRange (minimum, maximum, step);
        slider.setTextValueSuffix (suffix);
    }
}

// Every captured value is read in the initialiser list, before any control exists or has a
// handler.
SpectrumTab::SpectrumTab (ISpectrumDisplaySettings* settingsToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : settings (settingsToUse),
      parameters (parametersToUse),
      capturedMinDb (settings->getMinDb()),
      capturedMaxDb (settings->getMaxDb()),
      capturedMinHz (settings->getUserMinFrequency()),
      capturedMaxHz (settings->getUserMaxFrequency()),
      capturedScale (settings->isLinearFrequencyScale() ? 1 : 0),
      capturedInterpolation (settings->getInterpolation()),
      capturedSimplify (settings->getCurveSimplify()),
      capturedTransientLength (transientLengthOf (parameters))
{
    const auto addRow = [this] (juce::Label& label, const juce::String& text, juce::Component& control)
    {
        label.setText (text, juce::dontSendNotification);
        addAndMakeVisible (label);
        addAndMakeVisible (control);
    };

    interpolationToggle.setToggleState (capturedInterpolation, juce::dontSendNotification);
    interpolationToggle.onClick = [this] { settings->setInterpolation (interpolationToggle.getToggleState()); };
    addRow (interpolationLabel, "Interpolation", interpolationToggle);

    simplifyToggle.setToggleState (capturedSimplify, juce::dontSendNotification);
    simplifyToggle.onClick = [this] { settings->setCurveSimplify (simplifyToggle.getToggleState()); };
    addRow (simplifyLabel, "Simplify Curve", simplifyToggle);

    scaleCombo.addItem ("Log", logScaleId);
    scaleCombo.addItem ("Linear", linearScaleId);
    // Example: a captured scale of 1 selects item 2 ("Linear"), and 0 selects item 1 ("Log").
    scaleCombo.setSelectedId (capturedScale == 1 ? linearScaleId : logScaleId, juce::dontSendNotification);
    scaleCombo.onChange = [this] { settings->setFrequencyScale (scaleCombo.getSelectedId() == linearScaleId ? 1 : 0); };
    addRow (scaleLabel, "Freq Scale", scaleCombo);

    setUpSlider (transientSlider, 0.1, 10.0, 0.1, " ms");
    transientSlider.setNumDecimalPlacesToDisplay (1);
    // The attachment keeps the slider and the parameter in step both ways and records changes in
    // the state's undo manager.
    transientAttachment = std::make_unique<juce::SliderParameterAttachment> (
        *parameters.getParameter (ParameterIds::transientLength), transientSlider, parameters.undoManager);
    addRow (transientLabel, "Trans Len", transientSlider);

    frequencyHeader.setText ("Frequency range", juce::dontSendNotification);
    addAndMakeVisible (frequencyHeader);
    setUpSlider (minHzSlider, 10.0, 200.0, 1.0, " Hz");
    setUpSlider (maxHzSlider, 5000.0, 24000.0, 100.0, " Hz");
    addRow (minHzLabel, "Min Hz", minHzSlider);
    addRow (maxHzLabel, "Max Hz", maxHzSlider);

    levelHeader.setText ("Level range", juce::dontSendNotification);
    addAndMakeVisible (levelHeader);
    setUpSlider (minDbSlider, -120.0, -12.0, 1.0, {});
    setUpSlider (maxDbSlider, -24.0, 12.0, 1.0, {});
    addRow (minDbLabel, "Min dB", minDbSlider);
    addRow (maxDbLabel, "Max dB", maxDbSlider);

    // Loads the sliders before the range handlers are assigned, so the start-up values are not
    // sent back.
    showRange();

    // Either slider of a pair sends both; the analyser settles crossing values and the sliders
    // then show what it made of them.
    const auto sendFrequencyRange = [this]
    {
        settings->setFrequencyRange ((float) minHzSlider.getValue(), (float) maxHzSlider.getValue());
        showRange();
    };
    const auto sendDbRange = [this]
    {
        settings->setDbRange ((float) minDbSlider.getValue(), (float) maxDbSlider.getValue());
        showRange();
    };
    minHzSlider.onValueChange = sendFrequencyRange;
    maxHzSlider.onValueChange = sendFrequencyRange;
    minDbSlider.onValueChange = sendDbRange;
    maxDbSlider.onValueChange = sendDbRange;
}

SpectrumTab::~SpectrumTab()
{
    // The attachment is released in the destructor body, so it lets go of the slider and parameter
    // before any member is destroyed.
    transientAttachment.reset();
}

void SpectrumTab::showRange()
{
    // Reads the range the analyser settled on, not the values just sent. Example: min -20 dB and
    // max -24 dB, both inside their slider ranges, come back as whatever pair the analyser made of
    // them.
    minHzSlider.setValue (settings->getMinFrequency(), juce::dontSendNotification);
    maxHzSlider.setValue (settings->getMaxFrequency(), juce::dontSendNotification);
    minDbSlider.setValue (settings->getMinDb(), juce::dontSendNotification);
    maxDbSlider.setValue (settings->getMaxDb(), juce::dontSendNotification);
}

void SpectrumTab::setTransientLength (float milliseconds)
{
    // Set as a host would see a user's change (snapped, notified); the slider follows without
    // sending anything back. Setting the value it already has notifies nobody, so a Cancel with
    // nothing changed leaves the preset unmodified.
    auto* parameter = parameters.getParameter (ParameterIds::transientLength);
    const auto& range = parameter->getNormalisableRange();
    // Snapped first and then normalised, so the comparison below is between normalised values, as
    // getValue() returns.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (milliseconds));

    if (! juce::approximatelyEqual (parameter->getValue(), normalised))
        parameter->setValueNotifyingHost (normalised);

    // The slider also follows through the attachment; this sets it directly without notifying.
    transientSlider.setValue (milliseconds, juce::dontSendNotification);
}

//==============================================================================
void SpectrumTab::revertChanges()
{
    // Ranges go back through the setters that settle crossing values. Unlike resetToDefaults(),
    // the range sliders are not reloaded here.
    settings->setDbRange (capturedMinDb, capturedMaxDb);
    settings->setFrequencyRange (capturedMinHz, capturedMaxHz);
    settings->setFrequencyScale (capturedScale);
    scaleCombo.setSelectedId (capturedScale == 1 ? linearScaleId : logScaleId, juce::dontSendNotification);
    settings->setInterpolation (capturedInterpolation);
    interpolationToggle.setToggleState (capturedInterpolation, juce::dontSendNotification);
    settings->setCurveSimplify (capturedSimplify);
    simplifyToggle.setToggleState (capturedSimplify, juce::dontSendNotification);
    setTransientLength (capturedTransientLength);
}

void SpectrumTab::resetToDefaults()
{
    settings->setDbRange (resetMinDb, resetMaxDb);
    settings->setFrequencyRange (resetMinHz, resetMaxHz);
    // 0 is the log scale, matching the Log item selected next.
    settings->setFrequencyScale (0);
    scaleCombo.setSelectedId (logScaleId, juce::dontSendNotification);
    settings->setInterpolation (false);
    interpolationToggle.setToggleState (false, juce::dontSendNotification);
    settings->setCurveSimplify (false);
    simplifyToggle.setToggleState (false, juce::dontSendNotification);
    // The range sliders were bypassed by the setters above, so they are reloaded from the
    // analyser.
    showRange();
    setTransientLength (resetTransientLength);
}

void SpectrumTab::applyTheme()
{
    for (auto* label : { &interpolationLabel, &simplifyLabel, &scaleLabel, &transientLabel,
                         &minHzLabel, &maxHzLabel, &minDbLabel, &maxDbLabel })
        styleRowLabel (*label);

    for (auto* header : { &frequencyHeader, &levelHeader })
        styleSectionHeader (*header);

    styleComboBox (scaleCombo, juce::Colour (ThemePalette::text), juce::Colour (ThemePalette::surface));

    for (auto* slider : { &transientSlider, &minHzSlider, &maxHzSlider, &minDbSlider, &maxDbSlider })
        styleValueBox (*slider);
}

void SpectrumTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();

    // The general section holds four rows: 4 * 30 + 3 * 4 = 132, so its box is 148 high.
    auto general = addSection (area, rowsHeight (4));
    layoutRow (general, interpolationLabel, interpolationToggle, rowLabelWidth);
    layoutRow (general, simplifyLabel, simplifyToggle, rowLabelWidth);
    layoutRow (general, scaleLabel, scaleCombo, rowLabelWidth);
    layoutRow (general, transientLabel, transientSlider, rowLabelWidth);
    area.removeFromTop (sectionGap);

    // Three rows: the header plus two sliders, 3 * 30 + 2 * 4 = 98, in a box of 114.
    auto frequency = addSection (area, rowsHeight (3));
    // The header takes a full-width row, with no label column.
    frequencyHeader.setBounds (takeRow (frequency));
    layoutRow (frequency, minHzLabel, minHzSlider, rowLabelWidth);
    layoutRow (frequency, maxHzLabel, maxHzSlider, rowLabelWidth);
    area.removeFromTop (sectionGap);

    // Adding the three boxes and two section gaps, the page needs 148 + 8 + 114 + 8 + 114 = 392 to
    // show every section at full height.
    auto level = addSection (area, rowsHeight (3));
    levelHeader.setBounds (takeRow (level));
    layoutRow (level, minDbLabel, minDbSlider, rowLabelWidth);
    layoutRow (level, maxDbLabel, maxDbSlider, rowLabelWidth);
}
