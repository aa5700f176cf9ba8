#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include "processor/StateIds.h"
#include "services/UserSettings.h"
#include "standalone/StandaloneAudioSettings.h"
#include "ui/editor/AnalyserSettingChoices.h"
#include "ui/editor/HostWindowRoom.h"
#include "ui/editor/SavePresetDialog.h"
#include "ui/editor/WebPages.h"
#include "ui/kit/KeyboardFocus.h"
#include "ui/kit/ThemePalette.h"
#include "ui/preferences/LookTab.h"

#include <limits>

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

    /** Sets the pill without notification and runs its click handler, as a click would. */
    void setPill (ToggleButton& pill, bool on)
    {
        pill.setToggleState (on, juce::dontSendNotification);

        if (pill.onClick)
            pill.onClick();
    }

    void clickPill (ToggleButton& pill)
    {
        setPill (pill, ! pill.getToggleState());
    }

    /** A click on the label part of a split pill (MID, SIDE): the curve shows or hides. */
    void clickLabelPart (ToggleButton& pill)
    {
        pill.setToggleState (! pill.getToggleState(), juce::dontSendNotification);

        if (pill.onToggle)
            pill.onToggle();
    }

    /** Selects the item after the pill's current one, wrapping after count items, and runs the
        pill's change handler as a choice from its menu would.
    */
    void stepPill (DropdownPill& pill, size_t count)
    {
        const auto next = (juce::jmax (0, pill.getSelectedIndex()) + 1) % static_cast<int> (count);
        pill.setSelectedIndex (next);

        if (pill.onChange)
            pill.onChange (next);
    }
}

void QuarvaneAudioProcessorEditor::ContentRoot::resized()
{
    if (onResized)
        onResized();
}

void QuarvaneAudioProcessorEditor::ContentRoot::focusOfChildComponentChanged (FocusChangeType)
{
    if (onFocusOfChildChanged)
        onFocusOfChildChanged();
}

std::unique_ptr<juce::ComponentTraverser> QuarvaneAudioProcessorEditor::ContentRoot::createKeyboardFocusTraverser()
{
    return KeyboardFocus::makeTraverserWithoutDefault();
}

//==============================================================================
QuarvaneAudioProcessorEditor::QuarvaneAudioProcessorEditor (QuarvaneAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      lufsMeterPanel (processorToEdit),
      footerBar (processorToEdit, processorToEdit.parameters, &spectrumAnalyzer, &oscilloscopeView),
      overlays (*this, contentRoot, [this] { resized(); })
{
    setTheme (UserSettings::getUiTheme());

    if (&getLookAndFeel() != &lookAndFeelHolder->lookAndFeel)
        setLookAndFeel (&lookAndFeelHolder->lookAndFeel);

    applyTheme();

    setOpaque (true); // its paint fills it: the window need not paint beneath it
    contentRoot.setComponentID ("quarvane.contentRoot");
    contentRoot.onResized = [this] { layoutContent (contentRoot.getLocalBounds()); };
    contentRoot.onFocusOfChildChanged = [this] { focusKeeper.focusMoved(); };
    addAndMakeVisible (contentRoot);

    contentRoot.addAndMakeVisible (spectrumAnalyzer);
    contentRoot.addChildComponent (oscilloscopeView);
    contentRoot.addChildComponent (waterfallView);
    contentRoot.addChildComponent (stereoMeteringPanel);
    contentRoot.addChildComponent (lufsMeterPanel);
    contentRoot.addAndMakeVisible (hintBar);

    hintManager.setOnHintChanged ([this] (const HintManager::HintContent& hint) { hintBar.setHint (hint); });
    hintManager.setDefaultHint ("HOVER", "To see tooltips");

    registerSink (spectrumAnalyzer);
    audioProcessor.setGhostDataSink (&spectrumAnalyzer);

    contentRoot.addChildComponent (panelDivider);
    panelDivider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    panelDivider.onDrag = [this] (float dx) { dragDivider (dx); };
    panelDivider.addMouseListener (this, false);

    setUpSpectrum();
    wireFooter();
    setUpOscilloscope();
    wireWaterfall();
    wireSidePanels();
    contentRoot.addAndMakeVisible (footerBar);
    contentRoot.addChildComponent (audioNotice);

    readSettingsAtStart();
    wirePreferences();
    wireHeader();
    footerBar.attachHintManager (&hintManager);
    spectrumAnalyzer.setHintManager (&hintManager);
    oscilloscopeView.setHintManager (&hintManager);
    headerBar->attachHintManager (&hintManager);
    stereoMeteringPanel.setHintManager (&hintManager);
    lufsMeterPanel.setHintManager (&hintManager);

    // The keys go to the editor, whatever control was clicked; text fields take their own.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    KeyboardFocus::keepOffControlsIn (contentRoot);
    installShortcuts();

    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        watchStandaloneAudio();

    constructed = true;
    resized();

    startTimer (200);
    audioProcessor.addChangeListener (this);
}

QuarvaneAudioProcessorEditor::~QuarvaneAudioProcessorEditor()
{
    audioWatch = nullptr;

    // A save dialog left open would outlive the preset manager it saves through.
    if (savePresetDialog != nullptr)
        SavePresetDialog::dismiss (*savePresetDialog);

    setVisible (false);
    stopTimer();
    audioProcessor.removeChangeListener (this);
    audioProcessor.getUpdateChecker().setUpdateCallback ({});

    flushUiStateToProcessor();
    presetManager.getDisplayState = {};
    presetManager.onParametersReplaced = {};
    presetManager.applyDisplayState = {};

    // A latched band audition would go on filtering the output with no control left to show it.
    audioProcessor.setAuditionBandPass (false, 1000.0f, 0.5f);
    audioProcessor.setAuditionFilter (false, 1000.0f, 1.0f, false);

    audioProcessor.setGhostDataSink (nullptr);

    for (auto sink = registeredSinks.rbegin(); sink != registeredSinks.rend(); ++sink)
        audioProcessor.removeAudioDataSink (*sink);

    hintManager.setOnHintChanged ({});
    hintManager.setKeyNamer ({});
    spectrumAnalyzer.onFullscreenToggled = {};
    spectrumAnalyzer.getSharedSettings().onChangedElsewhere = {};
    spectrumAnalyzer.onAuditionBandPass = {};
    spectrumAnalyzer.onAuditionFilter = {};
    footerBar.onViewModeChanged = {};

    storeSettingsAtClose();
    setLookAndFeel (nullptr);
    contentRoot.onFocusOfChildChanged = {};
}

void QuarvaneAudioProcessorEditor::registerSink (IAudioDataSink& sink)
{
    audioProcessor.addAudioDataSink (&sink);
    sink.setSampleRate (audioProcessor.getSampleRate());
    registeredSinks.push_back (&sink);
}

void QuarvaneAudioProcessorEditor::watchStandaloneAudio()
{
    audioNotice.onAudioSettings = [] { showStandaloneAudioSettings(); };

    if (auto* deviceManager = getStandaloneDeviceManager())
    {
        audioWatch = std::make_unique<AudioDeviceWatch> (*deviceManager);
        audioWatch->onRunningChanged = [this] (bool running) { audioNotice.setVisible (! running); };
        audioNotice.setVisible (! audioWatch->isRunning());
    }
}

void QuarvaneAudioProcessorEditor::setUpSpectrum()
{
    auto& spectrum = spectrumAnalyzer;
    auto& shared = spectrum.getSharedSettings();
    const auto save = [&shared] { shared.store(); };

    shared.load();
    hintBar.showSettingsOf (spectrum);
    hintBar.controlSettingsOf (spectrum, save);

    // Another editor of the process stored a change: this one shows it too.
    shared.onChangedElsewhere = [this]
    {
        hintBar.showSettingsOf (spectrumAnalyzer);
        hintBar.repaint();
        syncScopeColours();
    };

    spectrum.setBrightness (UserSettings::getDisplayBrightness());
    spectrum.setBandHints (UserSettings::getBandHints());
    spectrum.setPianoKeyboard (UserSettings::getPianoKeyboard());
    spectrum.setHighDpi (UserSettings::getHighDpiSpectrum());
    spectrum.setSplitSpectrum (UserSettings::getSplitSpectrum());

    spectrum.onFullscreenToggled = [this] (bool on) { setFullscreen (on); };
    spectrum.onAuditionBandPass = [this] (bool active, float frequencyHz, float q) { audioProcessor.setAuditionBandPass (active, frequencyHz, q); };
    spectrum.onAuditionFilter = [this] (bool active, float frequencyHz, float q, bool reject) { audioProcessor.setAuditionFilter (active, frequencyHz, q, reject); };
    spectrum.onSettingsChanged = save;
}

juce::Component* QuarvaneAudioProcessorEditor::viewFor (ViewMode mode) noexcept
{
    switch (mode)
    {
        case ViewMode::Spectrum:     return &spectrumAnalyzer;
        case ViewMode::Oscilloscope: return &oscilloscopeView;
        case ViewMode::Waterfall:    return &waterfallView;
    }

    return nullptr;
}

std::vector<IVisualizerControls*> QuarvaneAudioProcessorEditor::visualizers() noexcept
{
    return { &spectrumAnalyzer, &oscilloscopeView };
}

void QuarvaneAudioProcessorEditor::setViewsSeen (bool seen)
{
    for (auto* view : std::initializer_list<AudioVisualizerBase*> { &spectrumAnalyzer, &oscilloscopeView, &waterfallView,
                                                                    &stereoMeteringPanel, &lufsMeterPanel })
        view->setWindowSeen (seen);
}

void QuarvaneAudioProcessorEditor::readSettingsAtStart()
{
    bool meteringVisible = false;
    UserSettings::loadMeteringPanel (meteringPanelWidth, meteringVisible, EditorLayout::defaultSideColumnWidth);
    meteringPanelWidth = juce::jlimit (EditorLayout::minSideColumnWidth, EditorLayout::maxSideColumnWidth, meteringPanelWidth);

    // The two side panels never open together at start; the stereo panel wins.
    stereoVisible = meteringVisible;
    lufsVisible = ! stereoVisible && UserSettings::getLufsVisible();
    footerBar.stereoPill.setToggleState (stereoVisible, juce::dontSendNotification);
    footerBar.lufsPill.setToggleState (lufsVisible, juce::dontSendNotification);

    const auto size = UserSettings::getEditorSize();
    applyScale (UserSettings::getUiScale (1.0f), size.width, size.height);
    setResizable (true, true);
}

void QuarvaneAudioProcessorEditor::storeSettingsAtClose()
{
    UserSettings::saveEditorSize (contentWidth(), contentHeight());
    UserSettings::saveMeteringPanel (meteringPanelWidth, stereoVisible);
    UserSettings::saveLufsVisible (lufsVisible);
}

void QuarvaneAudioProcessorEditor::wireFooter()
{
    footerBar.onViewModeChanged = [this] (ViewMode mode) { setViewMode (mode); };
    footerBar.onChannelModeChanged = [this] (int mode) { handleChannelModeChange (mode); };

    footerBar.referencePill.onClick = [this] { setReferenceOverlay (footerBar.referencePill.getToggleState()); };
}

void QuarvaneAudioProcessorEditor::setReferenceOverlay (bool on)
{
    footerBar.setReferenceActive (on);
    audioProcessor.sidechainAsMain.store (on);

    for (auto* view : visualizers())
        view->setSidechainAsMain (on);
}

void QuarvaneAudioProcessorEditor::setUpOscilloscope()
{
    // The processor hands the view its play position after every block; the 200 ms timer hands
    // it the host's tempo.
    registerSink (oscilloscopeView);
    oscilloscopeView.setTempoBpm (audioProcessor.hostBpm.load());
    oscilloscopeView.setBrightness (UserSettings::getDisplayBrightness());
    oscilloscopeView.setSplitView (UserSettings::getSplitView());
    syncScopeColours();
}

void QuarvaneAudioProcessorEditor::syncScopeColours()
{
    const IColorSettings& colours = spectrumAnalyzer;
    oscilloscopeView.setTraceColours (colours.getPrimaryColour(), colours.getSecondaryColour(),
                                      colours.getReferencePrimaryColour(), colours.getReferenceSecondaryColour());
}

void QuarvaneAudioProcessorEditor::wireWaterfall()
{
    registerSink (waterfallView);
    footerBar.setViewAvailable (ViewMode::Waterfall, true);
    waterfallView.setBrightness (UserSettings::getDisplayBrightness());
    restoreWaterfallChannelMode();

    footerBar.onWaterfallFftSizeChanged = [this] (int i) { waterfallView.setFftOrder (WaterfallView::minFftOrder + juce::jlimit (0, 2, i)); };
    footerBar.onWaterfallColourSchemeChanged = [this] (int i) { waterfallView.setColourScheme (i); };
    footerBar.onWaterfallReassignChanged = [this] (bool on) { waterfallView.setReassign (on); };
    footerBar.onFreezeChanged = [this] (bool on) { waterfallView.setFrozen (on); };
    footerBar.onWaterfallScrollSpeedChanged = [this] (int i)
    {
        constexpr int rowsPerSecond[] { 30, 60, 120, 240 };
        waterfallView.setScrollSpeed (rowsPerSecond[juce::jlimit (0, 3, i)]);
    };
}

void QuarvaneAudioProcessorEditor::wireSidePanels()
{
    registerSink (stereoMeteringPanel);
    registerSink (lufsMeterPanel);

    footerBar.stereoPill.onClick = [this] { openSidePanel (true, footerBar.stereoPill.getToggleState()); };
    footerBar.lufsPill.onClick = [this] { openSidePanel (false, footerBar.lufsPill.getToggleState()); };
}

void QuarvaneAudioProcessorEditor::openSidePanel (bool stereo, bool open)
{
    // The side column shows one panel at a time: opening one closes the other.
    auto& flag = stereo ? stereoVisible : lufsVisible;
    auto& otherFlag = stereo ? lufsVisible : stereoVisible;
    juce::Component& panel = stereo ? static_cast<juce::Component&> (stereoMeteringPanel) : lufsMeterPanel;
    juce::Component& otherPanel = stereo ? static_cast<juce::Component&> (lufsMeterPanel) : stereoMeteringPanel;
    auto& otherPill = stereo ? footerBar.lufsPill : footerBar.stereoPill;

    flag = open;
    panel.setVisible (open);

    if (open && otherFlag)
    {
        otherFlag = false;
        otherPanel.setVisible (false);
        otherPill.setToggleState (false, juce::dontSendNotification);
    }

    resized();
}

void QuarvaneAudioProcessorEditor::restoreWaterfallChannelMode()
{
    // The footer hands channel changes on as the user makes them; a restored mode arrives here,
    // read as a number first: the tree may come from any host state.
    const auto stored = static_cast<double> (audioProcessor.getDisplayState().getProperty (StateIds::channelMode, 0));
    waterfallView.setChannelMode (std::isfinite (stored) && stored >= 1.0 && stored <= 3.0 ? static_cast<int> (stored) : 0);
}

//==============================================================================
void QuarvaneAudioProcessorEditor::setViewMode (ViewMode mode)
{
    if (mode == viewMode)
        return;

    viewMode = mode;
    reportUsage (UsageEvents::viewModeChanged (static_cast<int> (mode)));

    for (const auto each : { ViewMode::Spectrum, ViewMode::Oscilloscope, ViewMode::Waterfall })
        if (auto* view = viewFor (each))
            view->setVisible (each == mode);

    hintBar.setAnalyserPillsVisible (mode == ViewMode::Spectrum);
    hintBar.repaint();

    if (constructed)
        resized();
}

void QuarvaneAudioProcessorEditor::handleChannelModeChange (int mode)
{
    waterfallView.setChannelMode (mode);    // clears its picture only when the mode changes
    reportUsage (UsageEvents::channelModeChanged (mode));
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
    hintBar.applyThemeColours();
    spectrumAnalyzer.applyThemeColours();
    oscilloscopeView.applyThemeColours();
    waterfallView.applyThemeColours();
    audioNotice.applyThemeColours();
    syncScopeColours();
    repaintTree (*this);
}

void QuarvaneAudioProcessorEditor::flushUiStateToProcessor()
{
    displaySync.flush();
}

void QuarvaneAudioProcessorEditor::applyDisplayState (const juce::ValueTree& state)
{
    const juce::ScopedValueSetter<bool> restoring (restoringDisplayState, true);

    displayBinding.restoreUiState (state, [this] (ViewMode mode)
    {
        // A view this editor cannot show falls back to the Spectrum.
        const auto shown = footerBar.isViewAvailable (mode) ? mode : ViewMode::Spectrum;
        footerBar.setViewMode (static_cast<int> (shown));
        setViewMode (shown);
    });

    // The analysis settings of a display state are the instance's: not for the user settings.
    spectrumAnalyzer.getSharedSettings().takeShownAnalysis();
}

void QuarvaneAudioProcessorEditor::wirePreferences()
{
    panels.makePreferencePanel = [this]
    {
        auto panel = std::make_unique<PreferencePanel> (&spectrumAnalyzer, audioProcessor.parameters, &spectrumAnalyzer,
                                                        &oscilloscopeView, [this] { applyTheme(); });
        panel->onColoursChanged = [this] { syncScopeColours(); };
        // The scale the panel found at opening comes back with the window's size of then (a
        // Cancel puts both back, even where a larger scale had to shrink the window to fit).
        panel->onUiScaleChanged = [this, openingScale = uiScale, openingWidth = contentWidth(), openingHeight = contentHeight()] (float scale)
        {
            if (juce::approximatelyEqual (scale, openingScale))
                applyScale (scale, openingWidth, openingHeight);
            else
                setUiScale (scale);
        };
        panel->onHighDpiChanged = [this] (bool on) { spectrumAnalyzer.setHighDpi (on); };
        panel->onBandHintsChanged = [this] (bool on) { spectrumAnalyzer.setBandHints (on); };
        panel->onPianoKeysChanged = [this] (bool on) { spectrumAnalyzer.setPianoKeyboard (on); };
        panel->onBrightnessChanged = [this] (float brightness) { waterfallView.setBrightness (brightness); };
        panel->getKeysTab().setController (&uiController);
        panel->loadUIController();
        return panel;
    };
}

void QuarvaneAudioProcessorEditor::wireHeader()
{
    headerBar = std::make_unique<HeaderBar> ([this] { panels.togglePreferences(); });

    presetManager.getDisplayState = [this] { return displayBinding.saveUiState (static_cast<int> (viewMode)); };
    presetManager.onParametersReplaced = [this]
    {
        audioProcessor.syncAllParameters();
        footerBar.syncOutputEnableStates();
    };
    presetManager.applyDisplayState = [this] (const juce::ValueTree& state) { applyDisplayState (state); };

    // The controls take the processor's tree, and the preset manager its name, before the header
    // shows that name.
    displaySync.open();
    headerBar->setPresetManager (&presetManager);

    headerBar->onSavePresetRequested = [this] { showSavePresetDialog(); };
    headerBar->onPresetLoaded = [this] (const juce::String& name) { reportUsage (UsageEvents::presetLoaded (name)); };
    headerBar->onCheckUpdates = [] { juce::URL (WebPages::download).launchInDefaultBrowser(); };
    headerBar->onManual = [] { juce::URL (WebPages::documentation).launchInDefaultBrowser(); };
    headerBar->onAbout = [this] { panels.toggleAbout(); };
    headerBar->onCalibration = [this] { panels.toggleCalibration(); };
    headerBar->onGameRequested = [this] { panels.toggleGameOverlay(); };

    // The game leaves the header uncovered: a second click on the logo's letter ends it.
    panels.gameArea = [this] (juce::Rectangle<int> area)
    {
        return headerBar->isVisible() ? area.withTop (headerBar->getBottom()) : area;
    };

    // The retro look reaches the three main views; the side panels keep their plain look.
    headerBar->onRetroModeToggled = [this] (bool on)
    {
        for (auto* view : std::initializer_list<AudioVisualizerBase*> { &spectrumAnalyzer, &oscilloscopeView, &waterfallView })
            view->setCrtEffect (on);
    };

    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        headerBar->onAudioSettings = [] { showStandaloneAudioSettings(); };

    // The daily update check answers on the message thread, maybe long after opening; the answer
    // stored by an earlier check shows at once.
    auto& updateChecker = audioProcessor.getUpdateChecker();
    updateChecker.setUpdateCallback ([safeThis = juce::Component::SafePointer<QuarvaneAudioProcessorEditor> (this)]
                                     (const juce::String& latestVersion, bool updateAvailable)
    {
        if (safeThis != nullptr && safeThis->headerBar != nullptr)
            safeThis->headerBar->setUpdateStatus (updateAvailable, latestVersion);
    });
    headerBar->setUpdateStatus (updateChecker.hasCachedUpdate(), updateChecker.getLatestKnownVersion());

    contentRoot.addAndMakeVisible (*headerBar);
}


void QuarvaneAudioProcessorEditor::showSavePresetDialog()
{
    savePresetDialog = &SavePresetDialog::show (*this, presetManager, [this] (const juce::String& name)
    {
        headerBar->refreshPresetName();
        reportUsage (UsageEvents::presetSaved (name));
    });
}

void QuarvaneAudioProcessorEditor::reportUsage (const AnalyticsEvent& event)
{
    if (! restoringDisplayState)
        audioProcessor.trackUsageEvent (event);
}

//==============================================================================
void QuarvaneAudioProcessorEditor::setScaledLimits()
{
    const juce::Point<int> smallest { scaled (minWidth, uiScale), scaled (minHeight, uiScale) };
    const juce::Point<int> largest { scaled (maxWidth, uiScale), scaled (maxHeight, uiScale) };
    windowOnScreen.setContentLimits (smallest, largest);

    // The standalone window's size hints carry the largest size; a window manager that makes the
    // window larger still (full screen on a large screen) has the editor fill it.
    const auto standalone = audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    setResizeLimits (smallest.x, smallest.y,
                     standalone ? std::numeric_limits<int>::max() / 2 : largest.x,
                     standalone ? std::numeric_limits<int>::max() / 2 : largest.y);
}

void QuarvaneAudioProcessorEditor::setUiScale (float scale)
{
    applyScale (scale, contentWidth(), contentHeight());
}

int QuarvaneAudioProcessorEditor::contentWidth() const noexcept
{
    return juce::roundToInt (static_cast<float> (getWidth()) / uiScale);
}

int QuarvaneAudioProcessorEditor::contentHeight() const noexcept
{
    return juce::roundToInt (static_cast<float> (getHeight()) / uiScale);
}

float QuarvaneAudioProcessorEditor::largestScaleWithin (juce::Rectangle<int> room, float chosen)
{
    const auto fits = [room] (float scale)
    {
        return room.isEmpty() || (scaled (minWidth, scale) <= room.getWidth() && scaled (minHeight, scale) <= room.getHeight());
    };

    if (fits (chosen))
        return chosen;

    // The scales the Display page offers, the largest below the chosen one first; the smallest
    // of them when none fits.
    for (auto item = LookTab::itemForScale (chosen); item > 1; --item)
        if (const auto scale = LookTab::scaleForItem (item); scale < chosen && fits (scale))
            return scale;

    return LookTab::scaleForItem (1);
}

void QuarvaneAudioProcessorEditor::applyScale (float chosen, int unscaledWidth, int unscaledHeight)
{
    // The window never grows past the work area of its display: the scale becomes the largest
    // that fits (stored, so the Display page shows it), and the unscaled size shrinks to the room
    // left, down to the smallest.
    // Inside a host the host's whole window counts, its toolbar and frame included.
    const auto room = HostWindowRoom::roomFor (*this).value_or (WindowOnScreen::roomFor (*this));
    uiScale = largestScaleWithin (room, chosen);

    if (uiScale < chosen)
        UserSettings::saveUiScale (uiScale);

    setScaledLimits();

    auto width = scaled (juce::jlimit (minWidth, maxWidth, unscaledWidth), uiScale);
    auto height = scaled (juce::jlimit (minHeight, maxHeight, unscaledHeight), uiScale);

    if (! room.isEmpty())
    {
        width = juce::jmax (scaled (minWidth, uiScale), juce::jmin (width, room.getWidth()));
        height = juce::jmax (scaled (minHeight, uiScale), juce::jmin (height, room.getHeight()));
    }

    setBounds (getX(), getY(), width, height);
    windowOnScreen.programSized();
}

void QuarvaneAudioProcessorEditor::resized()
{
    contentRoot.setTransform ({});
    contentRoot.setBounds (0, 0, contentWidth(), contentHeight());
    contentRoot.setTransform (juce::AffineTransform::scale (uiScale));
    layoutContent (contentRoot.getLocalBounds());
}

void QuarvaneAudioProcessorEditor::layoutContent (juce::Rectangle<int> area)
{
    EditorLayout::Parts parts;
    parts.currentView = viewFor (viewMode);

    for (const auto mode : { ViewMode::Spectrum, ViewMode::Oscilloscope, ViewMode::Waterfall })
        if (auto* view = viewFor (mode))
            parts.views.push_back (view);

    parts.header = headerBar.get();
    parts.footer = &footerBar;
    parts.hintBar = &hintBar;
    parts.divider = &panelDivider;
    parts.loudnessPanel = &lufsMeterPanel;
    parts.stereoPanel = &stereoMeteringPanel;
    parts.loudnessOpen = lufsVisible;
    parts.stereoOpen = stereoVisible;
    parts.fullscreen = fullscreen;
    parts.sideColumnWidth = meteringPanelWidth;
    EditorLayout::place (area, parts);

    // The notice veils the views: the main view and the side column.
    auto viewsArea = parts.currentView != nullptr ? parts.currentView->getBounds() : area;

    for (auto* panel : { parts.loudnessPanel, parts.stereoPanel })
        if (panel->isVisible())
            viewsArea = viewsArea.getUnion (panel->getBounds());

    audioNotice.setBounds (viewsArea);
    overlays.layout (area);
}

void QuarvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    // JUCE leaves out what opaque children cover only under a parent without a transform: at a UI
    // scale other than 1 each frame of a view would first be filled here, at the cost of a copy.
    if (contentRoot.isTransformed())
        for (auto* child : contentRoot.getChildren())
            if (child->isVisible() && child->isOpaque())
                g.excludeClipRegion (getLocalArea (child, child->getLocalBounds()));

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

    auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent());

    if (window == nullptr)
        return;

    // The wrapper's own controls (its "Options" button, which lies under the native title bar, and
    // the muted input's "Settings..." button) take no keyboard focus, as the editor's own take
    // none: Tab or Return never reach them, a click still works, and the keys stay here.
    KeyboardFocus::keepOffControlsIn (*window);
    setWantsKeyboardFocus (true);
    windowKeys.listenTo (window);
    windowOnScreen.watch (window);
}

void QuarvaneAudioProcessorEditor::focusGained (FocusChangeType)
{
    focusKeeper.editorGainedFocus();
}

void QuarvaneAudioProcessorEditor::focusLost (FocusChangeType)
{
    focusKeeper.focusMoved();
}

void QuarvaneAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    displaySync.takeUpRestoredState();
    footerBar.syncOutputEnableStates();
    restoreWaterfallChannelMode();
}

void QuarvaneAudioProcessorEditor::timerCallback()
{
    windowOnScreen.placeUntilPlaced();
    uiController.pollSidechainState();
    footerBar.syncPendingOutputEnables();
    oscilloscopeView.setTempoBpm (audioProcessor.hostBpm.load());
    headerBar->refreshPresetName();
    flushUiStateToProcessor();
}

void QuarvaneAudioProcessorEditor::handleSidechainActiveChanged (bool active)
{
    footerBar.setSidechainAvailable (active);
    footerBar.referencePill.setToggleState (false, juce::dontSendNotification);
    audioProcessor.sidechainAsMain.store (false);

    for (auto* view : visualizers())
    {
        view->setSidechainPresent (active);
        view->setSidechainAsMain (false);
    }
}

//==============================================================================
void QuarvaneAudioProcessorEditor::installShortcuts()
{
    using namespace AnalyserSettingChoices;
    constexpr size_t channelModesByKey = 3; // Mono sum is chosen on the pill only
    constexpr size_t fftSizes = 7;

    auto& footer = footerBar;
    auto& hints = hintBar;
    UIController::Callbacks actions;

    actions.isSidechainActive = [this] { return audioProcessor.sidechainActive.load(); };
    actions.onSidechainActiveChanged = [this] (bool active) { handleSidechainActiveChanged (active); };
    actions.getPillState = [this, &footer]
    {
        return UIController::PillState { spectrumAnalyzer.isFrozen(), footer.primaryPill.getToggleState(),
                                         footer.secondaryPill.getToggleState(), footer.referencePill.getToggleState(),
                                         footer.stereoPill.getToggleState() };
    };
    actions.setFrozen = [&footer] (bool frozen) { setPill (footer.freezePill, frozen); };
    actions.clickPrimaryPill = [&footer] { clickLabelPart (footer.primaryPill); };
    actions.clickSecondaryPill = [&footer] { clickLabelPart (footer.secondaryPill); };
    actions.togglePrimaryOutput = [&footer] { footer.toggleOutputEnable (false); };
    actions.toggleSecondaryOutput = [&footer] { footer.toggleOutputEnable (true); };
    actions.setReferenceOverlay = [this] (bool on) { setReferenceOverlay (on); };
    actions.toggleGhost = [&footer] { clickPill (footer.ghostPill); };
    actions.togglePeakHold = [&footer] { clickPill (footer.holdPill); };
    actions.toggleFullscreen = [this]
    {
        setFullscreen (! fullscreen);
        spectrumAnalyzer.setFullscreenButtonState (fullscreen);
    };
    actions.cycleChannelMode = [&footer] { stepPill (footer.channelPill, channelModesByKey); };
    actions.cycleSlope = [&hints] { stepPill (hints.slopePill, slopes.size()); };
    actions.cycleDecay = [&hints] { stepPill (hints.decayPill, curveDecays.size()); };
    actions.cycleOverlap = [&hints] { stepPill (hints.overlapPill, overlapFactors.size()); };
    actions.cycleFftSize = [&hints] { stepPill (hints.fftPill, fftSizes); };
    actions.toggleTargetCurve = [&footer]
    {
        if (footer.targetPill.isEnabled())
            clickPill (footer.targetPill);
    };
    actions.togglePerformance = [this] { panels.togglePerformanceDisplay(); };
    actions.cycleViewMode = [this]
    {
        const auto next = (static_cast<int> (viewMode) + 1) % 3;
        setViewMode (viewModeFromInt (next));
        footerBar.setViewMode (next);
    };
    actions.toggleSpectralColoring = [this]
    {
        if (viewMode == ViewMode::Oscilloscope)
            clickPill (footerBar.spectralPill);
    };
    actions.toggleSplitView = [this] { toggleSplitView(); };

    uiController.setSpectrumControls (&spectrumAnalyzer);
    uiController.setCallbacks (actions);
    UserSettings::loadKeyRemaps (uiController.keyCodes);

    // Hints name the key that acts now, from the same table, and no key while shortcuts are off.
    hintManager.setKeyNamer ([this] (int action)
    {
        if (! juce::isPositiveAndBelow (action, UIController::numActions) || ! UserSettings::getKeyboardShortcutsEnabled())
            return juce::String();

        return ShortcutAction::keyName (uiController.keyCodes[(size_t) action]);
    });
}

void QuarvaneAudioProcessorEditor::toggleSplitView()
{
    if (viewMode == ViewMode::Oscilloscope)
    {
        IOscilloscopeControls& scope = oscilloscopeView;
        const auto split = ! scope.isSplitView();
        scope.setSplitView (split);
        UserSettings::setSplitView (split);
    }
    else if (viewMode == ViewMode::Spectrum)
    {
        ISpectrumDisplaySettings& spectrum = spectrumAnalyzer;
        const auto split = ! spectrum.isSplitSpectrum();
        spectrum.setSplitSpectrum (split);
        UserSettings::setSplitSpectrum (split);
    }
}

bool QuarvaneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto tab = key.isKeyCode (juce::KeyPress::tabKey);

    // Tab never takes the focus out of the editor: in a text field it moves among the fields of
    // the panel shown, and past the last (or first) one the edit ends here.
    if (KeyboardFocus::textFieldHasFocus())
    {
        if (tab && KeyboardFocus::moveAmongTextFields (contentRoot, ! modifiers.isShiftDown()))
            focusKeeper.noteFieldInEdit();
        else if (tab)
            grabKeyboardFocus();

        return tab;
    }

    if (! uiController.keyCaptureHook)
    {
        const auto plainEscape = key.getKeyCode() == juce::KeyPress::escapeKey
                                 && ! (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown());

        // The game takes every key while it runs.
        if (panels.getGameOverlay() != nullptr)
        {
            if (plainEscape)
                panels.closeGameOverlay();

            return true;
        }

        if (plainEscape && panels.closeOpenPanel())
            return true;

        if (! UserSettings::getKeyboardShortcutsEnabled())
            return tab;
    }

    return uiController.handleKeyPress (key) || tab;
}

bool QuarvaneAudioProcessorEditor::keyStateChanged (bool isKeyDown)
{
    return followCtrl (isKeyDown);
}

void QuarvaneAudioProcessorEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    followCtrl (false);
    juce::AudioProcessorEditor::modifierKeysChanged (modifiers);
}

bool QuarvaneAudioProcessorEditor::followCtrl (bool isKeyDown)
{
    if (panels.getGameOverlay() != nullptr || KeyboardFocus::textFieldHasFocus() || ! UserSettings::getKeyboardShortcutsEnabled())
    {
        uiController.ctrlHeld = false; // a Ctrl press seen before does not count afterwards
        return false;
    }

    return uiController.handleKeyStateChange (isKeyDown);
}
