/*
 * Builds and runs the display-preferences page. The constructor snapshots each value the page can
 * change, then wires every control so that its change takes effect at once. Theme, fill, tooltip
 * and the two split switches are applied through applyRevertable and shown through showRevertable.
 * Scale, brightness, band hints and piano keys go through their own apply helpers, which also
 * write the settings file. revertChanges puts the snapshot back and resetToDefaults the factory
 * values, both through the same helpers, so the analyser, the scope, the panel's callbacks and the
 * settings file stay in step.
 */
#include "ui/preferences/LookTab.h"

#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"

#include <array>

namespace
{
    constexpr int labelWidth = 110;
    constexpr int boxGap = 12;
    // The two lower section boxes are at most this tall; resized gives them less when the page is
    // shorter.
    constexpr int maxBoxHeight = 148;

    // Theme combo: "Balanced", "Dark", "Light".
    constexpr int balancedItem = 1, darkItem = 2, lightItem = 3;

    // Scale-combo item id n maps to uiScales[n - 1]; for example, id 4 gives 1.25.
    constexpr std::array<float, 6> uiScales { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };

    // Dark and light get their own items; balanced and any unknown index show as "Balanced".
    int themeItemFor (int themeIndex) noexcept
    {
        return themeIndex == ThemePalette::dark ? darkItem : themeIndex == ThemePalette::light ? lightItem : balancedItem;
    }

    int themeIndexFor (int itemId) noexcept
    {
        return itemId == darkItem ? ThemePalette::dark : itemId == lightItem ? ThemePalette::light : ThemePalette::balanced;
    }

    // Fill combo: "No Fill", "Gradient (high CPU)", "Solid"; item id - 1 is the fill mode.
    int fillItemFor (int fillMode) noexcept
    {
        // Mode 1 gives item 2 and mode 2 gives item 3; 0 and any other mode fall back to item 1,
        // "No Fill".
        return fillMode == 1 || fillMode == 2 ? fillMode + 1 : 1;
    }

    int fillModeFor (int itemId) noexcept
    {
        // The inverse of fillItemFor: item 0 (nothing selected) or any unknown id gives mode 0.
        return itemId == 2 || itemId == 3 ? itemId - 1 : 0;
    }

    /** The slider's value box copies the look-and-feel's colours when it is made; after a theme
        switch it is made again, so that it shows the new palette like every other control. */
    void refreshValueBox (juce::Slider& slider)
    {
        // Only when a child label's colours no longer match the slider's text-box colours is
        // lookAndFeelChanged called to rebuild the box; the return stops after the first mismatch.
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                if (box->findColour (juce::Label::textColourId) != slider.findColour (juce::Slider::textBoxTextColourId)
                    || box->findColour (juce::Label::backgroundColourId) != slider.findColour (juce::Slider::textBoxBackgroundColourId))
                    return slider.lookAndFeelChanged();
    }

    template <typename Value>
    void callIfSet (const std::function<void (Value)>* callback, Value value)
    {
        // Two cases are skipped: a null pointer (no callback handed over) and an empty function.
        // The function is read at call time, so a callback assigned after construction is still
        // used.
        if (callback != nullptr && *callback)
            (*callback) (value);
    }
}

// The captured values read here are what revertChanges restores. settings is dereferenced at once,
// so it must not be null. The split-scope value comes from the scope when there is one, otherwise
// from the settings file.
LookTab::LookTab (ISpectrumDisplaySettings* settingsToUse, IOscilloscopeControls* scopeToUse,
                  std::function<void (float)>* uiScaleCallback,
                  std::function<void (bool)>* bandHintsCallback,
                  std::function<void (bool)>* pianoKeysCallback,
                  std::function<void()> themeHandler,
                  std::function<void (float)>* brightnessCallback)
    : settings (settingsToUse),
      scope (scopeToUse),
      onUiScaleChanged (uiScaleCallback),
      onBandHintsChanged (bandHintsCallback),
      onPianoKeysChanged (pianoKeysCallback),
      onThemeChanged (std::move (themeHandler)),
      onBrightnessChanged (brightnessCallback),
      capturedTheme (ThemePalette::themeIndex),
      capturedFillMode (settings->getFillMode()),
      capturedTooltip (settings->getShowTooltip()),
      capturedSplitScope (scope != nullptr ? scope->isSplitView() : UserSettings::getSplitView()),
      capturedSplitSpectrum (settings->isSplitSpectrum()),
      capturedScale (UserSettings::getUiScale (1.0f)),
      capturedBrightness (settings->getBrightness()),
      capturedBandHints (UserSettings::getBandHints()),
      capturedPianoKeys (UserSettings::getPianoKeyboard())
{
    const auto addHeader = [this] (juce::Label& header, const juce::String& text)
    {
        header.setText (text, juce::dontSendNotification);
        addAndMakeVisible (header);
    };

    const auto addRow = [this] (juce::Label& label, const juce::String& text, juce::Component& control)
    {
        label.setText (text, juce::dontSendNotification);
        // The control gets the row's text as its title, so it carries the same name as its label.
        control.setTitle (text);
        addAndMakeVisible (label);
        addAndMakeVisible (control);
    };

    addHeader (appearanceHeader, "Appearance");
    addHeader (layoutHeader, "Layout");
    addHeader (helpHeader, "On-screen help");

    // Ids start at 1 so that they line up with balancedItem, darkItem and lightItem.
    themeCombo.addItemList ({ "Balanced", "Dark", "Light" }, 1);
    themeCombo.setSelectedId (themeItemFor (capturedTheme), juce::dontSendNotification);
    themeCombo.onChange = [this] { applyChosenTheme (themeIndexFor (themeCombo.getSelectedId())); };
    addRow (themeLabel, "Theme", themeCombo);

    scaleCombo.addItemList ({ "50%", "75%", "100%", "125%", "150%", "200%" }, 1);
    // A stored scale that is not one of the six is snapped to an item; for example, 1.3 shows
    // "125%".
    scaleCombo.setSelectedId (itemForScale (UserSettings::getUiScale (1.0f)), juce::dontSendNotification);
    scaleCombo.onChange = [this] { applyUiScale (scaleForItem (scaleCombo.getSelectedId())); };
    addRow (scaleLabel, "UI Scale", scaleCombo);

    brightnessSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    brightnessSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
    brightnessSlider.setRange (0.0, 2.0, 0.01);
    brightnessSlider.setValue (settings->getBrightness(), juce::dontSendNotification);
    // During a drag each value is applied live but not stored. onDragEnd stores once. A click or
    // typed value, made outside a drag, is stored as it changes.
    brightnessSlider.onDragStart = [this]
    {
        draggingBrightness = true;
        brightnessAtDragStart = brightnessSlider.getValue();
    };
    brightnessSlider.onValueChange = [this]
    {
        applyBrightness (static_cast<float> (brightnessSlider.getValue()));

        if (! draggingBrightness)
            storeBrightness();
    };
    brightnessSlider.onDragEnd = [this]
    {
        draggingBrightness = false;

        // A drag that ends on its starting value writes nothing to the settings file.
        if (brightnessSlider.getValue() != brightnessAtDragStart)
            storeBrightness();
    };
    addRow (brightnessLabel, "Brightness", brightnessSlider);

    fillCombo.addItemList ({ "No Fill", "Gradient (high CPU)", "Solid" }, 1);
    fillCombo.setSelectedId (fillItemFor (capturedFillMode), juce::dontSendNotification);
    // Fill goes only to the analyser here; nothing is written to the settings file.
    fillCombo.onChange = [this] { settings->setFillMode (fillModeFor (fillCombo.getSelectedId())); };
    addRow (fillLabel, "Fill", fillCombo);

    tooltipToggle.setToggleState (capturedTooltip, juce::dontSendNotification);
    tooltipToggle.onClick = [this] { settings->setShowTooltip (tooltipToggle.getToggleState()); };
    addRow (tooltipLabel, "Show Tooltip", tooltipToggle);

    bandHintsToggle.setToggleState (capturedBandHints, juce::dontSendNotification);
    bandHintsToggle.onClick = [this] { applyBandHints (bandHintsToggle.getToggleState()); };
    addRow (bandHintsLabel, "Band Hints", bandHintsToggle);

    pianoKeysToggle.setToggleState (capturedPianoKeys, juce::dontSendNotification);
    pianoKeysToggle.onClick = [this] { applyPianoKeys (pianoKeysToggle.getToggleState()); };
    addRow (pianoKeysLabel, "Piano Keys", pianoKeysToggle);

    splitScopeToggle.setToggleState (capturedSplitScope, juce::dontSendNotification);
    splitScopeToggle.onClick = [this] { applySplitScope (splitScopeToggle.getToggleState()); };
    addRow (splitScopeLabel, "Split Scope", splitScopeToggle);

    splitSpectrumToggle.setToggleState (capturedSplitSpectrum, juce::dontSendNotification);
    splitSpectrumToggle.onClick = [this] { applySplitSpectrum (splitSpectrumToggle.getToggleState()); };
    addRow (splitSpectrumLabel, "Split Spectrum", splitSpectrumToggle);
}

//==============================================================================
float LookTab::scaleForItem (int itemId) noexcept
{
    // Any id outside 1 .. 6, including 0 for no selection, gives 1.0.
    return itemId >= 1 && itemId <= static_cast<int> (uiScales.size()) ? uiScales[static_cast<size_t> (itemId - 1)] : 1.0f;
}

int LookTab::itemForScale (float scale) noexcept
{
    // The item is 1 plus the number of bounds the scale reaches. For example, 1.3 reaches 0.625,
    // 0.875 and 1.15, giving item 4, "125%"; 0.5 reaches none, giving item 1.
    constexpr std::array<float, 5> lowerBounds { 0.625f, 0.875f, 1.15f, 1.4f, 1.75f };
    int item = 1;

    for (const auto bound : lowerBounds)
        if (scale >= bound)
            ++item;

    return item;
}

//==============================================================================
void LookTab::resized()
{
    // Cleared first because addSection and addSectionBox add to this list on every layout pass.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    // Five rows: the header plus the four appearance controls.
    auto appearance = addSection (area, rowsHeight (5));
    appearanceHeader.setBounds (takeRow (appearance));
    layoutRow (appearance, themeLabel, themeCombo, labelWidth);
    layoutRow (appearance, scaleLabel, scaleCombo, labelWidth);
    layoutRow (appearance, brightnessLabel, brightnessSlider, labelWidth);
    layoutRow (appearance, fillLabel, fillCombo, labelWidth);

    area.removeFromTop (sectionGap);
    // Limited to maxBoxHeight and to what is left after a further sectionGap, and never negative.
    auto boxes = area.removeFromTop (juce::jlimit (0, maxBoxHeight, area.getHeight() - sectionGap));
    // Half of the width left after the gap. For example, a width of 500 gives a 244-wide left box,
    // 12 for the gap and 244 for the right box.
    const auto leftBox = boxes.removeFromLeft (juce::jmax (0, (getWidth() - boxGap) / 2));
    boxes.removeFromLeft (boxGap);

    auto layout = addSectionBox (leftBox);
    layoutHeader.setBounds (takeRow (layout));
    layoutRow (layout, splitScopeLabel, splitScopeToggle, labelWidth);
    layoutRow (layout, splitSpectrumLabel, splitSpectrumToggle, labelWidth);
    layoutRow (layout, pianoKeysLabel, pianoKeysToggle, labelWidth);

    auto help = addSectionBox (boxes);
    helpHeader.setBounds (takeRow (help));
    layoutRow (help, tooltipLabel, tooltipToggle, labelWidth);
    layoutRow (help, bandHintsLabel, bandHintsToggle, labelWidth);
}

void LookTab::applyTheme()
{
    for (auto* header : { &appearanceHeader, &layoutHeader, &helpHeader })
        styleSectionHeader (*header);

    for (auto* label : { &themeLabel, &scaleLabel, &brightnessLabel, &fillLabel, &tooltipLabel, &bandHintsLabel,
                         &pianoKeysLabel, &splitScopeLabel, &splitSpectrumLabel })
        styleRowLabel (*label);

    for (auto* combo : { &themeCombo, &scaleCombo, &fillCombo })
        styleComboBox (*combo, juce::Colour (ThemePalette::text), juce::Colour (ThemePalette::surface));

    // Run after the palette changes, so that the value box picks up the new colours.
    refreshValueBox (brightnessSlider);
}

void LookTab::revertChanges()
{
    // Only what differs is applied again: a theme applied again clears the waterfall's picture.
    if (settings->getFillMode() != capturedFillMode)
        settings->setFillMode (capturedFillMode);

    if (settings->getShowTooltip() != capturedTooltip)
        settings->setShowTooltip (capturedTooltip);

    if (scope != nullptr && scope->isSplitView() != capturedSplitScope)
        scope->setSplitView (capturedSplitScope);

    if (settings->isSplitSpectrum() != capturedSplitSpectrum)
        settings->setSplitSpectrum (capturedSplitSpectrum);

    if (ThemePalette::themeIndex != capturedTheme)
        applyChosenTheme (capturedTheme);

    // Stored even when the live state already matches, because a Reset made after the page was
    // built may have written other values to the file.
    UserSettings::setSplitView (capturedSplitScope);
    UserSettings::setSplitSpectrum (capturedSplitSpectrum);
    // The controls are set without notification, so none of their handlers apply a value a second
    // time.
    showRevertable (capturedFillMode, capturedTooltip, capturedSplitScope, capturedSplitSpectrum, capturedTheme);

    // The controls that store themselves as they change go back too, and are stored again
    // whatever a Reset or a shortcut stored meanwhile; the editor puts its window back at the
    // size it had with the scale.
    applyScaleAndBrightness (capturedScale, capturedBrightness);
    applyBandHintsAndPianoKeys (capturedBandHints, capturedPianoKeys);
}

void LookTab::resetToDefaults()
{
    // Factory values: no fill, tooltip on, both splits off, the Balanced theme. Unlike
    // revertChanges, the theme is applied even if it is already the current one.
    applyRevertable (0, true, false, false, ThemePalette::balanced);
    applyScaleAndBrightness (1.0f, 1.0f);
    applyBandHintsAndPianoKeys (true, false);
}

void LookTab::applyBandHintsAndPianoKeys (bool bandHints, bool pianoKeys)
{
    // Each toggle is set silently and then applied directly, so each apply helper runs exactly
    // once.
    bandHintsToggle.setToggleState (bandHints, juce::dontSendNotification);
    applyBandHints (bandHints);

    pianoKeysToggle.setToggleState (pianoKeys, juce::dontSendNotification);
    applyPianoKeys (pianoKeys);
}

void LookTab::applyScaleAndBrightness (float scale, float brightness)
{
    // The combo is set first; applyUiScale may then move it if the editor stored a smaller scale.
    scaleCombo.setSelectedId (itemForScale (scale), juce::dontSendNotification);
    applyUiScale (scale);

    brightnessSlider.setValue (brightness, juce::dontSendNotification);
    applyBrightness (brightness);
    // storeBrightness reads the slider rather than the argument, so the slider has to be set
    // first, as done above.
    storeBrightness();
}

//==============================================================================
void LookTab::applyRevertable (int fillMode, bool tooltip, bool splitScope, bool splitSpectrum, int themeIndex)
{
    // Every value is applied without comparing it to the current one.
    settings->setFillMode (fillMode);
    settings->setShowTooltip (tooltip);
    applySplitScope (splitScope);
    applySplitSpectrum (splitSpectrum);
    applyChosenTheme (themeIndex);
    showRevertable (fillMode, tooltip, splitScope, splitSpectrum, themeIndex);
}

void LookTab::showRevertable (int fillMode, bool tooltip, bool splitScope, bool splitSpectrum, int themeIndex)
{
    fillCombo.setSelectedId (fillItemFor (fillMode), juce::dontSendNotification);
    tooltipToggle.setToggleState (tooltip, juce::dontSendNotification);
    splitScopeToggle.setToggleState (splitScope, juce::dontSendNotification);
    splitSpectrumToggle.setToggleState (splitSpectrum, juce::dontSendNotification);
    themeCombo.setSelectedId (themeItemFor (themeIndex), juce::dontSendNotification);
}

void LookTab::applyChosenTheme (int themeIndex)
{
    ::setTheme (themeIndex);

    // In the panel this handler is its themeChanged, which forwards the change and restyles every
    // page, this one included.
    if (onThemeChanged)
        onThemeChanged();
}

void LookTab::applyUiScale (float scale)
{
    UserSettings::saveUiScale (scale);
    // The scale is saved before the callback runs, so the read-back below sees any smaller scale
    // the editor stores in its place.
    callIfSet (onUiScaleChanged, scale);

    // The editor applies and stores a smaller scale when this one would not fit the screen.
    scaleCombo.setSelectedId (itemForScale (UserSettings::getUiScale (scale)), juce::dontSendNotification);
}

void LookTab::applyBrightness (float brightness)
{
    // The analyser, the scope if there is one, and then the other views through the callback each
    // receive the same value.
    settings->setBrightness (brightness);

    if (scope != nullptr)
        scope->setBrightness (brightness);

    callIfSet (onBrightnessChanged, brightness);
}

void LookTab::storeBrightness()
{
    // Stores the slider's current value, which is the value last applied by onValueChange or
    // applyScaleAndBrightness.
    UserSettings::saveDisplayBrightness (static_cast<float> (brightnessSlider.getValue()));
}

void LookTab::applySplitScope (bool split)
{
    // Without a scope, only the settings file records the switch.
    if (scope != nullptr)
        scope->setSplitView (split);

    UserSettings::setSplitView (split);
}

void LookTab::applySplitSpectrum (bool split)
{
    settings->setSplitSpectrum (split);
    UserSettings::setSplitSpectrum (split);
}

void LookTab::applyPianoKeys (bool show)
{
    // Saved before the callback runs, as with the UI scale.
    UserSettings::savePianoKeyboard (show);
    callIfSet (onPianoKeysChanged, show);
}

void LookTab::applyBandHints (bool show)
{
    UserSettings::saveBandHints (show);
    callIfSet (onBandHintsChanged, show);
}
