/*
 * Builds the calibration overlay by binding each test-signal control to its processor parameter
 * through a JUCE parameter attachment. Every control whose value changes the readout calls
 * updateExpectedReading. That method asks the processor for its sample rate, gets the played sine
 * frequency and the sweep's top from TestSignalGenerator, and formats two expected meter lines for
 * the selected type. A 100 ms timer rebuilds the readout while Sweep is selected, or once the rate
 * differs from shownRate. Hints go through a HintManager whose token is held while the pointer is
 * over a child control.
 */
#include "ui/preferences/CalibrationPanel.h"

#include "processor/ParameterIds.h"
#include "processor/TestSignalGenerator.h"
#include "ui/kit/HintManager.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Shared by the enable toggle's tick and the strip painted along the top while the signal is
    // on, so both read as one state.
    constexpr juce::uint32 signalOnRed = 0xffff5050;
    // The position of Sweep in ParameterChoices::testSignalTypes. It must agree with case 1 of
    // expectedLines, which holds the sweep's readout.
    constexpr int sweepIndex = 1;

    // Returns null when the id names no parameter, so the control stays usable but unbound. The
    // null third argument is the undo manager, so changes made here are not undoable.
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                        Control& control)
    {
        if (auto* parameter = parameters.getParameter (id))
            return std::make_unique<Attachment> (*parameter, control, nullptr);

        return {};
    }

    /** The sweep's top as the readout names it: "20 kHz", or to a tenth of a kHz below that. */
    juce::String sweepTopText (double topHz)
    {
        // Worked: 20000 Hz gives "20 kHz"; 19200 Hz gives "19.2 kHz", with one decimal place below
        // 20 kHz.
        return juce::String (topHz / 1000.0, topHz < 20000.0 ? 1 : 0) + " kHz";
    }

    /** The two lines for a signal type (index into the type list), level, the sine's frequency
        and the sweep's top, both as played. */
    std::pair<juce::String, juce::String> expectedLines (int typeIndex, const juce::String& level, const juce::String& frequency,
                                                         const juce::String& sweepTop)
    {
        // typeIndex is the combo's selected index. It is -1 with nothing selected, which falls to
        // default and gives two empty lines.
        switch (typeIndex)
        {
            // The sine shows the same level as its peak and as its FFT bin; the frequency passed
            // in is the one actually played, not the slider's value.
            case 0:  return { "Peak:  " + level + " dBFS", "FFT bin (bin-aligned):  " + level + " dB  at  " + frequency + " Hz" };
            case 1:  return { "Peak:  " + level + " dBFS", "FFT:  flat line at " + level + " dB over 20 Hz-" + sweepTop };
            case 2:  return { "Peak:  bursts up to ~0 dBFS (random)", "FFT:  flat spectrum (white); noise floor depends on bin width" };
            case 3:  return { "Peak:  bursts (random)", "FFT:  -3 dB per octave slope" };
            case 4:  return { "Peak:  -inf dBFS", "FFT:  noise floor only" };
            default: return {};
        }
    }
}

// Each control gets its callback before its attachment, so the attachment's first value can
// already reach the readout.
CalibrationPanel::CalibrationPanel (juce::AudioProcessorValueTreeState& parametersToUse)
    : parameters (parametersToUse),
      closePill ("Close", ThemePalette::neutralGrey, 14.0f)
{
    // paint fills the whole area, so JUCE need not paint what lies behind the panel.
    setOpaque (true);

    addAndMakeVisible (enableToggle);
    // Besides the readout, a click repaints, because paint draws the red strip from the toggle's
    // state.
    enableToggle.onClick = [this] { updateExpectedReading(); repaint(); };
    enableAttachment = attach<juce::ButtonParameterAttachment> (parameters, ParameterIds::testSignalEnable, enableToggle);

    // Item ids start at 1 because a ComboBox keeps id 0 for "nothing selected". Item indices
    // therefore follow the list's order from 0.
    typeCombo.addItemList (ParameterChoices::testSignalTypes, 1);
    typeCombo.onChange = [this]
    {
        // The sweep rate matters only for Sweep, so its slider and label are greyed out for every
        // other type.
        const auto isSweep = typeCombo.getSelectedItemIndex() == sweepIndex;
        sweepSlider.setEnabled (isSweep);
        sweepLabel.setEnabled (isSweep);
        updateExpectedReading();
    };
    typeAttachment = attach<juce::ComboBoxParameterAttachment> (parameters, ParameterIds::testSignalType, typeCombo);
    addRow (typeLabel, "Type", typeCombo);

    stereoCombo.addItemList (ParameterChoices::stereoModes, 1);
    stereoCombo.onChange = [this] { updateExpectedReading(); };
    stereoAttachment = attach<juce::ComboBoxParameterAttachment> (parameters, ParameterIds::testSignalStereoMode, stereoCombo);
    addRow (stereoLabel, "Stereo", stereoCombo);

    addSlider (freqSlider, " Hz");
    freqSlider.onValueChange = [this] { updateExpectedReading(); };
    freqAttachment = attach<juce::SliderParameterAttachment> (parameters, ParameterIds::testSignalFreq, freqSlider);
    addRow (freqLabel, "Freq", freqSlider);

    addSlider (levelSlider, " dBFS");
    levelSlider.onValueChange = [this] { updateExpectedReading(); };
    levelAttachment = attach<juce::SliderParameterAttachment> (parameters, ParameterIds::testSignalLevelDb, levelSlider);
    addRow (levelLabel, "Level", levelSlider);

    // No onValueChange here: the sweep rate appears in no readout line.
    addSlider (sweepSlider, " s/dec");
    sweepAttachment = attach<juce::SliderParameterAttachment> (parameters, ParameterIds::testSignalSweepRate, sweepSlider);
    addRow (sweepLabel, "Sweep", sweepSlider);

    readoutHeader.setText ("Expected meter reading", juce::dontSendNotification);
    addAndMakeVisible (readoutHeader);
    addAndMakeVisible (readoutLabel);

    // The pill acts as a plain push button; a click must not leave it latched.
    closePill.setClickingTogglesState (false);
    // With no onClose set, the pill does nothing.
    closePill.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (closePill);

    // Runs after every attachment has set its control. The sweep row's enabled state and the
    // readout then match the parameters' current values.
    applyStyle();
    const auto isSweep = typeCombo.getSelectedItemIndex() == sweepIndex;
    sweepSlider.setEnabled (isSweep);
    sweepLabel.setEnabled (isSweep);
    updateExpectedReading();
    setSize (defaultWidth, defaultHeight);
    // The refresh period that timerCallback relies on.
    startTimer (100);
}

// The timer stops first so no callback can run into a half-destroyed panel. Each attachment is
// then dropped before the controls it listens to are destroyed.
CalibrationPanel::~CalibrationPanel()
{
    stopTimer();
    hintToken.release();
    sweepAttachment.reset();
    levelAttachment.reset();
    freqAttachment.reset();
    stereoAttachment.reset();
    typeAttachment.reset();
    enableAttachment.reset();
}

void CalibrationPanel::addRow (juce::Label& label, const juce::String& text, juce::Component& control)
{
    addAndMakeVisible (control);
    label.setText (text, juce::dontSendNotification);
    addAndMakeVisible (label);
}

void CalibrationPanel::addSlider (juce::Slider& slider, const juce::String& suffix)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    // The value box sits on the right, 90 by 24 px, and stays editable (false means not
    // read-only).
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, 24);
    slider.setTextValueSuffix (suffix);
}

void CalibrationPanel::applyStyle()
{
    const juce::Colour text (ThemePalette::text), surface (ThemePalette::surface);

    for (auto* label : { &typeLabel, &stereoLabel, &freqLabel, &levelLabel, &sweepLabel })
    {
        label->setFont (getMonoFont (14.0f));
        // A scale of 1 keeps the text from being squashed sideways to fit.
        label->setMinimumHorizontalScale (1.0f);
        label->setColour (juce::Label::textColourId, text);
        // Right-justified so each label ends next to its control.
        label->setJustificationType (juce::Justification::centredRight);
    }

    readoutHeader.setFont (getMonoBoldFont (14.0f));
    readoutHeader.setColour (juce::Label::textColourId, juce::Colour (ThemePalette::neutralGrey));
    readoutLabel.setFont (getMonoFont (14.0f));
    readoutLabel.setMinimumHorizontalScale (1.0f);
    readoutLabel.setColour (juce::Label::textColourId, text);

    for (auto* label : { &readoutHeader, &readoutLabel })
        label->setJustificationType (juce::Justification::centredLeft);

    for (auto* combo : { &typeCombo, &stereoCombo })
    {
        combo->setColour (juce::ComboBox::textColourId, text);
        combo->setColour (juce::ComboBox::arrowColourId, text);
        combo->setColour (juce::ComboBox::backgroundColourId, surface);
        // The combos draw no outline; the surface fill alone marks them.
        combo->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    }

    for (auto* slider : { &freqSlider, &levelSlider, &sweepSlider })
    {
        slider->setColour (juce::Slider::textBoxTextColourId, text);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, surface);
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    }

    enableToggle.setColour (juce::ToggleButton::textColourId, text);
    enableToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (signalOnRed));
}

void CalibrationPanel::updateExpectedReading()
{
    // The frequencies that the processor's rate lets the generator play.
    const double rate = parameters.processor.getSampleRate();
    // Recorded so timerCallback can tell when the processor's rate has changed since this readout
    // was built.
    shownRate = rate;
    // Worked: type 0 with the level slider at -18 gives "Peak:  -18.0 dBFS" as the first line. The
    // level, played frequency and sweep top are each formatted to one place, except the top, which
    // goes through sweepTopText.
    const auto [first, second] = expectedLines (typeCombo.getSelectedItemIndex(),
                                                juce::String (levelSlider.getValue(), 1),
                                                juce::String (TestSignalGenerator::playedFrequency (freqSlider.getValue(), rate), 1),
                                                sweepTopText (TestSignalGenerator::highestFrequency (rate)));
    // An empty first line means no type is selected, so the label is cleared rather than showing a
    // lone newline.
    readoutLabel.setText (first.isEmpty() ? juce::String() : first + "\n" + second, juce::dontSendNotification);
}

void CalibrationPanel::timerCallback()
{
    // The rate test compares exactly, so any change (say 44100 to 48000) rebuilds the readout
    // once. While Sweep is selected it rebuilds on every tick.
    if (typeCombo.getSelectedItemIndex() == sweepIndex || parameters.processor.getSampleRate() != shownRate)
        updateExpectedReading();
}

void CalibrationPanel::resized()
{
    // The area is inset 8 px on the left and top, 16 px on the right and 8 px at the bottom; jmax
    // keeps its size non-negative in a tiny window.
    auto area = juce::Rectangle<int> (8, 8, juce::jmax (0, getWidth() - 24), juce::jmax (0, getHeight() - 16));

    area.removeFromTop (30); // the painted title
    // Worked: the toggle takes y 38..68, and each of the five rows below it takes a 4 px gap plus
    // 30 px.
    enableToggle.setBounds (area.removeFromTop (30).withTrimmedLeft (112));

    const std::pair<juce::Label*, juce::Component*> rows[] {
        { &typeLabel, &typeCombo }, { &stereoLabel, &stereoCombo }, { &freqLabel, &freqSlider },
        { &levelLabel, &levelSlider }, { &sweepLabel, &sweepSlider },
    };

    // Worked: the first row spans y 72..102 and the fifth ends at 238. Each label is 120 px wide,
    // so every control starts at x 128.
    for (const auto& [label, control] : rows)
    {
        area.removeFromTop (4);
        auto row = area.removeFromTop (30);
        label->setBounds (row.removeFromLeft (120));
        control->setBounds (row);
    }

    area.removeFromTop (12);
    readoutHeader.setBounds (area.removeFromTop (30));
    readoutLabel.setBounds (area.removeFromTop (60));
    area.removeFromTop (12);
    const auto pillRow = area.removeFromTop (30).withTrimmedLeft (120);
    // The pill's left edge lines up with the controls at x 128, and it is 74 px wide unless the
    // row is narrower.
    closePill.setBounds (pillRow.withWidth (juce::jmin (74, pillRow.getWidth())));
}

void CalibrationPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::surface));
    g.setColour (juce::Colour (ThemePalette::textTranslucent));
    g.setFont (getMonoBoldFont (14.0f));
    // The title takes the same top 30 px that resized leaves free.
    g.drawText ("Calibration", juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 30)),
                juce::Justification::centred, true);

    // The strip shows the signal is on; it is repainted from enableToggle's onClick.
    if (enableToggle.getToggleState())
    {
        g.setColour (juce::Colour (signalOnRed));
        g.fillRect (0, 0, getWidth(), 3);
    }
}

void CalibrationPanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
    // Registering for child events (true) lets the panel see the pointer entering its controls.
    // That is why mouseEnter and mouseExit check eventComponent.
    addMouseListener (this, true);
}

void CalibrationPanel::mouseEnter (const juce::MouseEvent& event)
{
    // Entering the bare panel shows no hint; only its child controls do.
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    hintToken = hintManager->pushHint ("CLICK | DRAG", "Test signal  |  Verify meters read expected levels");
}

void CalibrationPanel::mouseExit (const juce::MouseEvent& event)
{
    // Leaving any child drops the hint, and entering the next child pushes it again.
    if (event.eventComponent != this)
        hintToken.release();
}
