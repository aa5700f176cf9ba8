#pragma once

#include "ui/editor/FooterBar.h"
#include "ui/editor/HintBar.h"
#include "ui/editor/ViewMode.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/WaterfallView.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>

/** Reads the editor's controls into a "Display" tree and applies such a tree back to them.

    The controls are the state: the binding keeps nothing of its own, only where the controls
    are. Reading takes each value from the control that shows it (the analyser's settings from
    the analyser itself); applying clamps every value into its control's range, skips what a
    tree lacks and never writes the user settings file. Message thread only.
*/
class DisplayStateBinding
{
public:
    DisplayStateBinding (FooterBar& footer, IFftSettings& spectrum, IOscilloscopeControls* oscilloscope,
                         WaterfallView* waterfall, HintBar& hintBar);

    /** A new "Display" tree of the sixteen properties (no "presetName"). */
    juce::ValueTree saveUiState (int viewMode) const;

    /** Applies what the tree holds; a null tree or one without properties changes nothing.
        The view mode goes to onViewMode (when set): 1 or 2 as stored, anything else 0.
    */
    void restoreUiState (const juce::ValueTree& state, const std::function<void (ViewMode)>& onViewMode) const;

    /** The oscilloscope's vertical scale of each vScale index. */
    static constexpr std::array<float, 5> verticalScales { 0.5f, 0.75f, 1.0f, 2.0f, 5.0f };

    /** The waterfall's rows per second of each wtfScrollSpeed index. */
    static constexpr std::array<int, 4> scrollSpeeds { 30, 60, 120, 240 };

    /** The waterfall's FFT order of wtfFftIndex 0. */
    static constexpr int lowestWaterfallFftOrder = 11;

private:
    FooterBar& footer;
    IFftSettings& spectrum;
    IOscilloscopeControls* const oscilloscope;
    WaterfallView* const waterfall;
    HintBar& hintBar;
};
