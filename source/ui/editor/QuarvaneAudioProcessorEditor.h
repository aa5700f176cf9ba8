#pragma once

#include "processor/QuarvaneAudioProcessor.h"
#include "services/PresetManager.h"
#include "standalone/AudioDeviceNotice.h"
#include "standalone/AudioDeviceWatch.h"
#include "standalone/WindowOnScreen.h"
#include "ui/editor/DisplayStateBinding.h"
#include "ui/editor/DisplayStateSync.h"
#include "ui/editor/EditorFocusKeeper.h"
#include "ui/editor/WindowKeysToEditor.h"
#include "ui/editor/EditorLayout.h"
#include "ui/editor/FooterBar.h"
#include "ui/editor/EditorPanels.h"
#include "ui/editor/HeaderBar.h"
#include "ui/editor/HintBar.h"
#include "ui/kit/HintManager.h"
#include "ui/editor/OverlayHost.h"
#include "ui/editor/UIController.h"
#include "ui/editor/ViewMode.h"
#include "ui/editor/WindowSight.h"
#include "ui/kit/PanelDivider.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/StereoMeteringPanel.h"
#include "ui/views/WaterfallView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The processor's window, in the plug-in and in the standalone program.

    Everything lives in one content component scaled by the UI scale: the main view with the
    side column, the footer, the hint bar and the overlays. The editor wires its children to
    the processor and to each other, polls the processor every 200 ms, and keeps its unscaled
    size and side column in the user settings. Message thread only.
*/
class QuarvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    explicit QuarvaneAudioProcessorEditor (QuarvaneAudioProcessor&);
    ~QuarvaneAudioProcessorEditor() override;

    /** The component that holds every child, in unscaled content pixels. A click on a control
        leaves the keyboard focus with the editor (see KeyboardFocus).
    */
    class ContentRoot : public juce::Component
    {
    public:
        std::function<void()> onResized;
        std::function<void()> onFocusOfChildChanged;
        void resized() override;
        void focusOfChildComponentChanged (FocusChangeType) override;
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    };

    /** Switches the main view; the view on screen again changes nothing. */
    void setViewMode (ViewMode mode);
    ViewMode getViewMode() const noexcept { return viewMode; }

    /** Keeps the unscaled size and limits; the window grows or shrinks by the new scale. A scale
        that would make the window larger than the work area of its display (inside a host, with
        the host's whole window around it: toolbar and frame) is applied (and stored) as the
        largest of the Display page's scales that fits; the unscaled size shrinks to the room left
        when it must. The first size and scale follow the same rule.
    */
    void setUiScale (float scale);

    /** The chosen scale when the smallest window fits the room (or there is no room to go by),
        else the largest of the Display page's scales below it that fits; the smallest of those
        when none does.
    */
    static float largestScaleWithin (juce::Rectangle<int> room, float chosen);
    float getUiScale() const noexcept { return uiScale; }

    /** Places every child inside the area (content coordinates). */
    void layoutContent (juce::Rectangle<int> area);

    /** Takes the current palette into the look-and-feel, the bars and the views, and repaints. */
    void applyTheme();

    /** Writes the display state of the controls into the processor; also called by the
        processor right before it serialises its state.
    */
    void flushUiStateToProcessor();

    /** Copies the spectrum's four curve colours into the oscilloscope's traces. */
    void syncScopeColours();

    /** Applies a "Display" tree to the controls (host restore, preset, opening); it reports no
        usage events, since the user did not act.
    */
    void applyDisplayState (const juce::ValueTree& state);

    /** The header's "Save Preset..." dialog; the editor closes it when it goes. */
    void showSavePresetDialog();

    /** The footer's channel-mode handler: reports the mode the user chose. */
    void handleChannelModeChange (int mode);

    /** Whether the view fills the content, with the bars and the side column hidden. */
    void setFullscreen (bool shouldFill);
    bool isFullscreen() const noexcept { return fullscreen; }

    int getSideColumnWidth() const noexcept { return meteringPanelWidth; }

    ContentRoot& getContentRoot() noexcept { return contentRoot; }
    HeaderBar& getHeaderBar() noexcept { return *headerBar; }
    EditorPanels& getPanels() noexcept { return panels; }
    PresetManager& getPresetManager() noexcept { return presetManager; }
    SpectrumAnalyzer& getSpectrum() noexcept { return spectrumAnalyzer; }
    HintManager& getHintManager() noexcept { return hintManager; }
    HintBar& getHintBar() noexcept { return hintBar; }
    FooterBar& getFooterBar() noexcept { return footerBar; }
    PanelDivider& getPanelDivider() noexcept { return panelDivider; }
    OverlayHost& getOverlays() noexcept { return overlays; }
    WaterfallView& getWaterfallView() noexcept { return waterfallView; }
    OscilloscopeView& getOscilloscopeView() noexcept { return oscilloscopeView; }
    StereoMeteringPanel& getStereoMeteringPanel() noexcept { return stereoMeteringPanel; }
    LufsMeterPanel& getLufsMeterPanel() noexcept { return lufsMeterPanel; }
    UIController& getUIController() noexcept { return uiController; }
    AudioDeviceNotice& getAudioDeviceNotice() noexcept { return audioNotice; }

    /** In the standalone program: the window's own buttons take no keyboard focus, its size
        hints carry the editor's limits, and whenever the program sizes it (first show, UI scale)
        it is placed whole on the work area of its display, title bar included; a size the window
        manager gives it is kept (see WindowOnScreen).
    */
    void parentHierarchyChanged() override;

    /** The editor is a keyboard-focus container; who has the focus in its window and its
        dialogs: see EditorFocusKeeper.
    */
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** A text field with the focus keeps every key (none reaches a shortcut) but Tab, which
        moves to the panel's next text field or, after the last, back to the editor. Otherwise a
        pending key capture takes the key first; then the open game eats every key (Escape
        closes it), Escape closes the open panel (preferences cancelled, calibration, about), and
        the shortcuts get the rest while they are switched on. Keys that nothing uses go on to the
        host, except Tab: the editor keeps it, so the focus never leaves it.
    */
    bool keyPressed (const juce::KeyPress&) override;

    /** Ctrl alone toggles the reference overlay (see UIController), except while a text field
        has the focus; X11 reports modifier keys only as modifier changes, other platforms as
        key-state changes too.
    */
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    static constexpr int minWidth = 1100, minHeight = 600, maxWidth = 2200, maxHeight = 1200;

private:
    void readSettingsAtStart();
    void setUpSpectrum();
    void registerSink (IAudioDataSink& sink);
    juce::Component* viewFor (ViewMode mode) noexcept;
    std::vector<IVisualizerControls*> visualizers() noexcept;
    void storeSettingsAtClose();
    void wireFooter();
    void setUpOscilloscope();
    void wirePreferences();
    void wireHeader();
    void reportUsage (const AnalyticsEvent& event);
    void wireWaterfall();
    void wireSidePanels();
    void openSidePanel (bool stereo, bool open);
    void restoreWaterfallChannelMode();
    void handleSidechainActiveChanged (bool active);
    void setReferenceOverlay (bool on);
    void installShortcuts();
    void toggleSplitView();
    bool followCtrl (bool isKeyDown);
    void setScaledLimits();
    void applyScale (float chosen, int unscaledWidth, int unscaledHeight);
    int contentWidth() const noexcept;     // the window's size in content units
    int contentHeight() const noexcept;
    void dragDivider (float dx);
    void watchStandaloneAudio();
    void setViewsSeen (bool seen);

    QuarvaneAudioProcessor& audioProcessor;
    UIController uiController;
    std::shared_ptr<QuarvaneLnfHolder> lookAndFeelHolder = getSharedLookAndFeel();
    ContentRoot contentRoot;
    EditorFocusKeeper focusKeeper { *this, contentRoot };
    WindowKeysToEditor windowKeys { *this };
    float uiScale = 1.0f;
    HintManager hintManager;
    SpectrumAnalyzer spectrumAnalyzer;
    ViewMode viewMode = ViewMode::Spectrum;
    bool stereoVisible = false;
    bool lufsVisible = false;
    int meteringPanelWidth = EditorLayout::defaultSideColumnWidth;
    OscilloscopeView oscilloscopeView;
    WaterfallView waterfallView;
    StereoMeteringPanel stereoMeteringPanel;
    LufsMeterPanel lufsMeterPanel;
    FooterBar footerBar;
    HintBar hintBar;
    PanelDivider panelDivider;
    OverlayHost overlays;
    PresetManager presetManager { audioProcessor.parameters };
    std::unique_ptr<HeaderBar> headerBar;
    EditorPanels panels { *this, contentRoot, overlays, audioProcessor, hintManager };
    DisplayStateBinding displayBinding { footerBar, spectrumAnalyzer, &oscilloscopeView, &waterfallView, hintBar };
    DisplayStateSync displaySync { audioProcessor, presetManager };
    bool restoringDisplayState = false;
    bool fullscreen = false;
    juce::Component::SafePointer<juce::AlertWindow> savePresetDialog;
    WindowOnScreen windowOnScreen { *this, [this] { setUiScale (uiScale); } };

    // The standalone program's audio device: a notice over the views while it is not running.
    AudioDeviceNotice audioNotice;
    std::unique_ptr<AudioDeviceWatch> audioWatch;

    std::vector<IAudioDataSink*> registeredSinks; // in registration order

    // The views rest while the window is minimised or covered.
    WindowSight windowSight { *this, [this] (bool seen) { setViewsSeen (seen); } };
    bool constructed = false;

    // A divider drag moves the side column by the whole distance from the press.
    int widthAtDividerPress = EditorLayout::defaultSideColumnWidth;
    float dividerDragDistance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarvaneAudioProcessorEditor)
};
