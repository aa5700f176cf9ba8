#pragma once

#include "ui/kit/HintManager.h"
#include "ui/kit/DropdownPill.h"
#include "ui/kit/VerticalDivider.h"
#include "ui/views/IFftSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The strip at the bottom of the editor: the hover hint on display (its key line in bold,
    then its sentence) and, at the right, the spectrum's five analyser pills FFT, OVL, DCY, SLP
    and SMT. Message thread only.
*/
class HintBar : public juce::Component
{
public:
    HintBar();

    /** Shows the hint; the same hint again changes nothing. */
    void setHint (const HintManager::HintContent& hint);

    const juce::String& getKeys() const noexcept { return keys; }
    const juce::String& getText() const noexcept { return text; }

    /** Selects on each pill the item that stands for the analyser's setting. */
    void showSettingsOf (const IFftSettings& settings);

    /** Makes each pill's choice set the analyser's setting, then call afterChange. */
    void controlSettingsOf (IFftSettings& settings, std::function<void()> afterChange);

    /** Gives the pills the accent of the current palette (the theme is chosen after the bar is
        built, and may change while it lives).
    */
    void applyThemeColours();

    /** Shows or hides the five pills with their labels and dividers (the Spectrum view has them). */
    void setAnalyserPillsVisible (bool shouldBeVisible);

    /** Where the hint is drawn: from x 12 to 8 + 12 short of the leftmost visible label, or to
        12 short of the right edge when no pill shows.
    */
    juce::Rectangle<int> getTextArea() const;

    /** Where a pill's label is drawn (0 FFT .. 4 SMT). */
    juce::Rectangle<int> getLabelArea (int pill) const { return labelAreas[static_cast<size_t> (pill)]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int pillWidth = 64, pillHeight = 20, labelWidth = 28, dividerWidth = 12;

    DropdownPill fftPill, overlapPill, decayPill, slopePill, smoothingPill;

private:
    juce::String keys, text;
    const std::array<DropdownPill*, 5> pillsFromRight; // FFT, OVL, DCY, SLP, SMT
    std::array<VerticalDivider, 4> dividers;
    std::array<juce::Rectangle<int>, 5> labelAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HintBar)
};
