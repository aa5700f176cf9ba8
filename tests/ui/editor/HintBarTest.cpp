/*
 * Tests the editor's hint bar and the lookups that map stored analyser values onto its dropdown
 * items. The fixture gives each test a bar 1100 by 24. showSettingsOf loads a fake analyser's
 * values into five pills. After controlSettingsOf has wired the bar to that analyser, each pill's
 * onChange writes its choice back and calls the save callback. Other tests check the right-to-left
 * layout of pills, labels and dividers, and render the bar in every theme to compare ink colours.
 */
#include "ui/editor/AnalyserSettingChoices.h"
#include "ui/editor/HintBar.h"

#include "services/FakeSpectrumSettings.h"
#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct HintBarTest : KitFixture
    {
        HintBar bar;

        HintBarTest()
        {
            // The layout expectations read the width back through getWidth, so only the height of
            // 24 is built into their numbers.
            bar.setSize (1100, 24);
        }
    };
}

TEST (AnalyserSettingChoices, StoredValuesSnapToTheirItems)
{
    using namespace AnalyserSettingChoices;

    struct Case
    {
        float value;
        int decay, slope;
    };

    // Values between items take the fallback: Med (0.95) for the decay, 0 for the slope.
    const Case cases[] { { 0.0f, 0, 0 }, { 0.85f, 1, 0 }, { 0.9f, 2, 0 }, { 0.95f, 2, 0 }, { 0.9905f, 3, 0 },
                         { 1.5f, 2, 1 }, { 2.0f, 2, 0 }, { 3.005f, 2, 2 }, { 4.5f, 2, 3 }, { 6.0f, 2, 4 } };

    // Each value goes through both lookups. For example, 1.5 is no decay item, so decay falls back
    // to index 2, while it is slope item 1. Values such as 0.9905 and 3.005 still land on items,
    // so the match allows a small tolerance.
    for (const auto& c : cases)
    {
        EXPECT_EQ (decayIndexFor (c.value), c.decay) << c.value;
        EXPECT_EQ (slopeIndexFor (c.value), c.slope) << c.value;
    }

    // The argument is the FFT order. Order 13 is 8192 points and lands at index 5, which fits
    // index 0 being order 8, the order the next test gets from onChange (0).
    EXPECT_EQ (fftIndexFor (13), 5); // 8192
    EXPECT_EQ (overlapIndexFor (2), 0);
    EXPECT_EQ (overlapIndexFor (3), 1); // 4x
    EXPECT_EQ (overlapIndexFor (8), 2);
    EXPECT_EQ (overlapIndexFor (16), 3);
}

// The pills first show the fake analyser's values, then write each choice back to it.
TEST_F (HintBarTest, PillsShowAndSetTheAnalysersSettings)
{
    FakeSpectrumSettings analyser;
    analyser.fftOrder = 13;
    analyser.overlapFactor = 8;
    analyser.curveDecay = 0.9f;
    analyser.slope = 4.5f;
    analyser.smoothingMode = 2;

    // A decay of 0.9 is not an item, so it shows the fallback "Med"; smoothing mode 2 shows "1/6".
    bar.showSettingsOf (analyser);
    EXPECT_EQ (bar.fftPill.getSelectedText(), "8192");
    EXPECT_EQ (bar.overlapPill.getSelectedText(), "8x");
    EXPECT_EQ (bar.decayPill.getSelectedText(), "Med");
    EXPECT_EQ (bar.slopePill.getSelectedText(), "+4.5");
    EXPECT_EQ (bar.smoothingPill.getSelectedText(), "1/6");

    int saves = 0;
    bar.controlSettingsOf (analyser, [&saves] { ++saves; });

    // Traced against the expectations: FFT index 0 gives order 8, overlap index 3 gives 16, decay
    // index 1 gives 0.85, slope index 4 gives 6.0, and smoothing index 3 gives mode 3.
    bar.fftPill.onChange (0);
    bar.overlapPill.onChange (3);
    bar.decayPill.onChange (1);
    bar.slopePill.onChange (4);
    bar.smoothingPill.onChange (3);

    EXPECT_EQ (analyser.fftOrder, 8);
    EXPECT_EQ (analyser.overlapFactor, 16);
    EXPECT_FLOAT_EQ (analyser.curveDecay, 0.85f);
    EXPECT_FLOAT_EQ (analyser.slope, 6.0f);
    EXPECT_EQ (analyser.smoothingMode, 3);
    EXPECT_EQ (saves, 5) << "every choice is saved at once";
}

TEST_F (HintBarTest, PillsLabelsAndDividersStepInFromTheRightEdge)
{
    const auto w = bar.getWidth();
    const std::array<const DropdownPill*, 5> pills { &bar.fftPill, &bar.overlapPill, &bar.decayPill, &bar.slopePill, &bar.smoothingPill };

    for (size_t i = 0; i < pills.size(); ++i)
    {
        // Each slot is 116 pixels and steps left from the edge. At width 1100, pill 0 spans 1016
        // to 1080 and its label spans 984 to 1012. The last label starts at w - 580, which is
        // where the text area's limit below comes from.
        const auto offset = 116 * static_cast<int> (i);
        EXPECT_EQ (pills[i]->getBounds(), juce::Rectangle<int> (w - 84 - offset, 2, 64, 20)) << i;
        EXPECT_EQ (bar.getLabelArea (static_cast<int> (i)), juce::Rectangle<int> (w - 116 - offset, 0, 28, 24)) << i;
    }

    // The text stops short of the SMT label while the pills show, and runs to 12 from the right
    // edge without them.
    EXPECT_EQ (bar.getTextArea(), juce::Rectangle<int> (12, 0, w - 580 - 8 - 24, 24));
    bar.setAnalyserPillsVisible (false);
    EXPECT_EQ (bar.getTextArea(), juce::Rectangle<int> (12, 0, w - 24, 24));

    // At width 20, w - 24 would be negative, and the width is clamped to 0.
    bar.setSize (20, 24);
    EXPECT_EQ (bar.getTextArea().getWidth(), 0);
}

TEST_F (HintBarTest, DividersShowOnlyBetweenTwoVisiblePills)
{
    const auto countVisibleDividers = [this]
    {
        int count = 0;

        for (auto* child : bar.getChildren())
            if (dynamic_cast<VerticalDivider*> (child) != nullptr && child->isVisible())
                ++count;

        return count;
    };

    EXPECT_EQ (countVisibleDividers(), 4);
    // The test calls resized by hand after hiding one pill, so the dividers are worked out again
    // by the layout.
    bar.smoothingPill.setVisible (false);
    bar.resized();
    EXPECT_EQ (countVisibleDividers(), 3);
    bar.setAnalyserPillsVisible (false);
    EXPECT_EQ (countVisibleDividers(), 0);
}

TEST_F (HintBarTest, KeysAreDrawnInTheTextColourAndTheSentenceMuted)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        // The render's black background with the bar's 0xf2-alpha background over it, which is the
        // ground that ink is measured against.
        const auto ground = juce::Colour (ThemePalette::background).withAlpha (static_cast<juce::uint8> (0xf2));
        const auto backdrop = juce::Colours::black.overlaidWith (ground);
        // Doubled because the bar is rendered at scale 2.
        const auto area = bar.getTextArea() * 2;

        struct Case
        {
            const char* keys;
            const char* text;
            juce::uint32 ink;
        };

        // A hint with only keys must use the text colour, and one with only a sentence must use
        // the muted colour.
        for (const auto& c : { Case { "HOVER", "", ThemePalette::text }, Case { "", "To see tooltips", ThemePalette::textMuted } })
        {
            SCOPED_TRACE (juce::String ("theme ") + juce::String (theme) + " " + c.keys + c.text);
            bar.setHint ({ c.keys, c.text });
            const auto image = render (bar, 2.0f, juce::Colours::black);
            EXPECT_LE (channelDistance (inkIn (image, area, backdrop), juce::Colour (c.ink)), 12);
        }

        // The labels are muted and right-aligned in their rectangles.
        const auto image = render (bar, 2.0f, juce::Colours::black);
        const auto label = bar.getLabelArea (0) * 2;
        // Ink in the right half of the label's rectangle is the check for right alignment.
        EXPECT_TRUE (hasInk (image, label.withTrimmedLeft (label.getWidth() / 2), backdrop));
        EXPECT_LE (channelDistance (inkIn (image, label, backdrop), juce::Colour (ThemePalette::textMuted)), 12);
    }
}
