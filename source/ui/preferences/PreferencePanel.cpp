#include "ui/preferences/PreferencePanel.h"

#include "ui/kit/MonoFont.h"
#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

namespace
{
    constexpr int tabRadioGroup = 42;

    constexpr int margin = 8, titleHeight = 30, titleGap = 4, tabRowHeight = 28;
    constexpr int buttonRowHeight = 30, buttonRowInset = 38;
    constexpr int buttonsLeft = 128, buttonWidth = 74, buttonGap = 4;
}

PreferencePanel::PreferencePanel (ISpectrumDisplaySettings* displaySettings,
                                  juce::AudioProcessorValueTreeState& parameters, SpectrumAnalyzer* analyser,
                                  IOscilloscopeControls* scope, std::function<void()> themeHandler)
    : spectrum (analyser),
      onThemeChanged (std::move (themeHandler)),
      spectrumTab (displaySettings, parameters),
      tracesTab (displaySettings, &onColoursChanged, analyser, dynamic_cast<OscilloscopeView*> (scope)),
      refLinesTab (displaySettings),
      lookTab (displaySettings, scope, &onUiScaleChanged, &onBandHintsChanged, &onPianoKeysChanged,
               [this] { themeChanged(); }, &onBrightnessChanged),
      systemTab (&onHighDpiChanged),
      pages { &spectrumTab, &tracesTab, &refLinesTab, &lookTab, &systemTab, &keysTab },
      analyzerPill ("Analyzer", ThemePalette::neutralGrey, PillButton::barFontHeight),
      tracesPill ("Traces", ThemePalette::neutralGrey, PillButton::barFontHeight),
      guidelinesPill ("Guidelines", ThemePalette::neutralGrey, PillButton::barFontHeight),
      displayPill ("Display", ThemePalette::neutralGrey, PillButton::barFontHeight),
      systemPill ("System", ThemePalette::neutralGrey, PillButton::barFontHeight),
      keysPill ("Keys", ThemePalette::neutralGrey, PillButton::barFontHeight),
      savePill ("Save", ThemePalette::neutralGrey, PillButton::barFontHeight),
      cancelPill ("Cancel", ThemePalette::neutralGrey, PillButton::barFontHeight),
      resetPill ("Reset", ThemePalette::neutralGrey, PillButton::barFontHeight),
      tabPills { &analyzerPill, &tracesPill, &guidelinesPill, &displayPill, &systemPill, &keysPill }
{
    setOpaque (true);

    for (auto* page : pages)
        addAndMakeVisible (page);

    for (int i = 0; i < numPages; ++i)
    {
        auto& pill = *tabPills[(size_t) i];
        pill.setRadioGroupId (tabRadioGroup);
        // A pill that the radio group switches off reports a click too: only the lit one acts.
        pill.onClick = [this, i] { if (tabPills[(size_t) i]->getToggleState()) showTab (i); };
        addAndMakeVisible (pill);
    }

    analyzerPill.setToggleState (true, juce::dontSendNotification);

    savePill.onClick = [this] { save(); };
    cancelPill.onClick = [this] { cancel(); };
    resetPill.onClick = [this] { resetAll(); };

    for (auto* pill : { &savePill, &cancelPill, &resetPill })
        addAndMakeVisible (pill);

    for (int i = 0; i < numPages; ++i)
        pages[(size_t) i]->setVisible (i == currentPage);

    setSize (defaultWidth, defaultHeight);
    forEachPage (&PreferenceTab::applyTheme);
}

PreferencePanel::~PreferencePanel() = default;

void PreferencePanel::forEachPage (void (PreferenceTab::*operation)())
{
    for (auto* page : pages)
        (page->*operation)();
}

void PreferencePanel::storeSpectrumAndTheme()
{
    if (spectrum != nullptr)
        spectrum->getSharedSettings().store();

    UserSettings::saveUiTheme (ThemePalette::themeIndex);
}

void PreferencePanel::save()
{
    keysTab.cancelCapture();
    storeSpectrumAndTheme();
    forEachPage (&PreferenceTab::storeChanges);
    keysTab.applyBindings();

    if (onSaved)
        onSaved();

    if (onClose)
        onClose();
}

void PreferencePanel::cancel()
{
    keysTab.cancelCapture();
    forEachPage (&PreferenceTab::revertChanges);

    // A Reset (or a shortcut) may have stored other values since the panel opened: the file gets
    // what the screen shows again. The "Traces" page has put back the colour keys of every theme
    // and the "Display" page the theme, so the current theme's colours are stored as they were.
    storeSpectrumAndTheme();

    if (onClose)
        onClose();
}

void PreferencePanel::resetAll()
{
    forEachPage (&PreferenceTab::resetToDefaults);
    storeSpectrumAndTheme();
}

void PreferencePanel::showTab (int index)
{
    currentPage = index;
    tabPills[(size_t) index]->setToggleState (true, juce::dontSendNotification);   // the radio group turns the others off

    for (int i = 0; i < numPages; ++i)
        pages[(size_t) i]->setVisible (i == index);

    resized();
    repaint();
}

void PreferencePanel::themeChanged()
{
    if (onThemeChanged)
        onThemeChanged();

    forEachPage (&PreferenceTab::applyTheme);
    repaint();
}

//==============================================================================
void PreferencePanel::resized()
{
    // Each strip takes at most what is left of the inner area.
    auto inner = getLocalBounds().reduced (margin);
    inner.removeFromTop (titleHeight + titleGap);

    // The tab row and the pages end 8 short of the inner area's right edge.
    const auto rowWidth = juce::jmax (0, inner.getWidth() - margin);
    auto tabRow = inner.removeFromTop (tabRowHeight).withWidth (rowWidth);
    const auto tabWidth = rowWidth / numPages;

    for (auto* pill : tabPills)
        pill->setBounds (pill != tabPills.back() ? tabRow.removeFromLeft (tabWidth) : tabRow);

    inner.removeFromTop (margin);

    for (auto* page : pages)
        page->setBounds (inner.withWidth (rowWidth));

    // The buttons lie over the bottom of the pages, from x = 128 to the end of the tab row.
    auto buttonRow = juce::Rectangle<int> (margin, getHeight() - buttonRowInset, rowWidth, buttonRowHeight);
    buttonRow.removeFromLeft (buttonsLeft - margin);
    savePill.setBounds (buttonRow.removeFromLeft (buttonWidth));
    buttonRow.removeFromLeft (buttonGap);
    cancelPill.setBounds (buttonRow.removeFromLeft (buttonWidth));
    buttonRow.removeFromLeft (buttonGap);
    resetPill.setBounds (buttonRow);
}

void PreferencePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::surface));
    g.setColour (juce::Colour (ThemePalette::textTranslucent));
    g.setFont (getMonoBoldFont (14.0f));
    g.drawText ("Settings", juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), titleHeight)),
                juce::Justification::centred, true);
}
