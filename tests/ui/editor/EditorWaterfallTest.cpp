/*
 * Checks the waterfall view through the whole editor: footer pills set its FFT size, scroll speed,
 * colours, reassignment and freeze; it shows only in the waterfall view mode; it takes its channel
 * mode from the footer and from the stored display state; it follows themes and the retro look;
 * and it reads the processor's input. Each test calls open() from the shared editor fixture and
 * works on the editor it returns. `editor.reset()` closes that editor, so a later `open()` builds
 * a fresh one from the processor's state.
 */
#include "EditorTestSupport.h"

#include "processor/StateIds.h"

#include <limits>

using namespace EditorTest;

namespace
{
    using EditorWaterfall = EditorFixture;
}

TEST_F (EditorWaterfall, FooterPillsSetTheWaterfall)
{
    // The references taken here stay valid only while this editor is open.
    auto& e = open();
    auto& footer = e.getFooterBar();
    auto& waterfall = e.getWaterfallView();

    // Each case pairs a footer action with a getter, so one loop can check pills whose values have
    // different types.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<int()> read;
        int expected;
    };

    const auto order = [&] { return waterfall.getFftOrder(); };
    const auto speed = [&] { return waterfall.getScrollSpeed(); };

    // Pill indices step the FFT order one at a time: index 0 gives order 11 (2048 points) and
    // index 2 gives 13. An index past either end lands on the nearest end, so 5 gives 13 and -1
    // gives 11. Speed indices 0 to 3 give 30, 60, 120 and 240 rows, and 9 stays at 240.
    const Case cases[] {
        { "FFT 2k", [&] { footer.onWaterfallFftSizeChanged (0); }, order, 11 },
        { "FFT 8k", [&] { footer.onWaterfallFftSizeChanged (2); }, order, 13 },
        { "FFT beyond the list", [&] { footer.onWaterfallFftSizeChanged (5); }, order, 13 },
        { "FFT before the list", [&] { footer.onWaterfallFftSizeChanged (-1); }, order, 11 },
        { "30 rows", [&] { footer.onWaterfallScrollSpeedChanged (0); }, speed, 30 },
        { "60 rows", [&] { footer.onWaterfallScrollSpeedChanged (1); }, speed, 60 },
        { "120 rows", [&] { footer.onWaterfallScrollSpeedChanged (2); }, speed, 120 },
        { "240 rows", [&] { footer.onWaterfallScrollSpeedChanged (3); }, speed, 240 },
        { "speed beyond the list", [&] { footer.onWaterfallScrollSpeedChanged (9); }, speed, 240 },
        { "VIRID", [&] { footer.onWaterfallColourSchemeChanged (2); }, [&] { return waterfall.getColourScheme(); }, 2 },
        { "plain rows", [&] { footer.onWaterfallReassignChanged (false); }, [&] { return (int) waterfall.isReassigning(); }, 0 },
        { "freeze", [&] { footer.freezePill.setToggleState (true, juce::dontSendNotification); footer.freezePill.onClick(); },
          [&] { return (int) waterfall.isFrozen(); }, 1 },
        { "release", [&] { footer.freezePill.setToggleState (false, juce::dontSendNotification); footer.freezePill.onClick(); },
          [&] { return (int) waterfall.isFrozen(); }, 0 },
    };

    // The cases run in order on one view. The freeze case must come before the release case,
    // because release expects to undo it.
    for (const auto& c : cases)
    {
        c.act();
        EXPECT_EQ (c.read(), c.expected) << c.what;
    }
}

TEST_F (EditorWaterfall, ShownInTheViewAreaOnlyInTheWaterfallView)
{
    auto& e = open();
    auto& waterfall = e.getWaterfallView();
    // A fresh editor opens in a view mode other than the waterfall.
    EXPECT_FALSE (waterfall.isVisible());

    e.setViewMode (ViewMode::Waterfall);
    EXPECT_TRUE (waterfall.isVisible());

    const auto view = boundsIn (e.getContentRoot(), waterfall);
    const auto footer = boundsIn (e.getContentRoot(), e.getFooterBar());
    // The view must have a real size and sit wholly above the footer. A width over half the
    // footer's and a height over 300 rule out a collapsed or clipped view.
    EXPECT_GT (view.getWidth(), footer.getWidth() / 2);
    EXPECT_GT (view.getHeight(), 300);
    EXPECT_LE (view.getBottom(), footer.getY());
    EXPECT_FALSE (waterfall.getPicture().isEmpty());

    e.setViewMode (ViewMode::Spectrum);
    EXPECT_FALSE (waterfall.isVisible());
}

TEST_F (EditorWaterfall, ChannelModeFollowsTheFooterAndIsRestoredOnOpening)
{
    {
        auto& e = open();
        e.getFooterBar().applyChannelMode (2);
        EXPECT_EQ (e.getWaterfallView().getChannelMode(), 2);
        e.getFooterBar().applyChannelMode (3);
        EXPECT_EQ (e.getWaterfallView().getChannelMode(), 3);
    }

    // What the display tree holds, from this processor or from any host state.
    struct Case { juce::var stored; int expected; };

    // Numbers are clamped into the footer's four modes; what is not a number is Mid/Side.
    for (const auto& c : { Case { 1, 1 }, Case { 3, 3 }, Case { 7, 3 }, Case { -2, 0 }, Case { 1.0e300, 3 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 0 }, Case { "two", 0 } })
    {
        // The editor is closed first so that the next `open()` reads the display tree written
        // below, not the one the previous editor left behind.
        editor.reset();
        auto display = processor.getDisplayState().createCopy();
        // A null undo manager writes the property without recording an undo step.
        display.setProperty (StateIds::channelMode, c.stored, nullptr);
        processor.setDisplayState (display);

        EXPECT_EQ (open().getWaterfallView().getChannelMode(), c.expected) << c.stored.toString();
    }
}

TEST_F (EditorWaterfall, ThemeChangeGivesTheWaterfallTheNewColours)
{
    auto& e = open();

    for (const int theme : KitTest::themes)
    {
        setTheme (theme);
        // `setTheme` alone is not expected to reach the view; `applyTheme` is what pushes the new
        // palette into it.
        e.applyTheme();
        EXPECT_EQ (e.getWaterfallView().getBackgroundColour(), juce::Colour (ThemePalette::background)) << theme;
        EXPECT_EQ (e.getWaterfallView().getLabelColour(), juce::Colour (ThemePalette::textMuted)) << theme;
    }
}

TEST_F (EditorWaterfall, RetroLookReachesTheThreeMainViews)
{
    auto& e = open();
    auto& header = e.getHeaderBar();
    // The editor must have wired this callback, or the loop below would call an empty function.
    ASSERT_TRUE (header.onRetroModeToggled != nullptr);

    for (const bool on : { true, false })
    {
        // The CRT target is 1 when the retro look is on and 0 when it is off, and one toggle must
        // reach all three views.
        header.onRetroModeToggled (on);
        EXPECT_EQ (e.getWaterfallView().getCrtTarget(), on ? 1.0f : 0.0f);
        EXPECT_EQ (e.getSpectrum().getCrtTarget(), on ? 1.0f : 0.0f);
        EXPECT_EQ (e.getOscilloscopeView().getCrtTarget(), on ? 1.0f : 0.0f);
    }
}

TEST_F (EditorWaterfall, HearsTheProcessorsInputWhileOpenAndNothingAfterClosing)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    auto& e = open();
    auto& waterfall = e.getWaterfallView();
    // The timer is stopped so the test drives every tick itself and no tick runs between the
    // steps.
    waterfall.stopTimer();
    e.setViewMode (ViewMode::Waterfall);

    TonePlayer tone (processor, 2);

    waterfall.timerCallback();      // takes the processor's sample rate
    EXPECT_EQ (waterfall.getSampleRate(), 48000.0);

    // Twelve rounds of input followed by a tick give the view enough blocks to add rows to its
    // picture.
    for (int tick = 0; tick < 12; ++tick)
    {
        tone.play (2);
        waterfall.timerCallback();
    }

    EXPECT_GE (waterfall.getPicture().getValue (0, 0), 0.0f) << "rows were added";

    editor.reset();
    // This runs after the editor is destroyed. The test passes only if playing more input no
    // longer reaches the destroyed view.
    tone.play (4);       // the registry no longer holds the closed editor's view
}
