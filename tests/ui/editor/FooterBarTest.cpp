/*
 * Tests the footer bar on its own, driving it with a real processor and the fake spectrum
 * controls. They check which pills each view mode and channel mode shows, and how the row is
 * packed from the left with the LUFS and stereo pills pinned to the right edge. They also check
 * how channel modes relabel the pills and reach the spectrum, the processor and the callback. The
 * remaining tests cover how the MID and SIDE pills split a click between output mute and curve
 * visibility, and how a parameter changed on another thread reaches the pills only through
 * `syncPendingOutputEnables`. They end with hold, save and target-curve loading, sidechain gating,
 * view choice and hover hints.
 */
#include "ui/editor/FooterBar.h"

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "processor/StateIds.h"
#include "ui/kit/HintManager.h"

#include "FakeSpectrumControls.h"
#include "ui/kit/KitTestSupport.h"

#include <thread>

using namespace KitTest;

namespace
{
    // Members are built in declaration order, so the processor and the fake spectrum already exist
    // when the footer is built with references to them.
    struct FooterBarTest : KitFixture
    {
        QuarvaneAudioProcessor processor;
        FakeSpectrumControls spectrum;
        FooterBar footer { processor, processor.parameters, &spectrum };

        FooterBarTest()
        {
            // The footer is given a fixed size up front so every test sees a laid-out row.
            footer.setSize (1076, 52);
        }

        bool outputEnabled (const juce::String& id)
        {
            // Enable parameters are normalised to 0 or 1, so 0.5 splits on from off.
            return processor.parameters.getParameter (id)->getValue() >= 0.5f;
        }

        /** The children that take part in the row, left to right. */
        std::vector<juce::Component*> visibleChildren()
        {
            std::vector<juce::Component*> shown;

            for (auto* child : footer.getChildren())
                if (child->isVisible())
                    shown.push_back (child);

            // Children are sorted by x so that neighbours in the vector are neighbours on screen.
            std::sort (shown.begin(), shown.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
            return shown;
        }
    };
}

TEST_F (FooterBarTest, ShowsExactlyTheControlsOfTheViewAndChannelMode)
{
    struct Case
    {
        int view;
        bool mono;
        std::vector<const juce::Component*> shown;
    };

    // The groups below list which pills each view and channel mode may show. `always` appears in
    // every case, and `join` appends the others to it.
    auto& f = footer;
    const std::vector<const juce::Component*> always { &f.viewPill, &f.viewDivider, &f.freezePill, &f.lufsPill, &f.stereoPill };
    const std::vector<const juce::Component*> channel { &f.channelPill, &f.primaryPill, &f.outputDivider, &f.referencePill, &f.ghostPill, &f.overlayDivider };
    const std::vector<const juce::Component*> spectrumOnly { &f.holdDivider, &f.holdPill, &f.savePill, &f.targetDivider, &f.loadPill, &f.targetPill };
    const std::vector<const juce::Component*> scopeOnly { &f.scopeDivider, &f.verticalScalePill, &f.timeDivisionPill, &f.spectralPill };
    const std::vector<const juce::Component*> waterfallOnly { &f.waterfallDivider, &f.waterfallFftPill, &f.scrollSpeedPill, &f.sharpPill, &f.colourSchemePill };

    const auto join = [&] (std::initializer_list<const std::vector<const juce::Component*>*> parts)
    {
        std::vector<const juce::Component*> all (always);

        for (const auto* part : parts)
            all.insert (all.end(), part->begin(), part->end());

        return all;
    };

    // SIDE goes in a group of its own because mono mode (channel mode 3) hides it while the rest
    // of the channel group stays.
    const std::vector<const juce::Component*> side { &f.secondaryPill };
    const Case cases[] {
        { 0, false, join ({ &channel, &side, &spectrumOnly }) },
        { 0, true,  join ({ &channel, &spectrumOnly }) },
        { 1, false, join ({ &channel, &side, &scopeOnly }) },
        { 1, true,  join ({ &channel, &scopeOnly }) },
        { 2, false, join ({ &waterfallOnly }) },
        { 2, true,  join ({ &waterfallOnly }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "view " << c.view << (c.mono ? " mono" : ""));
        // The channel mode is applied before the view so that each case starts from the same
        // channel state.
        footer.applyChannelMode (c.mono ? 3 : 0);
        footer.setViewMode (c.view);

        // Every child is checked, not just the listed ones, so any extra pill left visible fails
        // the test.
        for (auto* child : footer.getChildren())
        {
            const auto expected = std::find (c.shown.begin(), c.shown.end(), child) != c.shown.end();
            EXPECT_EQ (child->isVisible(), expected) << child->getName() << " at x " << child->getX();
        }
    }
}

TEST_F (FooterBarTest, RowPacksThePillsFromTheLeftAndPutsTheSidePanelPillsAtTheRightEdge)
{
    for (const auto view : { 0, 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << "view " << view);
        footer.setViewMode (view);
        const auto shown = visibleChildren();
        // At least three visible pills are needed: one packed from the left, plus LUFS and stereo.
        ASSERT_GE (shown.size(), 3u);

        EXPECT_EQ (shown.front()->getX(), 0);
        EXPECT_EQ (footer.stereoPill.getRight(), footer.getWidth());
        EXPECT_EQ (footer.lufsPill.getRight() + FooterBar::gap, footer.stereoPill.getX());

        // The loop skips the last two pills, LUFS and stereo, because they sit against the right
        // edge rather than one gap after their neighbour.
        for (size_t i = 1; i + 2 < shown.size(); ++i)
            EXPECT_EQ (shown[i - 1]->getRight() + FooterBar::gap, shown[i]->getX()) << i;

        for (auto* child : shown)
        {
            EXPECT_EQ (child->getHeight(), FooterBar::rowHeight);
            // Each pill is centred vertically: with the 52-pixel footer, y is (52 - rowHeight) /
            // 2.
            EXPECT_EQ (child->getY(), (footer.getHeight() - FooterBar::rowHeight) / 2);
        }
    }

    // Each pill is as wide as its text and icon need: a longer item widens the pill.
    footer.setViewMode (1);
    const auto narrow = footer.timeDivisionPill.getWidth();
    // `resized` is called after the selection changes because pill widths are worked out during
    // layout.
    footer.timeDivisionPill.setSelectedIndex (4); // "1bar" against "1/4"
    footer.resized();
    EXPECT_GT (footer.timeDivisionPill.getWidth(), narrow);
    // `rowWidthOf` must give the same width that layout gave the pill.
    EXPECT_EQ (FooterBar::rowWidthOf (footer.timeDivisionPill), footer.timeDivisionPill.getWidth());
}

TEST_F (FooterBarTest, MonoSumHidesSideButKeepsItsSlotAndItsState)
{
    // The slot is recorded while SIDE is shown, so the test can show that mono keeps SIDE's bounds
    // even after hiding it.
    const auto slot = footer.secondaryPill.getBounds();
    footer.secondaryPill.setToggleState (true, juce::dontSendNotification);

    footer.applyChannelMode (3);
    EXPECT_FALSE (footer.secondaryPill.isVisible());
    EXPECT_EQ (footer.secondaryPill.getBounds().getX(), slot.getX());
    // The divider still follows SIDE's hidden slot, so the pills after it do not shift when mono
    // is switched on or off.
    EXPECT_EQ (footer.outputDivider.getX(), footer.secondaryPill.getRight() + FooterBar::gap);
    EXPECT_FALSE (spectrum.secondaryVisible);
    EXPECT_EQ (footer.primaryPill.getButtonText(), "L+R  ");
    EXPECT_EQ (footer.secondaryPill.getButtonText(), "SIDE ") << "mono relabels only MID";

    // Leaving mono shows SIDE again. The spectrum curve returns because the pill kept its toggle
    // state while hidden.
    footer.applyChannelMode (1);
    EXPECT_TRUE (footer.secondaryPill.isVisible());
    EXPECT_TRUE (spectrum.secondaryVisible) << "the pill was on";
    EXPECT_TRUE (footer.secondaryPill.getToggleState());
}

TEST_F (FooterBarTest, ChannelModeRelabelsAndReachesTheViewsAndTheProcessor)
{
    struct Case
    {
        int mode;
        const char* primary;
        const char* secondary;
        int stored;
    };

    int reported = -1;
    footer.onChannelModeChanged = [&reported] (int mode) { reported = mode; };

    // Mode 7 is out of range: the pills read MID/SIDE and the processor stores 0, yet the spectrum
    // and the callback receive 7 unchanged.
    for (const auto& c : { Case { 1, "LEFT ", "RIGHT", 1 }, Case { 2, "TRANS", "TONAL", 2 }, Case { 0, "MID  ", "SIDE ", 0 }, Case { 7, "MID  ", "SIDE ", 0 } })
    {
        SCOPED_TRACE (c.mode);
        footer.applyChannelMode (c.mode);
        EXPECT_EQ (footer.primaryPill.getButtonText(), c.primary);
        EXPECT_EQ (footer.secondaryPill.getButtonText(), c.secondary);
        EXPECT_EQ (spectrum.channelMode, c.mode);
        EXPECT_EQ (static_cast<int> (processor.getDisplayState().getProperty (StateIds::channelMode)), c.stored);
        EXPECT_EQ (reported, c.mode);
    }
}

TEST_F (FooterBarTest, MidZoneMutesTheOutputAndTheLabelShowsOrHidesTheCurve)
{
    // The footer must be on the desktop for the simulated clicks to reach it.
    const OnDesktop shown (footer);
    auto& mid = footer.primaryPill;
    ASSERT_TRUE (outputEnabled (ParameterIds::outputPrimaryEnable));
    ASSERT_TRUE (mid.zoneOn);

    // A click just inside the left zone toggles only the output-enable parameter. The curve's
    // toggle and the spectrum stay as they were.
    click (mid, { mid.getZoneWidth() - 1.0f, 14.0f });
    EXPECT_FALSE (outputEnabled (ParameterIds::outputPrimaryEnable));
    EXPECT_TRUE (outputEnabled (ParameterIds::outputSecondaryEnable));
    EXPECT_FALSE (mid.zoneOn) << "the speaker icon follows the parameter";
    EXPECT_TRUE (mid.getToggleState()) << "the curve stays";
    EXPECT_TRUE (spectrum.primaryVisible);

    // A click just past the zone toggles only the curve, hiding it in the spectrum and in the
    // processor's visibility state.
    click (mid, { mid.getZoneWidth() + 1.0f, 14.0f });
    EXPECT_FALSE (mid.getToggleState());
    EXPECT_FALSE (spectrum.primaryVisible);
    EXPECT_FALSE (processor.isPrimaryVisible());
    EXPECT_FALSE (outputEnabled (ParameterIds::outputPrimaryEnable)) << "the output stays as it was";

    // Shift-click at x 40 lands past SIDE's zone, yet it still mutes SIDE's output and leaves
    // SIDE's curve toggle on.
    click (footer.secondaryPill, { 40.0f, 14.0f }, juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE (outputEnabled (ParameterIds::outputSecondaryEnable));
    EXPECT_TRUE (footer.secondaryPill.getToggleState());
}

TEST_F (FooterBarTest, ConcurrencyOutputEnableChangedOnAnotherThreadReachesTheIconOnTheMessageThread)
{
    ASSERT_TRUE (footer.secondaryPill.zoneOn);

    // The parameter is changed off the message thread, as host automation would do.
    std::thread automation ([this]
    {
        processor.parameters.getParameter (ParameterIds::outputSecondaryEnable)->setValueNotifyingHost (0.0f);
    });
    automation.join();

    // The icon does not change until the message thread asks for pending changes.
    EXPECT_TRUE (footer.secondaryPill.zoneOn) << "the listener itself touches no component";
    footer.syncPendingOutputEnables();
    EXPECT_FALSE (footer.secondaryPill.zoneOn);
    // Only SIDE's icon changes. MID's parameter was not touched, so its icon stays on.
    EXPECT_TRUE (footer.primaryPill.zoneOn);
}

TEST_F (FooterBarTest, HoldEnablesSaveAndTargetFollowsWhetherACurveIsLoaded)
{
    const OnDesktop shown (footer);
    // SAVE stays disabled until HOLD is on.
    EXPECT_FALSE (footer.savePill.isEnabled());

    click (footer.holdPill, { 10.0f, 14.0f });
    EXPECT_TRUE (spectrum.peakHold);
    EXPECT_TRUE (footer.savePill.isEnabled());
    click (footer.savePill, { 10.0f, 14.0f });
    EXPECT_EQ (spectrum.saves, 1);
    EXPECT_FALSE (footer.savePill.getToggleState()) << "SAVE is a push button";

    // A failed load leaves TARGET disabled, because no curve is loaded.
    spectrum.loadSucceeds = false;
    click (footer.loadPill, { 10.0f, 14.0f });
    EXPECT_FALSE (footer.targetPill.isEnabled());

    spectrum.loadSucceeds = true;
    click (footer.loadPill, { 10.0f, 14.0f });
    // A successful load enables TARGET, switches it on and shows the curve in the spectrum.
    EXPECT_TRUE (footer.targetPill.isEnabled());
    EXPECT_TRUE (footer.targetPill.getToggleState());
    EXPECT_TRUE (spectrum.targetVisible);

    // TARGET follows whether a curve is loaded after every attempt: a cancelled dialog keeps the
    // curve (and the pill as it was), a file that fails clears it.
    click (footer.targetPill, { 10.0f, 14.0f });
    // TARGET is switched off before the cancelled load, so the test can show that a cancelled load
    // leaves the pill off.
    spectrum.loadCancelled = true;
    click (footer.loadPill, { 10.0f, 14.0f });
    EXPECT_TRUE (footer.targetPill.isEnabled());
    EXPECT_FALSE (footer.targetPill.getToggleState());

    spectrum.loadCancelled = false;
    spectrum.loadSucceeds = false;
    click (footer.loadPill, { 10.0f, 14.0f });
    EXPECT_FALSE (footer.targetPill.isEnabled());
    EXPECT_FALSE (footer.targetPill.getToggleState());

    spectrum.loadSucceeds = true;
    click (footer.loadPill, { 10.0f, 14.0f });
    EXPECT_TRUE (footer.targetPill.isEnabled() && footer.targetPill.getToggleState());

    // Turning HOLD off disables SAVE again.
    click (footer.holdPill, { 10.0f, 14.0f });
    EXPECT_FALSE (footer.savePill.isEnabled());
}

TEST_F (FooterBarTest, SidechainAvailabilityGatesReferenceAndGhost)
{
    // Without a sidechain, REFERENCE and GHOST are disabled and the ghost curve is hidden in the
    // spectrum.
    footer.setSidechainAvailable (false);
    EXPECT_FALSE (footer.referencePill.isEnabled());
    EXPECT_FALSE (footer.ghostPill.isEnabled());
    EXPECT_FALSE (spectrum.ghostVisible);

    footer.setSidechainAvailable (true);
    EXPECT_TRUE (footer.referencePill.isEnabled());
    // The ghost returns because the GHOST pill kept its on state while disabled.
    EXPECT_TRUE (spectrum.ghostVisible) << "the GHOST pill is on";
}

TEST_F (FooterBarTest, ViewPillChoosesOnlyViewsThatExist)
{
    std::vector<ViewMode> reported;
    footer.onViewModeChanged = [&reported] (ViewMode mode) { reported.push_back (mode); };

    // In a bare footer index 1 is refused: the footer stays on view 0, the pill goes back to index
    // 0, and the listener hears nothing.
    footer.viewPill.setSelectedIndex (1);
    footer.viewPill.onChange (1);
    EXPECT_EQ (footer.getViewMode(), 0);
    EXPECT_EQ (footer.viewPill.getSelectedIndex(), 0);
    EXPECT_TRUE (reported.empty());

    // The waterfall must be marked available before index 2 can be chosen.
    footer.setViewAvailable (ViewMode::Waterfall, true);
    footer.viewPill.onChange (2);
    EXPECT_EQ (footer.getViewMode(), 2);
    EXPECT_FALSE (footer.channelPill.isVisible());

    // The view on screen again: nothing changes in the footer, the listener still hears it.
    footer.viewPill.onChange (2);
    // Each choice is reported, including a repeat of the view already shown.
    EXPECT_EQ (reported, (std::vector<ViewMode> { ViewMode::Waterfall, ViewMode::Waterfall }));
}

TEST_F (FooterBarTest, HoverHintsNameEachPillAndSplitMidAtItsClickZone)
{
    HintManager hints;
    HintManager::HintContent shown;
    hints.setOnHintChanged ([&shown] (const HintManager::HintContent& hint) { shown = hint; });
    // Hover events go to the footer itself, which pushes the hint for the pill under the mouse to
    // the attached manager.
    footer.attachHintManager (&hints);

    const auto enter = [this] (juce::Component& pill, float x) { footer.mouseEnter (mouseAt (pill, { x, 14.0f })); };
    const auto exit = [this] (juce::Component& pill) { footer.mouseExit (mouseAt (pill, { 0.0f, 0.0f })); };

    enter (footer.viewPill, 5.0f);
    EXPECT_EQ (shown.keys, "CLICK | KEY V");
    EXPECT_EQ (shown.text, "Spectrum  |  Oscilloscope  |  Waterfall");
    exit (footer.viewPill);
    // Leaving a pill clears the hint. Nothing replaces it, because this manager has no default
    // hint.
    EXPECT_TRUE (shown.keys.isEmpty()) << "no default set here";

    enter (footer.savePill, 5.0f);
    EXPECT_EQ (shown.keys, "HOLD");
    exit (footer.savePill);

    auto& mid = footer.primaryPill;
    const auto zone = mid.getZoneWidth();
    ASSERT_GT (zone, 0.0f);
    // The zone must be non-empty and lie well inside the pill, so points one pixel either side of
    // its edge hit different halves.
    ASSERT_LT (zone, 0.4f * static_cast<float> (mid.getWidth())) << "the zone ends before 40 % of the pill";

    enter (mid, zone - 1.0f);
    EXPECT_EQ (shown.keys, "CLICK | KEY Shift+1");
    EXPECT_EQ (shown.text, "Mute / unmute audio");
    // Moving across the zone edge without leaving the pill must switch the hint.
    footer.mouseMove (mouseAt (mid, { zone + 1.0f, 14.0f }));
    EXPECT_EQ (shown.keys, "CLICK | KEY 1");
    EXPECT_EQ (shown.text, "Show / hide display");
    exit (mid);

    enter (footer.secondaryPill, 40.0f);
    EXPECT_EQ (shown.keys, "CLICK | KEY 2");
}
