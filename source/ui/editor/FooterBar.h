#pragma once

#include "processor/IChannelDisplayState.h"
#include "ui/kit/HintManager.h"
#include "ui/editor/ViewMode.h"
#include "ui/kit/DropdownPill.h"
#include "ui/kit/ToggleButton.h"
#include "ui/kit/VerticalDivider.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

/** The control strip under the views: the view and channel pills, the curve and output
    switches (MID and SIDE), reference and ghost overlays, freeze, the controls of the view on
    screen, and the LUFS and STEREO side-panel pills at the right end.

    Every action reaches the views at once on the message thread. The two output-enable
    parameters are watched from any thread: the listener only raises a flag, and the message
    thread brings the MID and SIDE speaker icons up to date (syncPendingOutputEnables).
*/
class FooterBar : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The spectrum and the oscilloscope may be null only where that view does not exist (its
        controls then act on nothing).
    */
    FooterBar (IChannelDisplayState& channelDisplayState, juce::AudioProcessorValueTreeState& parameters,
               ISpectrumControls* spectrumControls, IOscilloscopeControls* scopeControls = nullptr);
    ~FooterBar() override;

    std::function<void (ViewMode)> onViewModeChanged;
    std::function<void (int)> onWaterfallFftSizeChanged;
    std::function<void (int)> onWaterfallColourSchemeChanged;
    std::function<void (int)> onWaterfallScrollSpeedChanged;
    std::function<void (bool)> onWaterfallReassignChanged;
    std::function<void (bool)> onFreezeChanged;
    std::function<void (int)> onChannelModeChanged;

    /** Whether a view can be chosen on the view pill; the Spectrum is available when the footer
        has its controls, the others once the editor has them.
    */
    void setViewAvailable (ViewMode mode, bool available);
    bool isViewAvailable (ViewMode mode) const noexcept;

    /** Shows the view's icon and item and the controls that belong to it; the view on screen
        again changes nothing.
    */
    void setViewMode (int mode);
    int getViewMode() const noexcept { return viewMode; }

    /** Relabels MID and SIDE for the channel mode and hands the mode to the views and the
        processor, then reports it through onChannelModeChanged.
    */
    void applyChannelMode (int mode);

    /** Shows exactly the children of the current view and channel mode. */
    void updateVisibilityForViewMode();

    /** REF and GHOST are enabled only while a sidechain is present; without one no ghost shows. */
    void setSidechainAvailable (bool available);

    /** Sets the REF pill without notification (the reference overlay was switched elsewhere). */
    void setReferenceActive (bool on);

    /** Reads both output-enable parameters into the MID and SIDE speaker icons. */
    void syncOutputEnableStates();

    /** Message thread: takes up output-enable changes reported since the last call. */
    void syncPendingOutputEnables();

    /** Flips "outputSecondaryEnable" (true) or "outputPrimaryEnable" (false). */
    void toggleOutputEnable (bool secondary);

    /** Gives every pill its accent from the current palette. */
    void applyThemeColours();

    /** Hover hints of every pill go to the manager from now on. */
    void attachHintManager (HintManager* manager);

    /** The width a pill takes in the row (its text measured in the pills' bold font). */
    static int rowWidthOf (const DropdownPill& pill);
    static int rowWidthOf (const ToggleButton& pill);

    static constexpr int rowHeight = 28, gap = 4, dividerWidth = 12;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    IChannelDisplayState& channelDisplayState;
    juce::AudioProcessorValueTreeState& parameters;
    ISpectrumControls* const spectrumControls;
    IOscilloscopeControls* const scopeControls;
    std::vector<IVisualizerControls*> visualizers;
    int viewMode = 0;
    bool monoMode = false;
    std::array<bool, 3> viewAvailable { false, false, false };

public:
    DropdownPill viewPill;
    VerticalDivider viewDivider;
    DropdownPill channelPill;
    ToggleButton primaryPill, secondaryPill;
    VerticalDivider outputDivider;
    ToggleButton referencePill, ghostPill;
    VerticalDivider overlayDivider;
    ToggleButton freezePill;
    VerticalDivider holdDivider;
    ToggleButton holdPill, savePill;
    VerticalDivider targetDivider;
    ToggleButton loadPill, targetPill;
    VerticalDivider scopeDivider;
    DropdownPill verticalScalePill, timeDivisionPill;
    ToggleButton spectralPill;
    VerticalDivider waterfallDivider;
    DropdownPill waterfallFftPill, colourSchemePill, scrollSpeedPill;
    ToggleButton sharpPill, lufsPill, stereoPill;

private:
    void buildChildren();
    void wireActions();
    void forEachVisualizer (const std::function<void (IVisualizerControls&)>& action);
    void sendVerticalScale (int index);
    bool updateSplitPillHint (juce::Component* pill, float x);
    void pushHint (const juce::String& keys, const juce::String& text);

    /** "CLICK | KEY " with the prefix and the key bound now to the action, or "CLICK" alone
        while no key is named (shortcuts off).
    */
    juce::String clickKeys (int action, const juce::String& prefix = {}) const;

    HintManager* hintManager = nullptr;
    HintToken hintToken;
    ToggleButton* hoveredSplitPill = nullptr;
    int hoveredSplitZone = -1;
    std::atomic<bool> outputEnablesChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};
