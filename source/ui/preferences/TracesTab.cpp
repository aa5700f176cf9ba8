/*
 * Edits the analyser's four curve colours through swatches and hosts the curve stacking list. Each
 * swatch writes its colour through the matching member pointer in setters and then calls the
 * panel's callback; applyColours does the same for all four and reloads the swatches from the
 * analyser. The constructor captures the colours, the stored colour keys and the curve order
 * before any control exists. resetToDefaults clears the keys, applies four theme accents and sets
 * wasReset, so that a later Cancel also puts the order back.
 */
#include "ui/preferences/TracesTab.h"

#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/IColorSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/SpectrumAnalyzer.h"

namespace
{
    constexpr int buttonStripHeight = 38;   // the panel's Save, Cancel and Reset lie over it

    // Indexed like setters and the swatches: entry i labels the swatch whose colour setters[i]
    // writes.
    const char* const rowNames[] { "Primary", "Secondary", "Reference P", "Reference S" };

    using Setter = void (IColorSettings::*) (juce::Colour);
    // Member-function pointers let one loop index call the right setter for each of the four
    // colours.
    constexpr Setter setters[] { &IColorSettings::setPrimaryColour, &IColorSettings::setSecondaryColour,
                                 &IColorSettings::setReferencePrimaryColour, &IColorSettings::setReferenceSecondaryColour };
}

// capturedColours reads through colourSettings in this initialiser list, which works because
// colourSettings is declared, and so initialised, before it in the header.
TracesTab::TracesTab (ISpectrumDisplaySettings* settings, std::function<void()>* coloursChanged,
                      SpectrumAnalyzer* spectrum, OscilloscopeView* scope)
    : colourSettings (dynamic_cast<IColorSettings*> (settings)),
      onColoursChanged (coloursChanged),
      capturedColours (readColours()),
      capturedColourKeys (UserSettings::loadStoredCurveColours()),
      capturedOrder (spectrum != nullptr ? spectrum->getCurveOrder() : std::vector<int>()),
      coloursHeader ({}, "Colours"),
      stackingHeader ({}, "Stacking")
{
    // dynamic_cast yields null when the settings object does not implement IColorSettings; this
    // assertion reports that in debug builds.
    jassert (colourSettings != nullptr);

    addAndMakeVisible (coloursHeader);
    addAndMakeVisible (stackingHeader);

    for (int i = 0; i < numColours; ++i)
    {
        auto& label = rowLabels[static_cast<size_t> (i)];
        label.setText (rowNames[i], juce::dontSendNotification);
        addAndMakeVisible (label);

        auto& swatch = swatches[static_cast<size_t> (i)];
        // i is captured by value, so each swatch keeps its own index after the loop ends.
        swatch.onColourChanged = [this, i] (juce::Colour colour)
        {
            (colourSettings->*setters[i]) (colour);

            notifyColoursChanged();
        };
        addAndMakeVisible (swatch);
    }

    // Shows the analyser's current colours before the page is first painted.
    refreshSwatches();

    if (spectrum != nullptr)
    {
        curveOrderPanel = std::make_unique<CurveOrderPanel> (spectrum, scope);
        addAndMakeVisible (*curveOrderPanel);   // lists the stored order as it becomes visible
    }
}

TracesTab::Colours TracesTab::readColours() const
{
    return { colourSettings->getPrimaryColour(), colourSettings->getSecondaryColour(),
             colourSettings->getReferencePrimaryColour(), colourSettings->getReferenceSecondaryColour() };
}

void TracesTab::applyColours (const Colours& colours)
{
    for (int i = 0; i < numColours; ++i)
        (colourSettings->*setters[i]) (colours[static_cast<size_t> (i)]);

    refreshSwatches();
    notifyColoursChanged();
}

void TracesTab::notifyColoursChanged() const
{
    if (onColoursChanged != nullptr && *onColoursChanged)
        (*onColoursChanged)();
}

void TracesTab::refreshSwatches()
{
    const auto colours = readColours();

    for (int i = 0; i < numColours; ++i)
        swatches[static_cast<size_t> (i)].setSwatchColour (colours[static_cast<size_t> (i)]);
}

//==============================================================================
void TracesTab::applyTheme()
{
    styleSectionHeader (coloursHeader);
    styleSectionHeader (stackingHeader);

    for (auto& label : rowLabels)
        styleRowLabel (label);

    refreshSwatches();

    if (curveOrderPanel != nullptr)
        curveOrderPanel->repaint();
}

void TracesTab::revertChanges()
{
    // The colour keys go back as the file held them, so a Reset in between loses no stored colour.
    UserSettings::replaceStoredCurveColours (capturedColourKeys);
    applyColours (capturedColours);

    // Without a Reset, the list has already stored each order the user chose, so only the default
    // order set by a Reset needs undoing.
    if (wasReset && curveOrderPanel != nullptr)
        curveOrderPanel->applyOrder (capturedOrder);
}

void TracesTab::resetToDefaults()
{
    wasReset = true;
    // An empty set clears every stored colour key; revertChanges writes capturedColourKeys back.
    UserSettings::replaceStoredCurveColours ({});
    applyColours ({ juce::Colour (ThemePalette::accentGreen), juce::Colour (ThemePalette::accentYellow),
                    juce::Colour (ThemePalette::accentBlue), juce::Colour (ThemePalette::accentPink) });

    if (curveOrderPanel != nullptr)
        curveOrderPanel->resetOrder();
}

void TracesTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto colours = addSection (area, rowsHeight (1 + numColours));
    coloursHeader.setBounds (takeRow (colours));

    for (size_t i = 0; i < numColours; ++i)
        layoutRow (colours, rowLabels[i], swatches[i], rowLabelWidth);

    // The lowest strip stays clear of the panel's buttons.
    area.removeFromTop (sectionGap);
    // jmax keeps the height from going negative when the area left is shorter than the button
    // strip.
    auto stacking = addSectionBox (area.withHeight (juce::jmax (0, area.getHeight() - buttonStripHeight)));
    stackingHeader.setBounds (takeRow (stacking));

    if (curveOrderPanel != nullptr)
        curveOrderPanel->setBounds (stacking);
}
