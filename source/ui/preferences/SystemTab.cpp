/*
 * Builds the System page's two Off/On combo boxes and keeps the stored analytics consent and
 * high-DPI switch in step with them. The constructor reads both stored values before any control
 * is set up, so that revertChanges can put them back. Turning analytics off stores false at once,
 * while turning it on waits for storeChanges. applyHighDpi is the one path for the high-DPI
 * switch: it sets the combo, stores the key and calls the owner's handler. resetToDefaults sets
 * wasReset, and only then does revertChanges restore the high-DPI value.
 */
#include "ui/preferences/SystemTab.h"

#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Item ids start at 1 because a JUCE ComboBox treats id 0 as nothing selected; isOn compares
    // only against onId, so an unselected box reads as off.
    constexpr int offId = 1, onId = 2;

    void setUpSwitch (juce::ComboBox& combo, bool on)
    {
        combo.addItem ("Off", offId);
        combo.addItem ("On", onId);
        combo.setSelectedId (on ? onId : offId, juce::dontSendNotification);
    }

    bool isOn (const juce::ComboBox& combo)
    {
        return combo.getSelectedId() == onId;
    }
}

SystemTab::SystemTab (const std::function<void (bool)>* highDpiHandler)
    : onHighDpiChanged (highDpiHandler),
      capturedConsent (UserSettings::getAnalyticsConsent()),
      capturedHighDpi (UserSettings::getHighDpiSpectrum())
{
    setUpSwitch (analyticsCombo, capturedConsent);
    analyticsCombo.onChange = [this]
    {
        if (! isOn (analyticsCombo))
            UserSettings::saveAnalyticsConsent (false);
    };
    analyticsLabel.setText ("Analytics", juce::dontSendNotification);

    setUpSwitch (highDpiCombo, capturedHighDpi);
    highDpiCombo.onChange = [this] { applyHighDpi (isOn (highDpiCombo)); };
    highDpiLabel.setText ("High-DPI Spectrum", juce::dontSendNotification);

    for (auto* child : std::initializer_list<juce::Component*> { &analyticsLabel, &analyticsCombo, &highDpiLabel, &highDpiCombo })
        addAndMakeVisible (child);
}

void SystemTab::applyHighDpi (bool on)
{
    // dontSendNotification keeps this from firing highDpiCombo.onChange, which would call
    // applyHighDpi again.
    highDpiCombo.setSelectedId (on ? onId : offId, juce::dontSendNotification);
    UserSettings::saveHighDpiSpectrum (on);

    if (onHighDpiChanged != nullptr && *onHighDpiChanged)
        (*onHighDpiChanged) (on);
}

void SystemTab::storeChanges()
{
    UserSettings::saveAnalyticsConsent (isOn (analyticsCombo));
}

void SystemTab::revertChanges()
{
    analyticsCombo.setSelectedId (capturedConsent ? onId : offId, juce::dontSendNotification);
    UserSettings::saveAnalyticsConsent (capturedConsent);

    if (wasReset)
        applyHighDpi (capturedHighDpi);
}

void SystemTab::resetToDefaults()
{
    wasReset = true;
    UserSettings::saveAnalyticsConsent (false);
    analyticsCombo.setSelectedId (offId, juce::dontSendNotification);
    applyHighDpi (true);
}

void SystemTab::applyTheme()
{
    for (auto* label : { &analyticsLabel, &highDpiLabel })
        styleRowLabel (*label);

    for (auto* combo : { &analyticsCombo, &highDpiCombo })
        styleComboBox (*combo, juce::Colour (ThemePalette::text), juce::Colour (ThemePalette::surface));
}

void SystemTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();
    auto rows = addSection (area, rowsHeight (2));
    layoutRow (rows, analyticsLabel, analyticsCombo, rowLabelWidth);
    layoutRow (rows, highDpiLabel, highDpiCombo, rowLabelWidth);
}
