#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include "services/UserSettings.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    int scaled (int size, float scale)
    {
        return juce::roundToInt (static_cast<float> (size) * scale);
    }

    /** Repaints the component's whole area and then every child, recursively. */
    void repaintTree (juce::Component& component)
    {
        component.repaint();

        for (auto* child : component.getChildren())
            repaintTree (*child);
    }

    const char* viewModeName (ViewMode mode)
    {
        switch (mode)
        {
            case ViewMode::Oscilloscope: return "Oscilloscope";
            case ViewMode::Waterfall:    return "Waterfall";
            case ViewMode::Spectrum:     break;
        }

        return "Spectrum";
    }

    const char* channelModeName (int mode)
    {
        switch (mode)
        {
            case 1:  return "Left/Right";
            case 2:  return "Tonal/Transient";
            case 3:  return "Mono (L+R)";
            default: return "Mid/Side";
        }
    }
}

void QuarvaneAudioProcessorEditor::ContentRoot::resized()
{
    if (onResized)
        onResized();
}

//==============================================================================
QuarvaneAudioProcessorEditor::QuarvaneAudioProcessorEditor (QuarvaneAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      footerBar (processorToEdit, processorToEdit.parameters, nullptr),
      overlays (*this, contentRoot, [this] { resized(); })
{
    setTheme (UserSettings::getUiTheme());

    if (&getLookAndFeel() != &lookAndFeelHolder->lookAndFeel)
        setLookAndFeel (&lookAndFeelHolder->lookAndFeel);

    applyTheme();

    contentRoot.setComponentID ("quarvane.contentRoot");
    contentRoot.onResized = [this] { layoutContent (contentRoot.getLocalBounds()); };
    addAndMakeVisible (contentRoot);

    contentRoot.addAndMakeVisible (hintBar);

    hintManager.setOnHintChanged ([this] (const HintManager::HintContent& hint) { hintBar.setHint (hint); });
    hintManager.setDefaultHint ("HOVER", "To see tooltips");

    contentRoot.addChildComponent (panelDivider);
    panelDivider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    panelDivider.onDrag = [this] (float dx) { dragDivider (dx); };
    panelDivider.addMouseListener (this, false);

    wireFooter();
    contentRoot.addAndMakeVisible (footerBar);

    // The side panels and the other views arrive with their own controls.
    for (auto* pill : { &footerBar.lufsPill, &footerBar.stereoPill })
        pill->setVisible (false);

    readSettingsAtStart();
    footerBar.attachHintManager (&hintManager);

    constructed = true;
    resized();

    startTimer (200);
    seenStateGeneration = audioProcessor.stateGeneration.load();
    audioProcessor.addChangeListener (this);
}

QuarvaneAudioProcessorEditor::~QuarvaneAudioProcessorEditor()
{
    setVisible (false);
    stopTimer();
    audioProcessor.removeChangeListener (this);

    flushUiStateToProcessor();

    // A latched band audition would go on filtering the output with no control left to show it.
    audioProcessor.setAuditionBandPass (false, 1000.0f, 0.5f);
    audioProcessor.setAuditionFilter (false, 1000.0f, 1.0f, false);

    hintManager.setOnHintChanged ({});
    footerBar.onViewModeChanged = {};

    storeSettingsAtClose();
    setLookAndFeel (nullptr);
}

void QuarvaneAudioProcessorEditor::readSettingsAtStart()
{
    bool meteringVisible = false;
    UserSettings::loadMeteringPanel (meteringPanelWidth, meteringVisible, EditorLayout::defaultSideColumnWidth);
    meteringPanelWidth = juce::jlimit (EditorLayout::minSideColumnWidth, EditorLayout::maxSideColumnWidth, meteringPanelWidth);

    // The two side panels never open together at start; the stereo panel wins.
    stereoVisible = meteringVisible;
    lufsVisible = ! stereoVisible && UserSettings::getLufsVisible();

    uiScale = UserSettings::getUiScale (1.0f);
    const auto size = UserSettings::getEditorSize();
    setSize (scaled (juce::jlimit (minWidth, maxWidth, size.width), uiScale),
             scaled (juce::jlimit (minHeight, maxHeight, size.height), uiScale));

    setResizable (true, true);
    setScaledLimits();
}

void QuarvaneAudioProcessorEditor::storeSettingsAtClose()
{
    UserSettings::saveEditorSize (juce::roundToInt (static_cast<float> (getWidth()) / uiScale),
                                  juce::roundToInt (static_cast<float> (getHeight()) / uiScale));
    UserSettings::saveMeteringPanel (meteringPanelWidth, stereoVisible);
    UserSettings::saveLufsVisible (lufsVisible);
}

void QuarvaneAudioProcessorEditor::wireFooter()
{
    footerBar.onViewModeChanged = [this] (ViewMode mode) { setViewMode (mode); };
    footerBar.onChannelModeChanged = [this] (int mode) { handleChannelModeChange (mode); };

    footerBar.referencePill.onClick = [this]
    {
        const auto on = footerBar.referencePill.getToggleState();
        audioProcessor.sidechainAsMain.store (on);
    };
}

//==============================================================================
void QuarvaneAudioProcessorEditor::setViewMode (ViewMode mode)
{
    if (mode == viewMode)
        return;

    viewMode = mode;
    audioProcessor.trackUsageEvent ("view_mode_changed", { { "mode", viewModeName (mode) } });

    hintBar.setAnalyserPillsVisible (mode == ViewMode::Spectrum);
    hintBar.repaint();

    if (constructed)
        resized();
}

void QuarvaneAudioProcessorEditor::handleChannelModeChange (int mode)
{
    audioProcessor.trackUsageEvent ("channel_mode_changed", { { "mode", channelModeName (mode) } });
}

void QuarvaneAudioProcessorEditor::setFullscreen (bool shouldFill)
{
    fullscreen = shouldFill;
    resized();
}

void QuarvaneAudioProcessorEditor::applyTheme()
{
    lookAndFeelHolder->lookAndFeel.applyPalette();
    footerBar.applyThemeColours();
    repaintTree (*this);
}

void QuarvaneAudioProcessorEditor::flushUiStateToProcessor()
{
    // The display-state binding writes the controls here, through the processor's setters and
    // only while seenStateGeneration is the processor's latest; until it exists the processor's
    // tree keeps what the host restored.
}

//==============================================================================
void QuarvaneAudioProcessorEditor::setScaledLimits()
{
    setResizeLimits (scaled (minWidth, uiScale), scaled (minHeight, uiScale),
                     scaled (maxWidth, uiScale), scaled (maxHeight, uiScale));
}

void QuarvaneAudioProcessorEditor::setUiScale (float scale)
{
    const auto oldScale = uiScale;
    const auto unscaledWidth = juce::roundToInt (static_cast<float> (getWidth()) / oldScale);
    const auto unscaledHeight = juce::roundToInt (static_cast<float> (getHeight()) / oldScale);

    uiScale = scale;
    setScaledLimits();
    setBounds (getX(), getY(), scaled (unscaledWidth, scale), scaled (unscaledHeight, scale));
}

void QuarvaneAudioProcessorEditor::resized()
{
    contentRoot.setTransform ({});
    contentRoot.setBounds (0, 0, juce::roundToInt (static_cast<float> (getWidth()) / uiScale),
                           juce::roundToInt (static_cast<float> (getHeight()) / uiScale));
    contentRoot.setTransform (juce::AffineTransform::scale (uiScale));
    layoutContent (contentRoot.getLocalBounds());
}

void QuarvaneAudioProcessorEditor::layoutContent (juce::Rectangle<int> area)
{
    EditorLayout::Parts parts;
    parts.footer = &footerBar;
    parts.hintBar = &hintBar;
    parts.divider = &panelDivider;
    parts.loudnessOpen = lufsVisible;
    parts.stereoOpen = stereoVisible;
    parts.fullscreen = fullscreen;
    parts.sideColumnWidth = meteringPanelWidth;
    EditorLayout::place (area, parts);

    overlays.layout (area);
}

void QuarvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::background));
}

//==============================================================================
void QuarvaneAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &panelDivider)
    {
        widthAtDividerPress = meteringPanelWidth;
        dividerDragDistance = 0.0f;
    }
}

void QuarvaneAudioProcessorEditor::dragDivider (float dx)
{
    // The divider reports screen pixels since its last event; the side column is measured in
    // content pixels from the width it had when the drag began, so no rounding accumulates.
    dividerDragDistance += dx;
    meteringPanelWidth = juce::jlimit (EditorLayout::minSideColumnWidth, EditorLayout::maxSideColumnWidth,
                                       widthAtDividerPress + juce::roundToInt (dividerDragDistance / uiScale));
    resized();
}

//==============================================================================
void QuarvaneAudioProcessorEditor::parentHierarchyChanged()
{
    if (audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    if (auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()))
        if (! window->isUsingNativeTitleBar())
            window->setUsingNativeTitleBar (true);
}

void QuarvaneAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    seenStateGeneration = audioProcessor.stateGeneration.load();
    footerBar.syncOutputEnableStates();
}

void QuarvaneAudioProcessorEditor::timerCallback()
{
    pollSidechainState();
    footerBar.syncPendingOutputEnables();
    flushUiStateToProcessor();
}

void QuarvaneAudioProcessorEditor::pollSidechainState()
{
    const auto active = audioProcessor.sidechainActive.load();

    if (! sidechainPolled || active != lastSidechainActive)
    {
        sidechainPolled = true;
        lastSidechainActive = active;
        handleSidechainActiveChanged (active);
    }
}

void QuarvaneAudioProcessorEditor::handleSidechainActiveChanged (bool active)
{
    footerBar.setSidechainAvailable (active);
    footerBar.referencePill.setToggleState (false, juce::dontSendNotification);
    audioProcessor.sidechainAsMain.store (false);
}
