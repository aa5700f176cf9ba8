#pragma once

#include "ui/kit/HintToken.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ValueSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HintManager;

/** The calibration overlay: the six test-signal controls attached to the processor's
    parameters, and the meter readings to expect for the chosen signal.

    It stores nothing of its own: the values live in the parameters, so closing the panel
    leaves the test signal as it was.
*/
class CalibrationPanel : public juce::Component,
                         public juce::Timer
{
public:
    static constexpr int defaultWidth = 520, defaultHeight = 380;

    explicit CalibrationPanel (juce::AudioProcessorValueTreeState& parameters);
    ~CalibrationPanel() override;

    /** Called by the Close pill; filled by the editor. */
    std::function<void()> onClose;

    /** Hovering any control then shows the panel's hint. */
    void setHintManager (HintManager*);

    /** Rebuilds the two lines of expected readings from the type and level shown, and the
        frequency actually played at the processor's sample rate. */
    void updateExpectedReading();

    /** The expected readings as shown: two lines, or empty with no type selected. */
    juce::String getExpectedReading() const { return readoutLabel.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** While Sweep is selected, or after the processor's sample rate changed, refreshes the
        readout (every 100 ms). */
    void timerCallback() override;

private:
    void applyStyle();
    void addRow (juce::Label&, const juce::String& text, juce::Component& control);
    void addSlider (juce::Slider&, const juce::String& suffix);

    juce::AudioProcessorValueTreeState& parameters;

public:
    juce::ToggleButton enableToggle { "Test Signal" };
    juce::ComboBox typeCombo;
    juce::Label typeLabel;
    juce::ComboBox stereoCombo;
    juce::Label stereoLabel;
    ValueSlider freqSlider;
    juce::Label freqLabel;
    ValueSlider levelSlider;
    juce::Label levelLabel;
    ValueSlider sweepSlider;
    juce::Label sweepLabel;
    juce::Label readoutHeader;
    juce::Label readoutLabel;
    PillButton closePill;

private:
    std::unique_ptr<juce::ButtonParameterAttachment> enableAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> typeAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> stereoAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> freqAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> levelAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> sweepAttachment;

    double shownRate = 0.0;   // the processor's rate when the readout was built
    HintManager* hintManager = nullptr;
    HintToken hintToken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationPanel)
};
