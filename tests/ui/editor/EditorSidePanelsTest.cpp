/*
 * Checks the editor's two side-column panels, stereo metering and loudness: how stored visibility
 * opens them, how the footer pills switch between them, where they sit, their hover hints, and the
 * readings they take from the processor. expectOpen compares each panel's visibility with its pill
 * and with the divider, and checks that a shown panel sits right of the divider with the side
 * column's width and the divider's height. Tests stop the panels' timers and call timerCallback
 * themselves, so the readings depend only on the audio the test feeds in. The last test writes PNG
 * renders of the editor at two scales.
 */
#include "EditorTestSupport.h"

#include "ui/views/LoudnessReadout.h"

using namespace EditorTest;
using namespace KitTest;

namespace
{
    struct EditorSidePanels : EditorFixture
    {
        /** Clicks a footer pill as a person would, and waits for the click to arrive. */
        static void clickPill (juce::Button& pill)
        {
            const auto before = pill.getToggleState();
            // The toggle may change only later, so the loop runs until it flips; an ASSERT inside
            // this static helper returns from the helper only, not from the test.
            pill.triggerClick();
            ASSERT_TRUE (runUntil ([&pill, before] { return pill.getToggleState() != before; }));
        }

        /** Which panels are shown, which pills are on, and whether the divider is there. */
        static void expectOpen (QuarvaneAudioProcessorEditor& e, bool stereo, bool loudness)
        {
            EXPECT_EQ (e.getStereoMeteringPanel().isVisible(), stereo);
            EXPECT_EQ (e.getLufsMeterPanel().isVisible(), loudness);
            EXPECT_EQ (e.getFooterBar().stereoPill.getToggleState(), stereo);
            EXPECT_EQ (e.getFooterBar().lufsPill.getToggleState(), loudness);
            // The divider is shown exactly when at least one panel is shown.
            EXPECT_EQ (e.getPanelDivider().isVisible(), stereo || loudness);

            // The open panel fills the side column, right of the divider.
            for (auto* panel : std::initializer_list<juce::Component*> { &e.getStereoMeteringPanel(), &e.getLufsMeterPanel() })
            {
                // Hidden panels are skipped, since their bounds need not follow the layout.
                if (! panel->isVisible())
                    continue;

                // Both rectangles are measured in the content root's coordinates so that they can
                // be compared directly.
                const auto bounds = boundsIn (e.getContentRoot(), *panel);
                const auto divider = boundsIn (e.getContentRoot(), e.getPanelDivider());
                EXPECT_EQ (bounds.getX(), divider.getRight());
                EXPECT_EQ (bounds.getWidth(), e.getSideColumnWidth());
                EXPECT_EQ (bounds.getHeight(), divider.getHeight());
            }
        }
    };
}

TEST_F (EditorSidePanels, StoredVisibilityOpensOnePanelWithItsPill)
{
    struct Case { const char* stereo; const char* loudness; bool stereoOpen, loudnessOpen; };

    // When both values are "1", only the stereo panel opens.
    for (const auto& c : { Case { "0", "0", false, false }, Case { "1", "0", true, false },
                           Case { "0", "1", false, true }, Case { "1", "1", true, false } })
    {
        SCOPED_TRACE (juce::String (c.stereo) + c.loudness);
        // The old editor is closed before writing, because closing stores panel visibility and
        // would otherwise overwrite the values written next.
        editor.reset();
        home.writeStoredValues ({ { "meteringVisible", c.stereo }, { "lufsVisible", c.loudness }, { "meteringPanelW", "240" } });
        expectOpen (open(), c.stereoOpen, c.loudnessOpen);
    }
}

TEST_F (EditorSidePanels, PillsOpenOnePanelAtATime)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    expectOpen (e, false, false);

    // Each pill opens its own panel and closes the other, and clicking the open panel's pill
    // closes it.
    clickPill (footer.stereoPill);
    expectOpen (e, true, false);

    clickPill (footer.lufsPill);
    expectOpen (e, false, true);

    clickPill (footer.stereoPill);
    expectOpen (e, true, false);

    clickPill (footer.stereoPill);
    expectOpen (e, false, false);

    // Fullscreen hides the side column; leaving it shows the open panel again.
    clickPill (footer.lufsPill);
    // Fullscreen hides both the panel and the divider, and leaving fullscreen restores the
    // loudness panel with its pill.
    e.setFullscreen (true);
    EXPECT_FALSE (e.getLufsMeterPanel().isVisible());
    EXPECT_FALSE (e.getPanelDivider().isVisible());
    e.setFullscreen (false);
    expectOpen (e, false, true);

    // Closing stores which panel was open.
    editor.reset();
    // The close stored "0" for stereo and "1" for loudness.
    EXPECT_EQ (home.readStoredValue ("meteringVisible"), "0");
    EXPECT_EQ (home.readStoredValue ("lufsVisible"), "1");
}

TEST_F (EditorSidePanels, HoverHintsReachTheHintBar)
{
    auto& e = open();

    for (auto* panel : std::initializer_list<juce::Component*> { &e.getStereoMeteringPanel(), &e.getLufsMeterPanel() })
    {
        panel->mouseEnter (mouseAt (*panel, { 4.0f, 4.0f }));
        // "To see tooltips" is the hint bar's idle text: hovering over a panel replaces it and
        // leaving the panel brings it back.
        EXPECT_NE (e.getHintBar().getText(), "To see tooltips");
        panel->mouseExit (mouseAt (*panel, { 4.0f, 4.0f }));
        EXPECT_EQ (e.getHintBar().getText(), "To see tooltips");
    }
}

TEST_F (EditorSidePanels, PanelsFollowTheProcessorWhileOpenAndNothingAfterClosing)
{
    // Prepared at 48 kHz with 512-sample blocks, so the panels have a known sample rate to report.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    auto& e = open();
    auto& stereo = e.getStereoMeteringPanel();
    auto& loudness = e.getLufsMeterPanel();
    // With their timers stopped, the panels update only when the loop below calls them.
    stereo.stopTimer();
    loudness.stopTimer();

    // Left only: the correlation stays at 0, the width of its band goes to one half.
    TonePlayer tone (processor, 1);

    for (int tick = 0; tick < 200; ++tick) // about 2.1 s: integrated loudness exists
    {
        tone.play (1);
        stereo.timerCallback();
        loudness.timerCallback();
    }

    EXPECT_EQ (stereo.getSampleRate(), 48000.0);
    EXPECT_NEAR (stereo.getBandWidth (5), 0.5f, 0.05f) << "0.13 rad a sample is near 1 kHz";
    // The panel shows the processor's short-term value through the same formatter, and shows
    // something other than "--".
    EXPECT_EQ (loudness.getReadout (0).value,
               LoudnessReadout::format (processor.getShortTermLufs())) << "short term, as the processor measures it";
    EXPECT_NE (loudness.getReadout (0).value, "--");

    // The reset button reaches the processor's meter.
    ASSERT_GT (processor.getIntegratedLufs(), -99.5f);
    loudness.getResetButton().triggerClick();
    ASSERT_TRUE (runUntil ([&] { tone.play (1); return processor.getIntegratedLufs() <= -99.5f; }));

    editor.reset();
    tone.play (4); // the registry no longer holds the closed editor's panels
}

TEST_F (EditorSidePanels, GalleryWithEachPanelInTheSideColumn)
{
    const auto folder = galleryFolder ("editor-gallery");
    ASSERT_TRUE (folder.createDirectory());

    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // Two channels beyond the processor's inputs are allocated.
    juce::AudioBuffer<float> block (processor.getTotalNumInputChannels() + 2, 512);
    juce::MidiBuffer midi;
    // A fixed seed makes the noise, and so each render, the same on every run.
    juce::Random random (7);

    for (const auto stereoOpen : { true, false })
    {
        const auto* name = stereoOpen ? "stereo" : "loudness";
        editor.reset();
        home.writeStoredValues ({ { "meteringVisible", stereoOpen ? "1" : "0" }, { "lufsVisible", stereoOpen ? "0" : "1" },
                                  { "meteringPanelW", "200" } });
        auto& e = open();
        e.getStereoMeteringPanel().stopTimer();
        e.getLufsMeterPanel().stopTimer();

        // Three seconds of a wide tone over noise.
        for (int b = 0; b < 300; ++b)
        {
            block.clear();
            for (int i = 0; i < 512; ++i)
            {
                // A phase step of 0.05 rad a sample at 48 kHz is about 382 Hz; the right channel
                // carries 0.6 of the same tone, each side with its own noise.
                const auto tone = 0.3f * std::sin (0.05f * static_cast<float> (b * 512 + i));
                block.setSample (0, i, tone + 0.1f * (random.nextFloat() - 0.5f));
                block.setSample (1, i, 0.6f * tone + 0.1f * (random.nextFloat() - 0.5f));
            }
            processor.processBlock (block, midi);

            // The panels are updated on every second block, 150 times in 300 blocks.
            if (b % 2 == 1)
            {
                e.getStereoMeteringPanel().timerCallback();
                e.getLufsMeterPanel().timerCallback();
            }
        }

        for (const auto scale : { 1.0f, 2.0f })
        {
            e.setTransform (juce::AffineTransform::scale (scale)); // stands in for the display's scale
            const auto image = render (e, scale, juce::Colour (ThemePalette::background));
            // E.g. the stereo pass at scale 2 writes editor-side-column-stereo-x2.png.
            const auto file = folder.getChildFile (juce::String ("editor-side-column-") + name + "-x" + juce::String (static_cast<int> (scale)) + ".png");
            ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();
        }

        // The transform is reset so that the next pass starts from the identity.
        e.setTransform ({});
    }
}
