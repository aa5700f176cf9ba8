/*
 * Lays out and paints the bottom strip: the current hover hint on the left and, on the right, five
 * dropdown pills with bold labels and dividers between neighbouring groups. Positions are counted
 * from the right edge in fixed 116-pixel groups, with FFT rightmost. resized stores each label's
 * rectangle, which paint and getTextArea then reuse. showSettingsOf sets the pills from the
 * analyser settings, and controlSettingsOf connects the pills back to those settings.
 */
#include "ui/editor/HintBar.h"

#include "ui/editor/AnalyserSettingChoices.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Listed in the same order as pillsFromRight, so a label and its pill share an index.
    const juce::StringArray labels { "FFT", "OVL", "DCY", "SLP", "SMT" };

    // Each item from the right edge takes 116 pixels: the pill (64) 20 in from its group's
    // right edge, its label (28) 4 left of it and the divider (12) to the left of the label.
    constexpr int groupWidth = 116;
    // The insets come from the group layout: 20 + 64 = 84 to the pill's left edge, 84 + 4 + 28 =
    // 116 to the label and 116 + 12 = 128 to the divider.
    constexpr int pillInset = 84, labelInset = 116, dividerInset = 128;
}

HintBar::HintBar()
    : fftPill ({ "256", "512", "1024", "2048", "4096", "8192", "16384" }, ThemePalette::controlBlue),
      overlapPill ({ "2x", "4x", "8x", "16x" }, ThemePalette::controlBlue),
      decayPill ({ "Off", "Fast", "Med", "Slow" }, ThemePalette::controlBlue),
      slopePill ({ "0", "+1.5", "+3", "+4.5", "+6" }, ThemePalette::controlBlue),
      smoothingPill ({ "Off", "1/3", "1/6", "1/12" }, ThemePalette::controlBlue),
      pillsFromRight { &fftPill, &overlapPill, &decayPill, &slopePill, &smoothingPill },
      dividers { VerticalDivider (8.0f, 4.0f), VerticalDivider (8.0f, 4.0f),
                 VerticalDivider (8.0f, 4.0f), VerticalDivider (8.0f, 4.0f) }
{
    // The bar itself takes no clicks, but its pills still do.
    setInterceptsMouseClicks (false, true);

    for (auto* pill : pillsFromRight)
        addAndMakeVisible (*pill);

    for (auto& divider : dividers)
    {
        divider.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (divider);
    }
}

void HintBar::setHint (const HintManager::HintContent& hint)
{
    // An identical hint returns early and skips the repaint.
    if (hint.keys == keys && hint.text == text)
        return;

    keys = hint.keys;
    text = hint.text;
    repaint();
}

void HintBar::showSettingsOf (const IFftSettings& settings)
{
    using namespace AnalyserSettingChoices;

    fftPill.setSelectedIndex (fftIndexFor (settings.getFftOrder()));
    overlapPill.setSelectedIndex (overlapIndexFor (settings.getOverlapFactor()));
    decayPill.setSelectedIndex (decayIndexFor (settings.getCurveDecay()));
    slopePill.setSelectedIndex (slopeIndexFor (settings.getSlope()));
    // The smoothing mode is used as the pill index as it is, with no mapping.
    smoothingPill.setSelectedIndex (settings.getSmoothingMode());
}

void HintBar::controlSettingsOf (IFftSettings& settings, std::function<void()> afterChange)
{
    using namespace AnalyserSettingChoices;

    // Every pill's onChange applies the choice to the settings first and then calls afterChange,
    // when it is set, so the caller sees the settings that were just stored.
    const auto wire = [afterChange] (DropdownPill& pill, std::function<void (int)> apply)
    {
        pill.onChange = [apply = std::move (apply), afterChange] (int index)
        {
            apply (index);

            if (afterChange)
                afterChange();
        };
    };

    // Keeps an index inside a table of the given size: 7 with size 4 gives 3, and -1 gives 0.
    const auto clamped = [] (int index, size_t size) { return static_cast<size_t> (juce::jlimit (0, static_cast<int> (size) - 1, index)); };

    // The FFT choice is turned into an order by offset rather than a table: index 2 gives
    // lowestFftOrder + 2.
    wire (fftPill,       [&settings] (int i) { settings.setFftOrder (lowestFftOrder + i); });
    wire (overlapPill,   [&settings, clamped] (int i) { settings.setOverlapFactor (overlapFactors[clamped (i, overlapFactors.size())]); });
    wire (decayPill,     [&settings, clamped] (int i) { settings.setCurveDecay (curveDecays[clamped (i, curveDecays.size())]); });
    wire (slopePill,     [&settings, clamped] (int i) { settings.setSlope (slopes[clamped (i, slopes.size())]); });
    wire (smoothingPill, [&settings] (int i) { settings.setSmoothingMode (i); });
}

void HintBar::applyThemeColours()
{
    for (auto* pill : pillsFromRight)
        pill->setAccentColour (ThemePalette::controlBlue);

    repaint();
}

void HintBar::setAnalyserPillsVisible (bool shouldBeVisible)
{
    for (auto* pill : pillsFromRight)
        pill->setVisible (shouldBeVisible);

    // Relayout recomputes which dividers show, because that depends on which pills are visible.
    resized();
}

juce::Rectangle<int> HintBar::getTextArea() const
{
    auto right = getWidth();

    // The leftmost visible label of SMT, SLP and DCY bounds the text.
    for (size_t i = 4; i >= 2; --i)
    {
        if (pillsFromRight[i]->isVisible())
        {
            // The loop tries SMT, then SLP, then DCY, from leftmost to rightmost, and stops at the
            // first visible one; the two rightmost labels never bound the text. The text stops 8
            // short of that label.
            right = labelAreas[i].getX() - 8;
            break;
        }
    }

    // The text starts at x 12 and, through the width, ends 12 further left. For example, with a
    // width of 800 and SMT visible, its label sits at 800 - 116 - 4 × 116 = 220, so right is 212
    // and the text runs from 12 to 200. The width never goes below 0.
    return { 12, 0, juce::jmax (right - 24, 0), getHeight() };
}

void HintBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    for (size_t i = 0; i < pillsFromRight.size(); ++i)
    {
        const auto offset = static_cast<int> (i) * groupWidth;
        // With a width of 800, OVL (index 1) lands at x 800 - 84 - 116 = 600, centred vertically.
        pillsFromRight[i]->setBounds (w - pillInset - offset, (h - pillHeight) / 2, pillWidth, pillHeight);
        labelAreas[i] = { w - labelInset - offset, 0, labelWidth, h };

        if (i < dividers.size())
        {
            // The divider left of this group's label separates it from the next pill to the left.
            dividers[i].setBounds (w - dividerInset - offset, 0, dividerWidth, h);
            // A divider shows only when the pills on both sides of it show, so hidden pills leave
            // no stray lines.
            dividers[i].setVisible (pillsFromRight[i]->isVisible() && pillsFromRight[i + 1]->isVisible());
        }
    }

    // The labels are painted from labelAreas, so new positions need a repaint.
    repaint();
}

void HintBar::paint (juce::Graphics& g)
{
    // The background is nearly opaque, at alpha 0xf2.
    g.fillAll (juce::Colour (ThemePalette::background).withAlpha (static_cast<juce::uint8> (0xf2)));

    juce::AttributedString hint;
    hint.setJustification (juce::Justification::centredLeft);
    hint.setWordWrap (juce::AttributedString::byWord);

    if (keys.isNotEmpty())
        hint.append (keys + "  ", getMonoBoldFont (12.0f), juce::Colour (ThemePalette::text));

    if (text.isNotEmpty())
        hint.append (text, getMonoFont (12.0f), juce::Colour (ThemePalette::textMuted));

    hint.draw (g, getTextArea().toFloat());

    g.setFont (getMonoBoldFont (12.0f));
    g.setColour (juce::Colour (ThemePalette::textMuted));
    for (size_t i = 0; i < pillsFromRight.size(); ++i)
        if (pillsFromRight[i]->isVisible())
            g.drawText (labels[static_cast<int> (i)], labelAreas[i], juce::Justification::centredRight, true);
}
