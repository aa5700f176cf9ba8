/*
 * Builds the footer strip of pills and dividers, lays them out, and turns their clicks into calls
 * on the spectrum and oscilloscope controls, the shared channel display state, the plug-in
 * parameters and the editor's callbacks. The constructor records which visualizers exist, seeds
 * the pill states, wires the handlers, syncs the output-enable icons, and only then applies theme
 * colours and view visibility. resized rebuilds a flex row whose middle section follows viewMode,
 * the same groups that updateVisibilityForViewMode shows and hides. Output-enable changes arrive
 * from any thread as an atomic flag, which the message thread clears in syncPendingOutputEnables.
 * Hover hints come from the pills' mouse events, which are forwarded to the footer once
 * attachHintManager has run.
 */
#include "ui/editor/FooterBar.h"

#include "processor/ParameterIds.h"
#include "ui/editor/BarRow.h"
#include "ui/editor/FooterIcons.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ShortcutAction.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ChannelModeLabels.h"

namespace
{
    // Each label is padded to five characters so all choices have the same length; in a
    // fixed-width font they measure the same and the row does not shift when the selection
    // changes.
    const juce::StringArray viewItems { "SPEC ", "SCOPE", "WTF  " };
    const juce::StringArray verticalScaleItems { "0.5x", "0.75x", "1x", "2x", "5x" };
    const juce::StringArray timeDivisionItems { "1/16", "1/8", "1/4", "1/2", "1bar", "2bar", "4bar", "8bar" };
    // Runs in parallel with verticalScaleItems, so a pill index is also an index here. For
    // example, index 1 shows "0.75x" and sends 0.75f.
    constexpr float verticalScales[] { 0.5f, 0.75f, 1.0f, 2.0f, 5.0f };
    const juce::StringArray waterfallFftItems { "2k", "4k", "8k" };
    const juce::StringArray colourSchemeItems { "JET", "FIRE", "VIRID", "MONO" };
    const juce::StringArray scrollSpeedItems { "30", "60", "120", "240" };

    // These are the widths passed with every icon: iconWidth for the pictograms and dotWidth for
    // the dot on the four on/off feature pills. rowWidthOf adds them back when it sizes a pill.
    constexpr float iconWidth = 10.0f, dotWidth = 6.0f;

    /** The MID and SIDE labels of a channel mode; mono relabels only MID. */
    struct SplitLabels
    {
        const char* primary;
        const char* secondary;
    };

    // Mode 0 and any unknown mode fall through to MID/SIDE. Mode 3 returns a null secondary label,
    // which applyChannelMode reads as "leave SIDE's text as it is". Labels are padded to five
    // characters, like the view items.
    SplitLabels splitLabelsFor (int mode)
    {
        switch (mode)
        {
            case 1:  return { "LEFT ", "RIGHT" };
            case 2:  return { "TRANS", "TONAL" };
            case 3:  return { "L+R  ", nullptr };
            default: return { "MID  ", "SIDE " };
        }
    }

    // Measures in the same font and height the bar pills draw with, so rowWidthOf matches what is
    // painted.
    float textWidth (const juce::String& text)
    {
        return getMonoBoldFont (PillButton::barFontHeight).getStringWidthFloat (text);
    }

    // getValue is the normalised 0..1 value, so a two-state parameter counts as on from the
    // midpoint up. The caller must pass a non-null parameter.
    bool isOn (const juce::RangedAudioParameter* parameter)
    {
        return parameter->getValue() >= 0.5f;
    }
}

FooterBar::FooterBar (IChannelDisplayState& displayState, juce::AudioProcessorValueTreeState& state,
                      ISpectrumControls* spectrum, IOscilloscopeControls* scope)
    : channelDisplayState (displayState),
      parameters (state),
      spectrumControls (spectrum),
      scopeControls (scope),
      viewPill (viewItems, ThemePalette::controlBlue),
      channelPill (channelModeLabels(), ThemePalette::controlBlue),
      primaryPill ("MID  ", ThemePalette::accentGreen, PillButton::barFontHeight),
      secondaryPill ("SIDE ", ThemePalette::accentYellow, PillButton::barFontHeight),
      referencePill ("REF", ThemePalette::controlBlue, PillButton::barFontHeight),
      ghostPill ("GHOST", ThemePalette::accentBlue, PillButton::barFontHeight),
      freezePill ("FREEZE", ThemePalette::controlBlue, PillButton::barFontHeight),
      holdPill ("HOLD", ThemePalette::controlBlue, PillButton::barFontHeight),
      savePill ("SAVE", ThemePalette::controlBlue, PillButton::barFontHeight),
      loadPill ("LOAD", ThemePalette::controlBlue, PillButton::barFontHeight),
      targetPill ("TARGET", ThemePalette::controlBlue, PillButton::barFontHeight),
      verticalScalePill (verticalScaleItems, ThemePalette::controlBlue),
      timeDivisionPill (timeDivisionItems, ThemePalette::controlBlue),
      spectralPill ("SPECTRAL", ThemePalette::accentGreen, PillButton::barFontHeight),
      waterfallFftPill (waterfallFftItems, ThemePalette::controlBlue),
      colourSchemePill (colourSchemeItems, ThemePalette::controlBlue),
      scrollSpeedPill (scrollSpeedItems, ThemePalette::controlBlue),
      sharpPill ("SHARP", ThemePalette::controlBlue, PillButton::barFontHeight),
      lufsPill ("LUFS", ThemePalette::controlBlue, PillButton::barFontHeight),
      stereoPill ("STEREO", ThemePalette::accentGreen, PillButton::barFontHeight)
{
    // visualizers holds only the controls that exist, spectrum first, so forEachVisualizer never
    // sees a null. A view whose controls exist also becomes selectable at once.
    if (spectrumControls != nullptr)
    {
        visualizers.push_back (spectrumControls);
        viewAvailable[0] = true;
    }

    if (scopeControls != nullptr)
    {
        visualizers.push_back (scopeControls);
        viewAvailable[1] = true;
    }

    buildChildren();
    wireActions();

    // Runs after wireActions and before the listeners are added, so the speaker icons start from
    // the current parameter values without waiting for a flag.
    syncOutputEnableStates();
    const auto primaryOn = primaryPill.getToggleState();
    const auto secondaryOn = secondaryPill.getToggleState();
    // Pushes the visibility just seeded from channelDisplayState in buildChildren, so the views
    // agree with the pills from the start. The states are captured by value.
    forEachVisualizer ([=] (IVisualizerControls& v) { v.setPrimaryVisible (primaryOn); v.setSecondaryVisible (secondaryOn); });

    parameters.addParameterListener (ParameterIds::outputPrimaryEnable, this);
    parameters.addParameterListener (ParameterIds::outputSecondaryEnable, this);

    // Visibility is applied last, once every child has been added; with viewMode still 0, the
    // spectrum group shows first.
    applyThemeColours();
    updateVisibilityForViewMode();
}

FooterBar::~FooterBar()
{
    // Both listeners are removed before members go away, so parameterChanged cannot reach a
    // destroyed footer.
    parameters.removeParameterListener (ParameterIds::outputPrimaryEnable, this);
    parameters.removeParameterListener (ParameterIds::outputSecondaryEnable, this);
    // Releases any hint this footer still holds, so it does not outlive the footer.
    hintToken.release();
}

//==============================================================================
void FooterBar::buildChildren()
{
    viewPill.setIcon (FooterIcons::spectrum, iconWidth);
    channelPill.setIcon (FooterIcons::midSide, iconWidth);

    for (auto* split : { &primaryPill, &secondaryPill })
    {
        split->setLeadingIcon (FooterIcons::speaker, iconWidth);
        split->setLeadingOffIcon (FooterIcons::mutedSpeaker);
        // The split pills have a click zone beside the label. Their toggle state is not flipped by
        // generic click handling; it changes through onToggle and the zone callbacks wired in
        // wireActions.
        split->splitMode = true;
        split->hasClickZone = true;
        split->setClickingTogglesState (false);
    }

    // Starts from the shared display state rather than a default, so reopening the editor keeps
    // the previous MID/SIDE visibility.
    primaryPill.setToggleState (channelDisplayState.isPrimaryVisible(), juce::dontSendNotification);
    secondaryPill.setToggleState (channelDisplayState.isSecondaryVisible(), juce::dontSendNotification);

    freezePill.setLeadingIcon (FooterIcons::freeze, iconWidth);
    holdPill.setLeadingIcon (FooterIcons::lock, iconWidth);
    savePill.setLeadingIcon (FooterIcons::download, iconWidth);
    loadPill.setLeadingIcon (FooterIcons::folder, iconWidth);
    targetPill.setLeadingIcon (FooterIcons::crosshair, iconWidth);

    for (auto* dotted : { &spectralPill, &sharpPill, &lufsPill, &stereoPill })
        dotted->setLeadingIcon (FooterIcons::dot, dotWidth);

    // SAVE and LOAD are one-shot actions, not switches. SAVE stays disabled until HOLD is on, and
    // TARGET until a curve has been loaded.
    savePill.setClickingTogglesState (false);
    loadPill.setClickingTogglesState (false);
    savePill.setEnabled (false);
    targetPill.setEnabled (false);
    ghostPill.setToggleState (true, juce::dontSendNotification);
    sharpPill.setToggleState (true, juce::dontSendNotification);
    // These are initial selections traced through the item arrays: 0.75x scale, 1/4 division, 4k
    // FFT and 120 scroll speed. Only the vertical scale is sent, later, in setViewMode.
    verticalScalePill.setSelectedIndex (1);
    timeDivisionPill.setSelectedIndex (2);
    waterfallFftPill.setSelectedIndex (1);
    scrollSpeedPill.setSelectedIndex (2);

    // Every child is added and made visible here. updateVisibilityForViewMode then hides the
    // groups that do not belong to the current view.
    for (auto* child : std::initializer_list<juce::Component*> {
             &viewPill, &viewDivider, &channelPill, &primaryPill, &secondaryPill, &outputDivider,
             &referencePill, &ghostPill, &overlayDivider, &freezePill, &holdDivider, &holdPill, &savePill,
             &targetDivider, &loadPill, &targetPill, &scopeDivider, &verticalScalePill, &timeDivisionPill,
             &spectralPill, &waterfallDivider, &waterfallFftPill, &colourSchemePill, &scrollSpeedPill,
             &sharpPill, &lufsPill, &stereoPill })
        addAndMakeVisible (child);
}

void FooterBar::wireActions()
{
    viewPill.onChange = [this] (int index)
    {
        const auto mode = viewModeFromInt (index);

        // A view that does not exist (yet) cannot be chosen: the pill shows the current one again.
        if (! isViewAvailable (mode))
        {
            // Reselects the current view so the pill does not show a view the footer did not
            // switch to. viewAvailable[2] starts false, so Waterfall is refused until
            // setViewAvailable enables it.
            viewPill.setSelectedIndex (viewMode);
            return;
        }

        // setViewMode itself does not call onViewModeChanged; only a choice made on the pill is
        // reported back.
        setViewMode (static_cast<int> (mode));

        if (onViewModeChanged)
            onViewModeChanged (mode);
    };

    channelPill.onChange = [this] (int index) { applyChannelMode (index); };

    primaryPill.onToggle = [this]
    {
        const auto on = primaryPill.getToggleState();
        // Visualizers and the shared display state are updated together, so the processor-side
        // state survives an editor rebuild.
        forEachVisualizer ([on] (IVisualizerControls& v) { v.setPrimaryVisible (on); });
        channelDisplayState.setPrimaryVisible (on);
    };

    secondaryPill.onToggle = [this]
    {
        const auto on = secondaryPill.getToggleState();
        forEachVisualizer ([on] (IVisualizerControls& v) { v.setSecondaryVisible (on); });
        channelDisplayState.setSecondaryVisible (on);
    };

    // Clicking the zone and clicking with a modifier both flip the output-enable parameter (the
    // audio path). A plain toggle only hides the curve.
    primaryPill.onZoneClick = primaryPill.onModifierClick = [this] { toggleOutputEnable (false); };
    secondaryPill.onZoneClick = secondaryPill.onModifierClick = [this] { toggleOutputEnable (true); };

    ghostPill.onClick = [this]
    {
        const auto on = ghostPill.getToggleState();
        forEachVisualizer ([on] (IVisualizerControls& v) { v.setGhostVisible (on); });
    };

    freezePill.onClick = [this]
    {
        const auto on = freezePill.getToggleState();
        forEachVisualizer ([on] (IVisualizerControls& v) { v.setFrozen (on); });

        if (onFreezeChanged)
            onFreezeChanged (on);
    };

    if (spectrumControls != nullptr)
    {
        // SAVE is enabled only while peak hold is on, since it saves the held peaks as a target
        // curve.
        holdPill.onClick = [this]
        {
            spectrumControls->setPeakHold (holdPill.getToggleState());
            savePill.setEnabled (holdPill.getToggleState());
        };

        savePill.onClick = [this] { spectrumControls->saveTargetCurve(); };

        loadPill.onClick = [this]
        {
            // The load completes through a callback, possibly after the footer is gone. The
            // callback therefore reaches the TARGET pill only through a SafePointer and captures
            // the controls pointer rather than this.
            spectrumControls->loadTargetCurve ([safeTarget = juce::Component::SafePointer<ToggleButton> (&targetPill),
                                                controls = spectrumControls] (bool loaded)
            {
                if (safeTarget == nullptr)
                    return;

                // The pill follows whether a curve is loaded: a cancelled dialog kept the curve, a
                // file that failed cleared it.
                const auto hasCurve = controls->hasTargetCurve();
                safeTarget->setEnabled (hasCurve);

                // Cases: loaded turns the pill on; a failure that left no curve turns it off; a
                // cancel that kept an existing curve leaves its state untouched. No notification
                // is sent, so onClick does not fire.
                if (loaded || ! hasCurve)
                    safeTarget->setToggleState (loaded, juce::dontSendNotification);

                if (loaded)
                    controls->setTargetCurveVisible (true);
            });
        };

        targetPill.onClick = [this] { spectrumControls->setTargetCurveVisible (targetPill.getToggleState()); };
    }

    // Without an oscilloscope these pills keep no handlers and do nothing when changed.
    if (scopeControls != nullptr)
    {
        verticalScalePill.onChange = [this] (int i) { sendVerticalScale (i); };
        timeDivisionPill.onChange = [this] (int i)
        {
            // An index outside the eight divisions (for example -1 for no selection) is dropped
            // rather than sent.
            if (i >= 0 && i < timeDivisionItems.size())
                scopeControls->setTimeDivision (i);
        };
        spectralPill.onClick = [this] { scopeControls->setSpectralColoring (spectralPill.getToggleState()); };
    }

    // The waterfall pills are wired whatever visualizers exist. They only report through the
    // editor's callbacks, each checked for being set.
    waterfallFftPill.onChange = [this] (int i) { if (onWaterfallFftSizeChanged) onWaterfallFftSizeChanged (i); };
    scrollSpeedPill.onChange = [this] (int i) { if (onWaterfallScrollSpeedChanged) onWaterfallScrollSpeedChanged (i); };
    colourSchemePill.onChange = [this] (int i) { if (onWaterfallColourSchemeChanged) onWaterfallColourSchemeChanged (i); };
    sharpPill.onClick = [this] { if (onWaterfallReassignChanged) onWaterfallReassignChanged (sharpPill.getToggleState()); };
}

void FooterBar::forEachVisualizer (const std::function<void (IVisualizerControls&)>& action)
{
    // Runs in the order the controls were added, spectrum before oscilloscope. It does nothing
    // when neither exists.
    for (auto* visualizer : visualizers)
        action (*visualizer);
}

void FooterBar::sendVerticalScale (int index)
{
    // Maps the pill index to its factor, for example 4 to 5.0f. An index outside the five entries,
    // or a missing oscilloscope, sends nothing.
    if (scopeControls != nullptr && index >= 0 && index < static_cast<int> (std::size (verticalScales)))
        scopeControls->setVerticalScale (verticalScales[index]);
}

//==============================================================================
void FooterBar::setViewAvailable (ViewMode mode, bool available)
{
    // Casts the enum straight to an index into a three-entry array, so mode must be one of the
    // three views.
    viewAvailable[static_cast<size_t> (mode)] = available;
}

bool FooterBar::isViewAvailable (ViewMode mode) const noexcept
{
    return viewAvailable[static_cast<size_t> (mode)];
}

void FooterBar::setViewMode (int mode)
{
    // Selecting the view already shown returns early, skipping the relabel, relayout and repaint.
    if (mode == viewMode)
        return;

    viewMode = mode;
    viewPill.setSelectedIndex (mode);
    viewPill.setIcon (FooterIcons::forView (mode), iconWidth);

    // Entering the oscilloscope resends the selected scale, so the scope matches the pill even if
    // it changed while another view was shown.
    if (mode == static_cast<int> (ViewMode::Oscilloscope))
        sendVerticalScale (verticalScalePill.getSelectedIndex());

    updateVisibilityForViewMode();
    // resized is called directly because the set of pills in the row depends on viewMode, even
    // though the footer's size is unchanged.
    resized();
}

void FooterBar::applyChannelMode (int mode)
{
    const auto labels = splitLabelsFor (mode);
    primaryPill.setButtonText (labels.primary);

    if (labels.secondary != nullptr)
        secondaryPill.setButtonText (labels.secondary);

    channelPill.setIcon (FooterIcons::forChannelMode (mode), iconWidth);
    // Mono sums both channels into one curve, so SIDE is hidden and its slot kept (see resized).
    monoMode = mode == 3;

    updateVisibilityForViewMode();
    resized();

    // In mono the views are told to hide the secondary curve, but the pill's own toggle state is
    // kept, so leaving mono restores what the user had.
    const auto showSecondary = ! monoMode && secondaryPill.getToggleState();
    forEachVisualizer ([mode, showSecondary] (IVisualizerControls& v)
    {
        v.setChannelMode (mode);
        v.setSecondaryVisible (showSecondary);
    });

    // Out-of-range modes reach the shared state as 0 (MID/SIDE), while the views and
    // onChannelModeChanged receive the raw value.
    channelDisplayState.setChannelMode (mode >= 1 && mode <= 3 ? mode : 0);

    if (onChannelModeChanged)
        onChannelModeChanged (mode);
}

void FooterBar::updateVisibilityForViewMode()
{
    // Views are compared by number: 0 spectrum, 1 oscilloscope, 2 waterfall. Any other value hides
    // all three view-specific groups.
    const auto spectrum = viewMode == 0;
    const auto scope = viewMode == 1;
    const auto waterfall = viewMode == 2;

    for (auto* c : std::initializer_list<juce::Component*> { &holdDivider, &holdPill, &savePill, &targetDivider, &loadPill, &targetPill })
        c->setVisible (spectrum);

    for (auto* c : std::initializer_list<juce::Component*> { &scopeDivider, &verticalScalePill, &timeDivisionPill, &spectralPill })
        c->setVisible (scope);

    for (auto* c : std::initializer_list<juce::Component*> { &waterfallDivider, &waterfallFftPill, &scrollSpeedPill, &sharpPill, &colourSchemePill })
        c->setVisible (waterfall);

    // The waterfall shows a single image, so channel, output and overlay controls are hidden
    // there. The view pill, FREEZE, LUFS and STEREO are never hidden.
    for (auto* c : std::initializer_list<juce::Component*> { &channelPill, &primaryPill, &outputDivider, &referencePill, &ghostPill, &overlayDivider })
        c->setVisible (! waterfall);

    secondaryPill.setVisible (! waterfall && ! monoMode);
}

//==============================================================================
void FooterBar::setSidechainAvailable (bool available)
{
    referencePill.setEnabled (available);
    ghostPill.setEnabled (available);
    referencePill.repaint();
    ghostPill.repaint();

    // GHOST's toggle state is preserved while the sidechain is missing. The views show the ghost
    // only when both the sidechain and the toggle are on.
    const auto showGhost = available && ghostPill.getToggleState();
    forEachVisualizer ([showGhost] (IVisualizerControls& v) { v.setGhostVisible (showGhost); });
}

void FooterBar::setReferenceActive (bool on)
{
    referencePill.setToggleState (on, juce::dontSendNotification);
}

void FooterBar::syncOutputEnableStates()
{
    // Pairs each parameter ID with the pill whose speaker icon shows it. A parameter that is not
    // found is skipped.
    const std::pair<const juce::String*, ToggleButton*> targets[] { { &ParameterIds::outputPrimaryEnable, &primaryPill },
                                                                    { &ParameterIds::outputSecondaryEnable, &secondaryPill } };

    for (const auto& [id, pill] : targets)
    {
        if (const auto* parameter = parameters.getParameter (*id))
        {
            // Repaints only when the state actually changed, since this runs on every pending-flag
            // pass.
            if (const auto on = isOn (parameter); on != pill->zoneOn)
            {
                pill->zoneOn = on;
                pill->repaint();
            }
        }
    }
}

void FooterBar::syncPendingOutputEnables()
{
    // exchange reads and clears in one step, so a change flagged between the read and the clear is
    // not lost; it is taken up on the next call.
    if (outputEnablesChanged.exchange (false))
        syncOutputEnableStates();
}

void FooterBar::toggleOutputEnable (bool secondary)
{
    if (auto* parameter = parameters.getParameter (secondary ? ParameterIds::outputSecondaryEnable : ParameterIds::outputPrimaryEnable))
    {
        // Flips from the current normalised value, so repeated clicks alternate whatever the host
        // has set in between.
        parameter->setValueNotifyingHost (isOn (parameter) ? 0.0f : 1.0f);
        // Takes up the flag if the listener has already raised it, so the icon need not wait for
        // the next syncPendingOutputEnables call.
        syncPendingOutputEnables();
    }
}

void FooterBar::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread, the audio thread under automation: only a flag, taken up on the message thread.
    if (parameterID == ParameterIds::outputPrimaryEnable || parameterID == ParameterIds::outputSecondaryEnable)
        outputEnablesChanged.store (true);
}

//==============================================================================
void FooterBar::applyThemeColours()
{
    // Mirrors the colours given in the constructor's initialiser list. Running this again after a
    // palette change recolours every pill.
    for (auto* pill : { &primaryPill, &spectralPill, &stereoPill })
        pill->setAccentColour (ThemePalette::accentGreen);

    secondaryPill.setAccentColour (ThemePalette::accentYellow);
    ghostPill.setAccentColour (ThemePalette::accentBlue);

    for (auto* pill : { &referencePill, &freezePill, &holdPill, &savePill, &loadPill, &targetPill, &sharpPill, &lufsPill })
        pill->setAccentColour (ThemePalette::controlBlue);

    for (auto* pill : { &viewPill, &channelPill, &verticalScalePill, &timeDivisionPill, &waterfallFftPill, &colourSchemePill, &scrollSpeedPill })
        pill->setAccentColour (ThemePalette::controlBlue);

    repaint();
}

//==============================================================================
int FooterBar::rowWidthOf (const DropdownPill& pill)
{
    const juce::String triangle (juce::CharPointer_UTF8 ("\xe2\x96\xbe"));
    const auto iconSize = pill.getIconSize();
    // Builds the width from the selected text, fixed 8 px and 1 px paddings, and the measured
    // width of the trailing glyph string. With text 30 px and glyph 6 px, ceil(30+33+6) gives 69.
    const auto width = static_cast<int> (std::ceil (textWidth (pill.getSelectedText()) + 8.0f + 8.0f + 1.0f + 8.0f + textWidth (triangle) + 8.0f));
    // An icon adds its rounded-up size plus 8 px. With iconWidth 10, the 69 above becomes 87. The
    // width follows the selected text, so changing the selection changes the width.
    return width + (iconSize > 0.0f ? static_cast<int> (std::ceil (iconSize)) + 8 : 0);
}

int FooterBar::rowWidthOf (const ToggleButton& pill)
{
    const auto text = textWidth (pill.getButtonText());
    const auto icon = pill.getLeadingIconWidth();

    // Text-only pills take the text plus 8 px on each side.
    if (icon <= 0.0f)
        return static_cast<int> (std::ceil (text + 16.0f));

    // With an icon, three 8 px paddings are added, plus 9 px for a click zone. A split pill with
    // the 10 px speaker takes text+43; a dotted pill with the 6 px dot takes text+30.
    return static_cast<int> (std::ceil (text + icon + 8.0f + 8.0f + (pill.hasClickZone ? 9.0f : 0.0f) + 8.0f));
}

void FooterBar::resized()
{
    auto row = makeBarRow();

    const auto add = [&row] (juce::Component& c, int width)
    {
        // A gap item is inserted before every item except the first, so items are separated but
        // the row has no leading gap.
        if (! row.items.isEmpty())
            row.items.add (juce::FlexItem (static_cast<float> (gap), static_cast<float> (rowHeight)));

        row.items.add (juce::FlexItem (c).withWidth (static_cast<float> (width)).withHeight (static_cast<float> (rowHeight)));
    };

    const auto addDivider = [&add] (VerticalDivider& d) { add (d, dividerWidth); };
    const auto addDropdown = [&add] (DropdownPill& p) { add (p, rowWidthOf (p)); };
    const auto addToggle = [&add] (ToggleButton& p) { add (p, rowWidthOf (p)); };

    addDropdown (viewPill);
    addDivider (viewDivider);

    // The groups added here follow the same viewMode tests as updateVisibilityForViewMode, so
    // hidden pills take no space. Any mode other than 0 and 1 lays out the waterfall group.
    if (viewMode != 2)
    {
        addDropdown (channelPill);
        addToggle (primaryPill);
        addToggle (secondaryPill); // keeps its slot while the mono sum hides it
        addDivider (outputDivider);
        addToggle (referencePill);
        addToggle (ghostPill);
        addDivider (overlayDivider);
    }

    addToggle (freezePill);

    if (viewMode == 0)
    {
        addDivider (holdDivider);
        addToggle (holdPill);
        addToggle (savePill);
        addDivider (targetDivider);
        addToggle (loadPill);
        addToggle (targetPill);
    }
    else if (viewMode == 1)
    {
        addDivider (scopeDivider);
        addDropdown (verticalScalePill);
        addDropdown (timeDivisionPill);
        addToggle (spectralPill);
    }
    else
    {
        addDivider (waterfallDivider);
        addDropdown (waterfallFftPill);
        addDropdown (scrollSpeedPill);
        addToggle (sharpPill);
        addDropdown (colourSchemePill);
    }

    // The flexible spacer takes all the width left over, pushing LUFS and STEREO to the right end.
    // The following gap keeps LUFS off the spacer.
    row.items.add (juce::FlexItem().withFlex (1.0f));
    row.items.add (juce::FlexItem (static_cast<float> (gap), static_cast<float> (rowHeight)));
    row.items.add (juce::FlexItem (lufsPill).withWidth (static_cast<float> (rowWidthOf (lufsPill))).withHeight (static_cast<float> (rowHeight)));
    add (stereoPill, rowWidthOf (stereoPill));

    // Recomputed on every call, because pill widths depend on the selected text and the current
    // view.
    row.performLayout (getLocalBounds().toFloat());
    repaint();
}

void FooterBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::background));

    // At zero width there is nothing to draw the edge lines on.
    if (getWidth() <= 0)
        return;

    // These are one-pixel outline lines at partial alpha along the top and bottom edges.
    g.setColour (juce::Colour (ThemePalette::outline).withAlpha (static_cast<juce::uint8> (0x4c)));
    g.fillRect (0, 0, getWidth(), 1);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

//==============================================================================
void FooterBar::attachHintManager (HintManager* manager)
{
    hintManager = manager;

    // The pills forward their mouse events to the footer, so mouseEnter, mouseMove and mouseExit
    // receive the pill as eventComponent. Dividers get no listener and show no hint.
    for (auto* pill : std::initializer_list<juce::Component*> {
             &viewPill, &channelPill, &primaryPill, &secondaryPill, &referencePill, &ghostPill, &freezePill,
             &holdPill, &savePill, &loadPill, &targetPill, &verticalScalePill, &timeDivisionPill, &spectralPill,
             &waterfallFftPill, &colourSchemePill, &scrollSpeedPill, &sharpPill, &lufsPill, &stereoPill })
        pill->addMouseListener (this, false);
}

void FooterBar::pushHint (const juce::String& keys, const juce::String& text)
{
    if (hintManager != nullptr)
        hintToken = hintManager->pushHint (keys, text);
}

juce::String FooterBar::clickKeys (int action, const juce::String& prefix) const
{
    // Without a manager, or with no key bound, the hint reads plain "CLICK". With prefix "Shift+"
    // and a key X, it reads "CLICK | KEY Shift+X".
    const auto key = hintManager != nullptr ? hintManager->keyOf (action) : juce::String();
    return key.isEmpty() ? juce::String ("CLICK") : "CLICK | KEY " + prefix + key;
}

bool FooterBar::updateSplitPillHint (juce::Component* pill, float x)
{
    // Returns false for any other component, so mouseEnter falls back to its hint table.
    auto* split = pill == &primaryPill ? &primaryPill : pill == &secondaryPill ? &secondaryPill : nullptr;

    if (split == nullptr)
        return false;

    // The hint splits where the click does: at the width of the pill's click zone.
    const auto zone = x < split->getZoneWidth() ? 0 : 1;

    // A hint is pushed only when the pill or zone changes, not on every mouse move inside the same
    // zone.
    if (split != hoveredSplitPill || zone != hoveredSplitZone)
    {
        hoveredSplitPill = split;
        hoveredSplitZone = zone;
        const auto action = split == &primaryPill ? ShortcutAction::primary : ShortcutAction::secondary;

        // Zone 1, right of the click zone, is the plain toggle that shows or hides the curve. Zone
        // 0 is the click zone, which flips the output-enable parameter like a Shift-click.
        if (zone == 1)
            pushHint (clickKeys (action), "Show / hide display");
        else
            pushHint (clickKeys (action, "Shift+"), "Mute / unmute audio");
    }

    // Returns true even when nothing changed, so callers know a split pill handled the event.
    return true;
}

void FooterBar::mouseEnter (const juce::MouseEvent& e)
{
    auto* pill = e.eventComponent;

    // Events for the footer itself are ignored. Split pills are handled by position; everything
    // else uses the table below.
    if (pill == this || updateSplitPillHint (pill, e.getEventRelativeTo (pill).position.x))
        return;

    constexpr int noKey = -1;

    struct Hint
    {
        const juce::Component* pill;
        int action; // the shortcut whose key the hint names, or noKey
        const char* text;
    };

    const Hint hints[] {
        { &viewPill,          ShortcutAction::viewMode,      "Spectrum  |  Oscilloscope  |  Waterfall" },
        { &referencePill,     ShortcutAction::reference,     "Reference overlay (sidechain required)" },
        { &ghostPill,         ShortcutAction::ghost,         "Show / hide ghost spectrum" },
        { &channelPill,       ShortcutAction::cycleMode,     "M/S  |  L/R  |  Transient  |  L+R" },
        { &freezePill,        ShortcutAction::freeze,        "Freeze / resume display" },
        { &holdPill,          ShortcutAction::hold,          "Infinite peak hold" },
        { &loadPill,          noKey,                         "Load target curve from file" },
        { &targetPill,        ShortcutAction::target,        "Show / hide target curve" },
        { &stereoPill,        noKey,                         "Stereo metering panel" },
        { &lufsPill,          noKey,                         "LUFS loudness meter  |  maximize coach" },
        { &verticalScalePill, noKey,                         "Vertical amplitude scale" },
        { &timeDivisionPill,  noKey,                         "Time division (musical)" },
        { &waterfallFftPill,  noKey,                         "FFT size  |  small = sharp transients, large = fine lows" },
        { &scrollSpeedPill,   noKey,                         "Scroll speed (rows/sec)" },
        { &sharpPill,         noKey,                         "Sharpen tones (reassignment)  |  off = plain" },
        { &colourSchemePill,  noKey,                         "Colour scheme  |  Jet / Fire / Viridis / Mono" },
        { &spectralPill,      ShortcutAction::spectralColor, "Spectral coloring on waveform" },
    };

    // SAVE's hint depends on its enabled state, because it can only act while HOLD is on. It is
    // handled before the table, which has no entry for it.
    if (pill == &savePill)
    {
        if (savePill.isEnabled())
            pushHint ("CLICK", "Save peak hold as target curve");
        else
            pushHint ("HOLD", "Enable HOLD to capture peaks");

        return;
    }

    // A linear search over the table; a pill with no entry leaves the current hint as it is.
    for (const auto& hint : hints)
    {
        if (hint.pill == pill)
        {
            pushHint (hint.action == noKey ? juce::String ("CLICK") : clickKeys (hint.action), hint.text);
            return;
        }
    }
}

void FooterBar::mouseMove (const juce::MouseEvent& e)
{
    // Only the split pills change their hint while the pointer moves; updateSplitPillHint ignores
    // other components.
    if (e.eventComponent != this)
        updateSplitPillHint (e.eventComponent, e.getEventRelativeTo (e.eventComponent).position.x);
}

void FooterBar::mouseExit (const juce::MouseEvent& e)
{
    // The footer's own exit is ignored; only leaving a pill clears the hint.
    if (e.eventComponent == this)
        return;

    hintToken.release();
    // Resets the hovered pill and zone, so re-entering the same zone of the same pill pushes its
    // hint again.
    hoveredSplitPill = nullptr;
    hoveredSplitZone = -1;
}
