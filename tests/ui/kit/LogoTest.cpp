/*
 * Checks the Logo component, whose clickable width and mark area scale with its height. A click
 * toggles a wobble animation that a 16 ms timer drives through timerCallback, while a listener on
 * the mark takes clicks on the mark instead. The tests call mouseDown and timerCallback directly
 * and paint with render, which the tests call before reading the mark area. The phase that each
 * tick advances stays inside 0 .. 200 pi. The logo is cached as an image only while it is still.
 */
#include "ui/kit/Logo.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    // The fixed opaque backdrop goes under each render, so translucent ink can be compared with
    // over (backdrop, colour, alpha).
    struct LogoTest : KitFixture
    {
        const juce::Colour backdrop { 0xff808080 };
    };
}

TEST_F (LogoTest, TakesClicksUpTo220UnitsOfItsHeight)
{
    Logo logo;

    // The clickable width scales as 220 units per 60 of height: 60 gives a last column of 220, 30
    // gives 110; the mark's x scales the same way, 102 at 60 and 51 at 30.
    for (const auto& [height, lastX] : { std::pair { 60, 220 }, std::pair { 30, 110 } })
    {
        logo.setSize (400, height);
        render (logo);
        EXPECT_FLOAT_EQ (logo.getMarkArea().getX(), 102.0f * static_cast<float> (height) / 60.0f);
        EXPECT_TRUE (logo.hitTest (0, 0));
        // The bottom row at lastX is still inside, which shows the limit is inclusive; lastX + 1
        // and x = -1 fall outside.
        EXPECT_TRUE (logo.hitTest (lastX, height - 1));
        EXPECT_FALSE (logo.hitTest (lastX + 1, height / 2));
        EXPECT_FALSE (logo.hitTest (-1, height / 2));
    }
}

TEST_F (LogoTest, ClicksToggleTheWobbleExceptOnTheMarkWhenItIsWatched)
{
    Logo logo;
    logo.setSize (300, 60);
    render (logo);
    const auto mark = logo.getMarkArea();
    ASSERT_FALSE (mark.isEmpty());
    EXPECT_FLOAT_EQ (mark.getX(), 102.0f);

    std::vector<bool> toggled;
    logo.onAnimationToggled = [&] (bool on) { toggled.push_back (on); };
    // Reports whether the component holds a cached image: the checks below expect none while the
    // logo moves and one once it stops.
    const auto buffered = [&logo] { return logo.getCachedComponentImage() != nullptr; };
    EXPECT_FALSE (buffered()) << "starts unbuffered";

    // Nobody watches the mark: a click on it toggles like any other.
    logo.timerCallback();
    // The tick before this click has already moved the phase, so the check of phase 0 below shows
    // that each start resets it.
    logo.mouseDown (mouseAt (logo, mark.getCentre()));
    EXPECT_TRUE (logo.isAnimating());
    EXPECT_FLOAT_EQ (logo.getPhase(), 0.0f) << "each start begins at phase 0";
    EXPECT_FALSE (buffered()) << "a moving logo is not cached";

    int markClicks = 0;
    // With a listener on the mark, a click there calls it and leaves the animation running; a
    // click at (20, 30), off the mark, still toggles and so stops it.
    logo.onMarkClick = [&] { ++markClicks; };
    logo.mouseDown (mouseAt (logo, mark.getCentre()));
    EXPECT_EQ (markClicks, 1);
    EXPECT_TRUE (logo.isAnimating());

    logo.mouseDown (mouseAt (logo, { 20.0f, 30.0f }));
    EXPECT_FALSE (logo.isAnimating());
    EXPECT_TRUE (buffered()) << "a still logo is cached";
    // The mark click that went to onMarkClick recorded no toggle, so only the start and the stop
    // appear.
    EXPECT_EQ (toggled, (std::vector<bool> { true, false }));
}

TEST_F (LogoTest, AClickStartsTheSixteenMillisecondTimerAndTheNextStopsIt)
{
    Logo logo;
    logo.setSize (300, 60);
    render (logo);
    EXPECT_FALSE (logo.isTimerRunning()) << "a still logo has no timer";

    logo.mouseDown (mouseAt (logo, { 20.0f, 30.0f }));
    EXPECT_TRUE (logo.isTimerRunning());
    EXPECT_EQ (logo.getTimerInterval(), 16);

    logo.mouseDown (mouseAt (logo, { 20.0f, 30.0f }));
    EXPECT_FALSE (logo.isTimerRunning());
}

// At roughly 0.15 per tick, 5000 ticks would reach about 750 without a wrap; the upper bound
// 628.31854 is 200 pi.
TEST_F (LogoTest, PhaseStaysWithin200Pi)
{
    Logo logo;
    logo.setSize (300, 60);

    for (int tick = 0; tick < 5000; ++tick)
    {
        logo.timerCallback();
        ASSERT_GE (logo.getPhase(), 0.0f);
        ASSERT_LE (logo.getPhase(), 628.31854f);
    }

    // 750 - 628 leaves about 122, so a phase below that after 5000 ticks shows it was wrapped back
    // at least once.
    EXPECT_LT (logo.getPhase(), 5000 * 0.15f - 628.0f) << "the phase wrapped";
}

TEST_F (LogoTest, PaintsBarsSeparatorAndAccentLetter)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        Logo logo;
        logo.setSize (300, 60);

        const auto text = juce::Colour (ThemePalette::text);
        const auto green = juce::Colour (ThemePalette::accentGreen);
        // Still, the bars and the lettering are in the text colour, the separator at x 85 is text
        // at alpha 0x26 over the backdrop, and the mark's ink is within 6 per channel of the
        // accent green.
        auto image = render (logo, 1.0f, backdrop);

        EXPECT_TRUE (pixelIs (image, 19, 30, text)) << "second bar, theme " << theme;
        EXPECT_TRUE (pixelIs (image, 12, 30, backdrop)) << "gap between bars";
        EXPECT_TRUE (pixelIs (image, 85, 30, over (backdrop, ThemePalette::text, 0x26)));
        EXPECT_LE (channelDistance (inkIn (image, logo.getMarkArea().toNearestInt(), backdrop), green), 6);
        EXPECT_LE (channelDistance (inkIn (image, { 140, 10, 100, 40 }, backdrop), text), 6);

        // Moving, the bars turn green and bar i drops by sin (1.2 i + phase) x 6: at phase 0
        // the second bar (y 7 .. 55 when still) spans y 12.6 .. 60.6.
        logo.mouseDown (mouseAt (logo, { 20.0f, 30.0f }));
        image = render (logo, 1.0f, backdrop);
        EXPECT_TRUE (pixelIs (image, 19, 35, green));
        // y 10 is above the dropped bar's top of 12.6 and y 58 below its bottom of 60.6, so these
        // two pixels show the drop of 5.6.
        EXPECT_TRUE (pixelIs (image, 19, 10, backdrop));
        EXPECT_TRUE (pixelIs (image, 19, 58, green));
        EXPECT_TRUE (pixelIs (image, 4, 16, green)) << "the first bar does not move at phase 0";
        // Stops the animation and its timer before the next theme's logo is made.
        logo.mouseDown (mouseAt (logo, { 20.0f, 30.0f }));
    }
}
