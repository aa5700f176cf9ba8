/*
 * Drives LufsMeterPanel from a FakeLufsSource with the panel's timer stopped, so each poll calls
 * timerCallback once and renders the result. Tests set the source's fields, poll, and then check
 * the readouts' text and colours, the pixels drawn for the bar, the integrated marker and the
 * selected tracker, and the layout at sizes down to zero. Selection is driven by mouseDown, and
 * the reset button by a click while OnDesktop holds the panel.
 */
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/LoudnessReadout.h"

#include "ui/kit/KitTestSupport.h"
#include "MeteringTestSupport.h"

using namespace KitTest;
using MeteringTest::FakeLufsSource;

namespace
{
    struct LufsMeterPanelTest : KitFixture
    {
        LufsMeterPanelTest()
        {
            // With the timer stopped, readings change only when a test calls poll.
            panel.stopTimer();
            panel.setSize (180, 500);
        }

        juce::Image poll()
        {
            panel.timerCallback();
            return render (panel);
        }

        static juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

        /** The colour a readout's value is drawn on. */
        static juce::Colour groundOf (int readout)
        {
            // Readouts 1 (integrated) and 5 .. 7 (the three max trackers) are drawn on the button
            // fill, and the rest on the background.
            return colour (readout == 1 || readout >= 5 ? ThemePalette::buttonFill : ThemePalette::background);
        }

        FakeLufsSource source;
        // The panel is declared after source, so source is already constructed when the panel is
        // built with it.
        LufsMeterPanel panel { source };
    };
}

TEST_F (LufsMeterPanelTest, ShowsTheSourceReadingsFromTheFirstPollOn)
{
    // The values sit near the thresholds: -14.24 rounds to -14.2, 6.04 to 6.0, -0.04 to 0.0 (red,
    // above -1), and -8.0 is exactly orange's threshold.
    source.shortTerm = -14.24f;
    source.integrated = -23.0f;
    source.peakToShortTerm = 9.5f;
    source.range = 6.04f;
    source.peakToLoudness = 3.9f;
    source.maxMomentary = -0.04f;
    source.maxShortTerm = -8.0f;
    source.maxPeak = -0.5f;

    // Nothing is read before the first tick: every value reads "--" in the muted colour.
    for (int i = 0; i < LufsMeterPanel::numReadouts; ++i)
    {
        EXPECT_EQ (panel.getReadout (i).value, "--") << i;
        EXPECT_EQ (panel.getReadout (i).colour, colour (ThemePalette::textMuted)) << i;
    }

    for (const auto theme : themes)
    {
        useTheme (theme);
        const auto image = poll();

        struct Expected { const char* label; const char* value; const char* unit; juce::Colour colour; };
        const Expected expected[] {
            { "SHORT TERM", "-14.2", "LUFS", colour (LoudnessReadout::green) },
            { "INTEGRATED", "-23.0", "LUFS", colour (LoudnessReadout::green) },
            { "LOUDNESS RANGE", "6.0", "LU", colour (ThemePalette::text) },
            { "DYNAMICS", "9.5", "LU", colour (LoudnessReadout::green) },
            { "AVG DYNAMICS", "3.9", "LU", colour (LoudnessReadout::red) },
            { "MOMENTARY MAX", "0.0", "LUFS", colour (LoudnessReadout::red) },
            { "SHORT TERM MAX", "-8.0", "LUFS", colour (LoudnessReadout::orange) },
            { "PEAK MAX", "-0.5", "dB", colour (LoudnessReadout::orange) },
        };

        for (int i = 0; i < LufsMeterPanel::numReadouts; ++i)
        {
            SCOPED_TRACE (juce::String ("theme ") + juce::String (theme) + ", readout " + juce::String (i));
            const auto readout = panel.getReadout (i);
            const auto& e = expected[i];
            EXPECT_EQ (readout.label, e.label);
            EXPECT_EQ (readout.value, e.value);
            EXPECT_EQ (readout.unit, e.unit);
            EXPECT_EQ (readout.colour, e.colour);

            // The value is drawn in its colour where the panel places it.
            const auto bounds = panel.getValueBounds (i);
            ASSERT_TRUE (panel.getLocalBounds().contains (bounds));
            // The ink found in each value's box, against its ground, must lie within a channel
            // distance of 24 of the expected colour.
            EXPECT_LE (channelDistance (inkIn (image, bounds, groundOf (i)), e.colour), 24);
        }
    }

    // The trackers report the same values.
    const auto tracker = panel.formatTrackerValue (1);
    // Tracker 1 reports the short-term maximum of -8.0 with the orange colour. Indices -1 and 3
    // lie outside the three trackers and give an undefined value of -100.
    EXPECT_TRUE (tracker.defined);
    EXPECT_EQ (tracker.value, -8.0f);
    EXPECT_EQ (tracker.colour, colour (LoudnessReadout::orange));

    for (const auto index : { -1, 3 })
    {
        const auto none = panel.formatTrackerValue (index);
        EXPECT_FALSE (none.defined);
        EXPECT_EQ (none.value, -100.0f);
    }
}

TEST_F (LufsMeterPanelTest, RatiosAndRangeReadNoValueWhileTheirLoudnessHasNone)
{
    // The meter reports 0 for a ratio it cannot form; the panel shows that it has no value.
    poll();

    for (const auto readout : { 2, 3, 4 })
    {
        EXPECT_EQ (panel.getReadout (readout).value, "--") << readout;
        EXPECT_EQ (panel.getReadout (readout).colour, colour (ThemePalette::textMuted)) << readout;
    }

    source.shortTerm = -20.0f;
    source.peakToShortTerm = 12.0f;
    poll();
    // Once short-term loudness has a value, the dynamics ratio shows. The average dynamics still
    // reads "--" because integrated loudness has none yet.
    EXPECT_EQ (panel.getReadout (3).value, "12.0");
    EXPECT_EQ (panel.getReadout (4).value, "--");

    source.integrated = -18.0f;
    source.peakToLoudness = 0.0f;
    source.range = 0.0f;
    poll();
    // With integrated loudness present, ratios and range of 0 are shown as "0.0", and a dynamics
    // of 0 is red.
    EXPECT_EQ (panel.getReadout (4).value, "0.0");
    EXPECT_EQ (panel.getReadout (4).colour, colour (LoudnessReadout::red));
    EXPECT_EQ (panel.getReadout (2).value, "0.0");
}

TEST_F (LufsMeterPanelTest, BarFillsFromTheBottomToTheShortTermReading)
{
    const auto tube = panel.getTube();
    const int x = juce::roundToInt (tube.getCentreX());
    const auto fill = colour (ThemePalette::buttonFill), green = colour (ThemePalette::accentGreen);

    struct Case { float shortTerm; bool filledAtBottom, filledAtTop; };
    // Both -100 and -30 lie below the scale's -15 floor, so the tube stays empty, while +5 lies
    // above its +2 top and fills it.
    const Case cases[] { { -100.0f, false, false }, { -30.0f, false, false }, { -7.0f, true, false }, { 5.0f, true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shortTerm);
        source.shortTerm = c.shortTerm;
        const auto image = poll();

        // The tube is sampled 4 pixels inside its top and bottom, clear of its edges.
        const int bottom = juce::roundToInt (tube.getBottom()) - 4, top = juce::roundToInt (tube.getY()) + 4;
        EXPECT_TRUE (pixelIs (image, x, bottom, c.filledAtBottom ? green : fill));
        EXPECT_TRUE (pixelIs (image, x, top, c.filledAtTop ? green : fill));

        if (c.filledAtBottom && ! c.filledAtTop)
        {
            // The fill's edge sits at barY of the reading: 2 pixels below it is green, and 2 above
            // it is still unfilled.
            const int level = juce::roundToInt (panel.barY (c.shortTerm));
            EXPECT_TRUE (pixelIs (image, x, level + 2, green));
            EXPECT_TRUE (pixelIs (image, x, level - 2, fill));
        }
    }

    // The scale runs from -15 at the bottom of the tube to +2 at its top.
    EXPECT_FLOAT_EQ (panel.barY (-15.0f), tube.getBottom());
    EXPECT_FLOAT_EQ (panel.barY (2.0f), tube.getY());
    // Readings below -15 clamp to the tube's bottom.
    EXPECT_FLOAT_EQ (panel.barY (-40.0f), tube.getBottom());
}

TEST_F (LufsMeterPanelTest, IntegratedMarkerPointsAtItsReading)
{
    const auto tube = panel.getTube();
    // The marker is looked for 4 pixels right of the tube.
    const int x = juce::roundToInt (tube.getRight()) + 4;

    for (const auto integrated : { -100.0f, -10.0f, -2.0f })
    {
        SCOPED_TRACE (integrated);
        source.integrated = integrated;
        const auto image = poll();
        const int y = juce::roundToInt (panel.barY (integrated));

        if (LoudnessReadout::hasValue (integrated))
        {
            EXPECT_TRUE (pixelIs (image, x, y, colour (ThemePalette::accentYellow), 8));
        }
        else
        {
            // A reading with no value draws no marker anywhere in a 6-pixel strip down the tube's
            // height.
            EXPECT_FALSE (hasInk (image, { x - 3, juce::roundToInt (tube.getY()), 6, juce::roundToInt (tube.getHeight()) },
                                  colour (ThemePalette::background)));
        }
    }
}

TEST_F (LufsMeterPanelTest, ClickingATrackerSelectsItAndClickingAgainDeselects)
{
    const auto centreOf = [this] (int tracker) { return panel.getLayout().trackers[static_cast<size_t> (tracker)].getCentre().toFloat(); };
    const auto elsewhere = panel.getTube().getCentre();

    struct Case { std::vector<juce::Point<float>> clicks; int selected; };
    // Clicking the selected tracker again deselects it, and clicking another tracker moves the
    // selection to it. A click elsewhere leaves a selection as it was, and selects nothing when
    // there is none.
    const Case cases[] {
        { { centreOf (0) }, 0 },
        { { centreOf (0), centreOf (0) }, -1 },
        { { centreOf (0), centreOf (2) }, 2 },
        { { centreOf (1), elsewhere }, 1 },
        { { elsewhere }, -1 },
    };

    for (const auto& c : cases)
    {
        // Each case uses a fresh panel, so selection starts at -1, and setSize lays out the
        // tracker boxes before the clicks.
        LufsMeterPanel fresh (source);
        fresh.setSize (180, 500);

        for (const auto point : c.clicks)
            fresh.mouseDown (mouseAt (fresh, point));

        EXPECT_EQ (fresh.getSelectedTracker(), c.selected);
    }
}

TEST_F (LufsMeterPanelTest, SelectedTrackerIsMarkedOnTheBarAndTintsItsBox)
{
    source.maxShortTerm = -6.0f;
    const auto tube = panel.getTube();
    // The band is 3 rows around barY (-6), inset 3 pixels from each side of the tube.
    const auto band = juce::Rectangle<int> (juce::roundToInt (tube.getX()) + 3, juce::roundToInt (panel.barY (-6.0f)) - 1,
                                            juce::roundToInt (tube.getWidth()) - 6, 3);
    const auto box = panel.getLayout().trackers[1];
    const auto fill = colour (ThemePalette::buttonFill), orange = colour (LoudnessReadout::orange);

    auto image = poll();
    EXPECT_FALSE (hasInk (image, band, fill));
    // Before any selection, the band is empty and the tracker box shows plain fill.
    EXPECT_TRUE (pixelIs (image, box.getX() + 5, box.getCentreY(), fill));

    panel.mouseDown (mouseAt (panel, box.getCentre().toFloat()));
    image = poll();
    // The line may straddle two pixel rows: its strongest pixel is well on the way to the tracker's colour.
    const auto line = fill.overlaidWith (orange.withAlpha (static_cast<juce::uint8> (0xd9)));
    // The band's strongest ink must be closer to the expected line colour than half the distance
    // between the fill and that colour.
    EXPECT_LT (channelDistance (inkIn (image, band, fill), line), channelDistance (fill, line) / 2);
    // The selected box is tinted with the tracker's orange over the fill, within a tolerance of 2.
    EXPECT_TRUE (pixelIs (image, box.getX() + 5, box.getCentreY(), over (fill, LoudnessReadout::orange, 56), 2));

    // A tracker without a value marks nothing.
    panel.mouseDown (mouseAt (panel, panel.getLayout().trackers[0].getCentre().toFloat()));
    image = poll();
    // Tracker 0's maximum momentary reading is left at the source's default here, so it is
    // selected but draws no line in the band.
    EXPECT_EQ (panel.getSelectedTracker(), 0);
    EXPECT_FALSE (hasInk (image, band, fill));
}

TEST_F (LufsMeterPanelTest, ResetButtonSendsOneRequestAndTheReadingsFollowTheSource)
{
    source.integrated = -16.0f;
    source.maxPeak = -3.0f;
    poll();

    const OnDesktop shown (panel);
    auto& button = panel.getResetButton();
    EXPECT_EQ (button.getName(), "LufsReset");
    EXPECT_EQ (button.getTooltip(), "Reset integrated LUFS, max trackers and histogram");
    EXPECT_EQ (button.getBounds(), panel.getLayout().reset);

    click (button, button.getLocalBounds().getCentre().toFloat());
    // One click makes exactly one reset request of the source.
    EXPECT_EQ (source.resetRequests, 1);

    // The panel keeps what it showed until the meter has started afresh.
    EXPECT_EQ (panel.getReadout (1).value, "-16.0");
    source.integrated = -100.0f;
    source.maxPeak = -100.0f;
    poll();
    // The readouts change only once the source itself reports -100 and the panel has polled again.
    EXPECT_EQ (panel.getReadout (1).value, "--");
    EXPECT_EQ (panel.getReadout (7).value, "--");
}

TEST_F (LufsMeterPanelTest, BoxesStayInsideThePanelAndTrackersInsideTheirBlock)
{
    // The sizes run down to 12 x 12 and 0 x 0, where boxes must come out empty rather than overlap
    // or leave the panel.
    const juce::Point<int> sizes[] { { 180, 500 }, { 320, 900 }, { 180, 300 }, { 180, 240 }, { 100, 150 }, { 12, 12 }, { 0, 0 } };

    for (const auto size : sizes)
    {
        SCOPED_TRACE (size.toString());
        panel.setSize (size.x, size.y);
        const auto& layout = panel.getLayout();
        const auto inner = panel.getLocalBounds().reduced (6);

        for (const auto& box : layout.readouts)
        {
            // A readout must either be empty or lie inside the panel inset by 6 on every side.
            EXPECT_TRUE (box.isEmpty() || inner.contains (box)) << box.toString();
        }

        for (size_t i = 0; i < layout.trackers.size(); ++i)
        {
            const auto box = layout.trackers[i];
            EXPECT_TRUE (box.isEmpty() || layout.trackerBlock.contains (box)) << box.toString();

            if (i > 0 && ! box.isEmpty())
            {
                // A tracker box that is not empty must not overlap the one before it.
                EXPECT_FALSE (box.intersects (layout.trackers[i - 1]));
            }
        }

        for (size_t i = 1; i < layout.readouts.size(); ++i)
            EXPECT_FALSE (layout.readouts[i].intersects (layout.readouts[i - 1]));

        render (panel); // paints at every size
    }

    // Tall enough for everything: 50, 50, a gap of 12, then three of 40; trackers 40 high, 43 apart.
    panel.setSize (180, 500);
    const auto& layout = panel.getLayout();
    const int heights[] { 50, 50, 40, 40, 40 };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (layout.readouts[i].getHeight(), heights[i]);
    EXPECT_EQ (layout.readouts[2].getY(), layout.readouts[1].getBottom() + 12);
    // A spacing of 86 is two steps of 43: a box 40 high plus a gap of 3.
    EXPECT_EQ (layout.trackers[2].getY() - layout.trackers[0].getY(), 86);
    EXPECT_EQ (layout.trackers[2].getHeight(), 40);

    // Short: the tracker block has room for part of the first box only, and nothing is drawn
    // below it.
    panel.setSize (180, 300);
    const auto image = render (panel);
    // At 300 high, the first tracker takes the whole height of its block and the second gets none.
    EXPECT_EQ (layout.trackers[0].getHeight(), layout.trackerBlock.getHeight());
    EXPECT_TRUE (layout.trackers[1].isEmpty());
    const auto below = juce::Rectangle<int> (layout.trackerBlock.getX(), layout.trackerBlock.getBottom(),
                                             layout.trackerBlock.getWidth(), panel.getHeight() - layout.trackerBlock.getBottom());
    // Only the background may show below the tracker block.
    EXPECT_FALSE (hasInk (image, below, colour (ThemePalette::background)));
}
