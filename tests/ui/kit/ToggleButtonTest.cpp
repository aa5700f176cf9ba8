/*
 * Renders ToggleButton against a grey backdrop and samples pixels to check text and icon colours
 * in the on, off, hovered, pressed and disabled states. It also covers the framed style, the
 * leading icon with its click zone, separator and optional off icon, and how clicks are routed
 * with and without split mode. Tests that check colours call useTheme before they build a button,
 * because every expected colour is read from ThemePalette. render takes a scale, so pixel
 * coordinates are logical coordinates times that scale.
 */
#include "ui/kit/ToggleButton.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    // Only the left half of the view box: tells the off icon from the on icon.
    const juce::String leftHalfIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="none"/><rect x="0" y="0" width="5" height="10" fill="#000000"/></svg>)";

    struct ToggleButtonTest : KitFixture
    {
        // render paints this colour under the button, so a pixel that still equals it means
        // nothing was drawn there.
        const juce::Colour backdrop { 0xff808080 };
    };
}

TEST_F (ToggleButtonTest, TextColoursFollowStateHoverAndEnabled)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        ToggleButton toggle ("PEAK", ThemePalette::accentYellow, 14.0f);
        toggle.setSize (80, 24);
        // Given in logical pixels; it is doubled below because the image is rendered at scale 2.
        const juce::Rectangle<int> textArea (20, 4, 40, 16);
        // The hover blend at logical row 1, where the probe below sits.
        const auto top = juce::Colour (ThemePalette::buttonFill).brighter (0.1f);
        // The hover fill is expected to run from top down to top with each channel halved. Row 1
        // of a 24-pixel-high pill is 1/23 of the way down, which is physical row 2 at scale 2.
        const auto bottom = juce::Colour ((juce::uint8) (top.getRed() / 2), (juce::uint8) (top.getGreen() / 2), (juce::uint8) (top.getBlue() / 2));
        const auto lit = top.interpolatedWith (bottom, 1.0f / 23.0f);

        struct Case
        {
            const char* name;
            bool on, enabled;
            juce::Button::ButtonState state;
            juce::Colour ground, text;
        };

        const Case cases[] {
            { "off",         false, true,  juce::Button::buttonNormal, backdrop, juce::Colour (ThemePalette::textMuted) },
            { "on",          true,  true,  juce::Button::buttonNormal, backdrop, juce::Colour (ThemePalette::textSecondary) },
            { "off hovered", false, true,  juce::Button::buttonOver,   lit,      juce::Colour (ThemePalette::neutralGrey) },
            { "on pressed",  true,  true,  juce::Button::buttonDown,   lit,      juce::Colour (ThemePalette::textSecondary) },
            { "disabled",    true,  false, juce::Button::buttonNormal, backdrop, over (backdrop, ThemePalette::textMuted, 0x4c) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " theme " + juce::String (theme));
            toggle.setToggleState (c.on, juce::dontSendNotification);
            toggle.setEnabled (c.enabled);
            toggle.setState (c.state);
            // At scale 2, physical pixel (8, 2) is logical (4, 1), the pill's second row near its
            // left end.
            const auto image = render (toggle, 2.0f, backdrop);

            // The top row of a hovered pill is the blend's top colour; otherwise nothing is filled.
            EXPECT_TRUE (pixelIs (image, 8, 2, c.ground, 3));
            // The ground is sampled at physical (8, 24), which is logical (4, 12), left of the
            // text. It is given to inkIn with the text area in physical pixels. A distance of up
            // to 6 leaves room for antialiased edges.
            EXPECT_LE (channelDistance (inkIn (image, textArea * 2, image.getPixelAt (8, 24)), c.text), 6);
        }
    }
}

TEST_F (ToggleButtonTest, FramedDrawsSurfaceAndOutline)
{
    useTheme (1);
    ToggleButton toggle ("GRID", ThemePalette::accentGreen, 14.0f);
    toggle.framed = true;
    toggle.setSize (80, 24);

    const auto image = render (toggle, 1.0f, backdrop);
    // (6, 12) lies inside the pill and left of the text, so it shows the surface fill. Rows 0 and
    // 23 at x 40 are the top and bottom edges of the 24-pixel-high button, where the outline runs.
    EXPECT_TRUE (pixelIs (image, 6, 12, juce::Colour (ThemePalette::surface)));
    EXPECT_TRUE (pixelIs (image, 40, 0, juce::Colour (ThemePalette::outline)));
    EXPECT_TRUE (pixelIs (image, 40, 23, juce::Colour (ThemePalette::outline)));
}

TEST_F (ToggleButtonTest, MainIconAloneInAccentWhenOn)
{
    useTheme (0);
    ToggleButton withText ("FREEZE", ThemePalette::accentPink, 14.0f);
    // A twin with no text gives a reference image: any pixel that differs from it could only come
    // from the text.
    ToggleButton withoutText ({}, ThemePalette::accentPink, 14.0f);

    for (auto* t : { &withText, &withoutText })
    {
        t->setIcon (squareIcon);
        t->setSize (60, 26);
    }

    // The icon box: the pill (0.5, 0.5, 59, 25) inset by 0.28 x 25 = 7 on each side, the
    // square centred in it: x 24.5 .. 35.5, y 7.5 .. 18.5.
    const struct { bool on, enabled; juce::Button::ButtonState state; juce::Colour colour; } cases[] {
        { true,  true,  juce::Button::buttonNormal, juce::Colour (ThemePalette::accentPink) },
        { false, true,  juce::Button::buttonNormal, juce::Colour (ThemePalette::textMuted) },
        { false, true,  juce::Button::buttonOver,   juce::Colour (ThemePalette::neutralGrey) },
        { true,  true,  juce::Button::buttonOver,   juce::Colour (ThemePalette::accentPink) },
        { true,  false, juce::Button::buttonNormal, over (backdrop, ThemePalette::textMuted, 0x4c) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("on ") + (c.on ? "1" : "0") + " enabled " + (c.enabled ? "1" : "0")
                      + " state " + juce::String (c.state));

        for (auto* t : { &withText, &withoutText })
        {
            t->setToggleState (c.on, juce::dontSendNotification);
            t->setEnabled (c.enabled);
            t->setState (c.state);
        }

        const auto image = render (withText, 1.0f, backdrop);
        // The centre (30, 13) and the points (25, 8) and (34, 17) near opposite corners all fall
        // inside the square's 24.5 to 35.5 by 7.5 to 18.5.
        EXPECT_TRUE (pixelIs (image, 30, 13, c.colour));
        EXPECT_TRUE (pixelIs (image, 25, 8, c.colour));
        EXPECT_TRUE (pixelIs (image, 34, 17, c.colour));

        // Only in the normal state is the pill left unfilled, so only then do pixels outside the
        // icon equal the backdrop.
        if (c.state == juce::Button::buttonNormal)
        {
            // Each point lies one pixel beyond the square on one of its four sides.
            for (const auto& [x, y] : { std::pair { 23, 13 }, std::pair { 36, 13 }, std::pair { 30, 6 }, std::pair { 30, 19 } })
                EXPECT_TRUE (pixelIs (image, x, y, backdrop)) << "outside the icon box";
        }

        // The text is never drawn beside a main icon.
        const auto bare = render (withoutText, 1.0f, backdrop);
        // ASSERT_EQ leaves the test at the first mismatch, so a difference reports once rather
        // than up to 60 x 26 = 1560 times.
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ (image.getPixelAt (x, y), bare.getPixelAt (x, y)) << x << ", " << y;
    }
}

TEST_F (ToggleButtonTest, LeadingIconZoneSeparatorAndOffIcon)
{
    useTheme (2);
    ToggleButton toggle ("MID", ThemePalette::accentGreen, 14.0f);
    toggle.setLeadingIcon (squareIcon, 12.0f);
    toggle.hasClickZone = true;
    toggle.setSize (100, 24);
    // With a 12-pixel icon the zone is 12 + 16 = 28 wide; the later 20-pixel icon gives 36 in the
    // same way.
    ASSERT_FLOAT_EQ (toggle.getZoneWidth(), 28.0f);

    const auto accent = juce::Colour (ThemePalette::accentGreen);
    const auto muted = juce::Colour (ThemePalette::textMuted);
    const auto outline = juce::Colour (ThemePalette::outline);

    // Icon box x 8 .. 20, y 6 .. 18; its right half shows whether the off icon is drawn.
    toggle.zoneOn = true;
    auto image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 17, 12, accent));
    // The separator sits at x 28, the zone's right edge; row 4 above it stays backdrop, so the
    // line stops short of the top.
    EXPECT_TRUE (pixelIs (image, 28, 12, outline)) << "separator at the zone's edge";
    EXPECT_TRUE (pixelIs (image, 28, 4, backdrop));
    // The glow lies under the icon's surroundings.
    EXPECT_GT (channelDistance (image.getPixelAt (6, 12), backdrop), 0);

    toggle.zoneOn = false;
    toggle.repaint();
    image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 17, 12, muted));
    EXPECT_TRUE (pixelIs (image, 6, 12, backdrop)) << "no glow while off";

    // (10, 12) falls in the left half of the 8 to 20 box and (17, 12) in the right half, so muted
    // ink at the first and none at the second shows that the off icon replaced the square.
    toggle.setLeadingOffIcon (leftHalfIcon);
    image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 10, 12, muted));
    EXPECT_TRUE (pixelIs (image, 17, 12, backdrop));

    // Clearing the off icon brings back the main square, drawn muted while the zone is off.
    toggle.setLeadingOffIcon ({});
    image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 17, 12, muted));

    // The width is kept even when the icon text is no XML.
    toggle.setLeadingIcon ("<<", 20.0f);
    // 20 + 16 = 36: the width follows the new size even though the text cannot be parsed.
    EXPECT_FLOAT_EQ (toggle.getZoneWidth(), 36.0f);
    image = render (toggle, 1.0f, backdrop);
    // x 18 lies inside the old 12-pixel square's box, 8 to 20, so the square is still drawn there.
    EXPECT_TRUE (pixelIs (image, 18, 12, muted)) << "the previous icon stays";
}

TEST_F (ToggleButtonTest, TooLongTextGivesWayToTheLeadingIcon)
{
    useTheme (0);
    ToggleButton toggle ("REFERENCE CURVE", ThemePalette::accentBlue, 14.0f);
    toggle.setLeadingIcon (squareIcon, 12.0f);
    toggle.setToggleState (true, juce::dontSendNotification);
    // 60 pixels is far too narrow for the whole label beside the icon, so the text has to be
    // shortened.
    toggle.setSize (60, 24);

    // The icon keeps its 12 x 12 box at x 8, y 6; the text is cut to fit before the last spacer.
    const auto image = render (toggle, 1.0f, backdrop);
    const auto accent = juce::Colour (ThemePalette::accentBlue);
    // (8, 6) and (19, 17) are opposite corners of the 12 x 12 icon box, both drawn in the accent
    // because the button is on.
    EXPECT_TRUE (pixelIs (image, 8, 6, accent));
    EXPECT_TRUE (pixelIs (image, 19, 17, accent));
    EXPECT_TRUE (hasInk (image, { 28, 4, 24, 16 }, backdrop)) << "text";
    // x 53 to 59, the last 7 pixels, must stay free of ink.
    EXPECT_FALSE (hasInk (image, { 53, 0, 7, 24 }, backdrop)) << "last spacer";
}

TEST_F (ToggleButtonTest, HoveredZoneIsLitAlone)
{
    useTheme (0);
    ToggleButton toggle ("SIDE", ThemePalette::accentYellow, 14.0f);
    toggle.setLeadingIcon (squareIcon, 12.0f);
    toggle.hasClickZone = true;
    toggle.setSize (100, 24);

    // The top row of the hover fill; the probes at row 2 allow a tolerance of 2.
    const auto lit = juce::Colour (ThemePalette::buttonFill).brighter (0.1f);

    // x 10 lies in the click zone (x 0 to 27), x 28 in the main part, and x 120 beyond the
    // 100-pixel width, giving zones 0, 1 and -1.
    toggle.mouseEnter (mouseAt (toggle, { 10.0f, 12.0f }));
    toggle.setState (juce::Button::buttonOver);
    EXPECT_EQ (toggle.getHoveredZone(), 0);
    auto image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 4, 2, lit, 2));
    EXPECT_TRUE (pixelIs (image, 60, 2, backdrop));

    toggle.mouseMove (mouseAt (toggle, { 28.0f, 12.0f }));
    EXPECT_EQ (toggle.getHoveredZone(), 1);
    image = render (toggle, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 4, 2, backdrop));
    EXPECT_TRUE (pixelIs (image, 60, 2, lit, 2));

    toggle.mouseExit (mouseAt (toggle, { 120.0f, 12.0f }));
    EXPECT_EQ (toggle.getHoveredZone(), -1);
}

TEST_F (ToggleButtonTest, SplitModeRoutesClicks)
{
    ToggleButton toggle ("MID", ThemePalette::accentGreen, 14.0f);
    toggle.setLeadingIcon (squareIcon, 12.0f);
    toggle.hasClickZone = true;
    toggle.splitMode = true;
    // The base button's own toggling is turned off, so any change of the toggle state below comes
    // from the split-mode routing.
    toggle.setClickingTogglesState (false);
    toggle.setSize (100, 24);
    const OnDesktop shown (toggle);

    int zone = 0, toggles = 0, modified = 0;
    toggle.onZoneClick = [&] { ++zone; };
    toggle.onToggle = [&] { ++toggles; };
    toggle.onModifierClick = [&] { ++modified; };

    // x 27 is the zone's last column and x 28 the main part's first, so these two clicks pin the
    // boundary between them.
    click (toggle, { 27.0f, 12.0f });
    EXPECT_EQ (zone, 1);
    EXPECT_FALSE (toggle.getToggleState());

    click (toggle, { 28.0f, 12.0f });
    EXPECT_EQ (toggles, 1);
    EXPECT_TRUE (toggle.getToggleState());

    // Shift and alt clicks, each in the zone (x 5) and the main part (x 60), make 2 x 2 = 4
    // modifier clicks. They change neither the other counters nor the state.
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::altModifier })
        for (const auto x : { 5.0f, 60.0f })
            click (toggle, { x, 12.0f }, juce::ModifierKeys (mods));

    EXPECT_EQ (modified, 4);
    EXPECT_EQ (zone, 1);
    EXPECT_EQ (toggles, 1);
    EXPECT_TRUE (toggle.getToggleState());

    // Empty callbacks are skipped.
    toggle.onToggle = nullptr;
    // The state still flips from on to off with onToggle cleared, so the flip does not depend on
    // the callback.
    click (toggle, { 60.0f, 12.0f });
    EXPECT_FALSE (toggle.getToggleState());
}

TEST_F (ToggleButtonTest, OutsideSplitModeAClickFlipsTheState)
{
    ToggleButton toggle ("PEAK", ThemePalette::accentGreen, 14.0f);
    toggle.setSize (80, 24);
    const OnDesktop shown (toggle);
    int clicks = 0, routed = 0;
    toggle.onClick = [&] { ++clicks; };
    toggle.onToggle = [&] { ++routed; };

    // Outside split mode the base button flips the state and onClick fires, while onToggle stays
    // unused.
    click (toggle, { 40.0f, 12.0f });
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (routed, 0);
}
