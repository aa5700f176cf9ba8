/*
 * Tests DropdownPill's painting across themes: fill, label, separator, triangle, icon, hover,
 * disabled state and a label too long to fit. It also tests its popup menu (opening, choosing,
 * ticking, theming, dismissal), the time guard that stops a click from reopening a menu just
 * closed, and deletion while the menu is open. Menus are driven as a user would, by mouseUp on the
 * pill and arrow and return keys on the window that findMenuWindow finds. mayOpenMenu refuses a
 * click within 199 ms of the last menu result, so waitPastMenuGuard runs the loop for 260 ms
 * before any step that must open a menu again.
 */
#include "ui/kit/DropdownPill.h"
#include "ui/kit/MonoFont.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct DropdownPillTest : KitFixture
    {
        const ScopedXErrorTolerance xErrors;
        const juce::Colour backdrop { 0xff808080 };
    };

    // Chooses the item at the index in the open menu with the keyboard, as a user could.
    void chooseItemAt (int index)
    {
        auto* menu = findMenuWindow();
        ASSERT_NE (menu, nullptr);

        // Down is pressed index + 1 times because the first press only highlights item 0; for
        // index 2, three presses land on the third item, which return then chooses.
        for (int i = 0; i <= index; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    void waitPastMenuGuard()
    {
        // 260 ms is longer than the 199 ms guard, with some room for timer slack.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (260);
    }
}

TEST (DropdownPillMenuGuard, AClickWithin199MsOfTheLastResultOpensNothing)
{
    // Each case holds a click time, the last result's time and whether a menu may open. 801 is 199
    // ms before 1000 and blocks, 800 is 200 ms before and opens, and equal times block. Against
    // 0xfffffff0 the 32-bit counter wraps: 5 is 21 ms later and blocks, 300 is 316 ms later and
    // opens.
    const struct { juce::uint32 now, last; bool opens; } cases[] {
        { 1000, 801, false }, { 1000, 800, true }, { 1000, 1000, false },
        { 5, 0xfffffff0u, false }, { 300, 0xfffffff0u, true }, { 100000, 0, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DropdownPill::mayOpenMenu (c.now, c.last), c.opens) << c.now << " after " << c.last;
}

TEST_F (DropdownPillTest, PaintsFillContentAndHoverInEveryTheme)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        DropdownPill pill ({ "2048", "4096", "8192" }, ThemePalette::accentBlue);
        pill.setSize (120, 24);
        pill.setSelectedIndex (1);

        const auto fill = juce::Colour (ThemePalette::buttonFill);
        const auto accent = juce::Colour (ThemePalette::accentBlue);

        auto image = render (pill, 1.0f, backdrop);
        EXPECT_TRUE (pixelIs (image, 4, 12, fill)) << "theme " << theme;
        EXPECT_LE (channelDistance (inkIn (image, { 8, 4, 40, 16 }, fill), accent), 6) << "label, theme " << theme;

        // Separator 8 pixels after the label, then the triangle.
        const auto labelWidth = getMonoBoldFont (14.0f).getStringWidthFloat ("4096");
        // The left spacer of 8, the label width and a spacer of 8, rounded to the nearest pixel: a
        // label 34.6 wide gives floor (51.1) = 51.
        const auto separatorX = static_cast<int> (std::floor (8.0f + labelWidth + 8.0f + 0.5f));
        // At mid-height the separator is the accent at alpha 0x40 over the fill, while at y 6 only
        // the fill shows, so the separator does not run the pill's full height.
        EXPECT_TRUE (pixelIs (image, separatorX, 12, fill.overlaidWith (accent.withAlpha ((juce::uint8) 0x40)), 2));
        EXPECT_TRUE (pixelIs (image, separatorX, 6, fill));
        EXPECT_TRUE (hasInk (image, { separatorX + 8, 4, 12, 16 }, fill)) << "triangle";

        pill.mouseEnter (mouseAt (pill, { 10.0f, 10.0f }));
        image = render (pill, 1.0f, backdrop);
        const auto top = fill.brighter (0.1f);
        // Hovered, the top is a gradient from the fill brightened by 0.1 toward half of those
        // channels. Row 1 is expected 1/23 of the way along, within 2 per channel.
        EXPECT_TRUE (pixelIs (image, 4, 1, top.interpolatedWith (juce::Colour ((juce::uint8) (top.getRed() / 2), (juce::uint8) (top.getGreen() / 2), (juce::uint8) (top.getBlue() / 2)), 1.0f / 23.0f), 2));

        pill.mouseExit (mouseAt (pill, { 200.0f, 10.0f }));
        image = render (pill, 1.0f, backdrop);
        // After mouseExit, the plain fill is back in row 1.
        EXPECT_TRUE (pixelIs (image, 4, 1, fill));
    }
}

TEST_F (DropdownPillTest, DisabledShowsMutedContentAndOutline)
{
    useTheme (1);
    DropdownPill pill ({ "SPEC ", "OSC  ", "WTF  " }, ThemePalette::accentGreen);
    pill.setSize (120, 24);
    pill.setEnabled (false);

    const auto fill = juce::Colour (ThemePalette::buttonFill);
    // textMuted at alpha 0x4c is the expected colour for both the disabled outline and the
    // disabled label.
    const auto muted = juce::Colour (ThemePalette::textMuted).withAlpha ((juce::uint8) 0x4c);
    const auto mutedOnFill = fill.overlaidWith (muted);
    const auto image = render (pill, 1.0f, backdrop);

    // The outline covers row 0, where the fill (from y 0.5) covers half the pixel.
    EXPECT_TRUE (pixelIs (image, 60, 0, backdrop.interpolatedWith (fill, 0.5f).overlaidWith (muted), 2)) << "outline";
    EXPECT_TRUE (pixelIs (image, 4, 12, fill));
    EXPECT_LE (channelDistance (inkIn (image, { 8, 4, 40, 16 }, fill), mutedOnFill), 4);

    // And it opens no menu.
    pill.mouseUp (mouseAt (pill, { 60.0f, 12.0f }));
    // Checked at once, without running the loop: a release on a disabled pill starts no menu.
    EXPECT_EQ (findMenuWindow(), nullptr);
}

TEST_F (DropdownPillTest, OutOfRangeSelectionShowsAnEmptyLabel)
{
    DropdownPill pill ({ "A", "B" }, ThemePalette::accentBlue);
    // A pill with a single empty item gives the reference image of an empty label.
    DropdownPill empty ({ "" }, ThemePalette::accentBlue);

    for (auto* p : { &pill, &empty })
        p->setSize (100, 24);

    const auto blank = render (empty, 1.0f, backdrop);

    for (const auto index : { -1, 2, 99 })
    {
        pill.setSelectedIndex (index);
        // The out-of-range index is kept as set, not clamped, yet the pill must paint pixel for
        // pixel as the empty-label reference does.
        EXPECT_EQ (pill.getSelectedIndex(), index);
        const auto image = render (pill, 1.0f, backdrop);

        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ (image.getPixelAt (x, y), blank.getPixelAt (x, y)) << "index " << index;
    }
}

TEST_F (DropdownPillTest, IconOfSizeZeroTakesHeightMinusEight)
{
    useTheme (0);
    DropdownPill pill ({ "MID" }, ThemePalette::accentYellow);
    // A size of 0 leaves the icon size to the pill's height: 24 - 8 = 16, which puts the box at y
    // 4 when centred.
    pill.setIcon (squareIcon, 0.0f);
    pill.setSize (120, 24);

    // Icon box 16 x 16 at x 8, centred vertically.
    const auto image = render (pill, 1.0f, backdrop);
    const auto fill = juce::Colour (ThemePalette::buttonFill);
    const auto accent = juce::Colour (ThemePalette::accentYellow);

    // (8, 4) and (23, 19) are the first and last pixels of the 16 x 16 box; the fill checks below
    // sit just left of, right of and above it.
    EXPECT_TRUE (pixelIs (image, 8, 4, accent));
    EXPECT_TRUE (pixelIs (image, 23, 19, accent));
    EXPECT_TRUE (pixelIs (image, 7, 12, fill));
    EXPECT_TRUE (pixelIs (image, 24, 12, fill));
    EXPECT_TRUE (pixelIs (image, 12, 3, fill));
}

TEST_F (DropdownPillTest, TooLongLabelGivesWayAndTheTriangleStays)
{
    useTheme (2);
    DropdownPill pill ({ "A very long choice" }, ThemePalette::accentYellow);
    pill.setSize (110, 24);

    // Rendered at scale 2, so at2 doubles every logical x and width to image pixels, while the y
    // values 8 and 32 are already doubled.
    const auto image = render (pill, 2.0f, backdrop);
    const auto fill = juce::Colour (ThemePalette::buttonFill);
    const auto accent = juce::Colour (ThemePalette::accentYellow);

    // From the right: spacer 8, the triangle, spacer 8, the separator slot, spacer 8; the
    // label takes what is left and ends in an ellipsis.
    const auto triangleWidth = getMonoBoldFont (14.0f).getStringWidthFloat (juce::CharPointer_UTF8 ("\xe2\x96\xbe"));
    const auto triangleLeft = 110.0f - 8.0f - triangleWidth;
    // The separator sits a spacer of 8 left of the triangle: a triangle 8 wide gives triangleLeft
    // 94 and separatorX floor (85.5) = 85.
    const auto separatorX = std::floor (triangleLeft - 8.0f - 0.5f);
    const auto at2 = [] (float x) { return juce::roundToInt (x * 2.0f); };

    EXPECT_LE (channelDistance (inkIn (image, { at2 (triangleLeft), 8, at2 (triangleWidth), 32 }, fill), accent), 8) << "triangle";
    EXPECT_TRUE (pixelIs (image, at2 (separatorX) + 1, 24, fill.overlaidWith (accent.withAlpha ((juce::uint8) 0x40)), 2));
    // The 5 logical pixels starting 6 before the separator must be bare: the ellipsised label ends
    // before its spacer.
    EXPECT_FALSE (hasInk (image, { at2 (separatorX - 6.0f), 8, 10, 32 }, fill)) << "the label stops before its spacer";
    // The label's ink starts at the 8-pixel left spacer, 16 image pixels at scale 2.
    EXPECT_TRUE (hasInk (image, { 16, 8, at2 (separatorX - 16.0f), 32 }, fill)) << "label";
}

TEST_F (DropdownPillTest, MenuChoiceSelectsAndReports)
{
    DropdownPill pill ({ "1/3", "1/6", "1/12", "OFF" }, ThemePalette::accentBlue);
    pill.setSize (100, 24);

    std::vector<int> reported;
    pill.onChange = [&] (int index) { reported.push_back (index); };

    // A release over the pill opens the menu through the message loop, hence the wait.
    pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
    chooseItemAt (2);
    ASSERT_TRUE (runUntil ([&] { return ! reported.empty(); }));
    EXPECT_EQ (reported, std::vector<int> { 2 });
    EXPECT_EQ (pill.getSelectedIndex(), 2);

    // The click that closes a menu does not reopen it at once.
    pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
    // Only 20 ms pass, well inside the 199 ms guard that began when the choice was made.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (findMenuWindow(), nullptr);

    // A press released off the pill opens nothing.
    waitPastMenuGuard();
    // x 150 lies past the right edge of the 100-wide pill.
    pill.mouseUp (mouseAt (pill, { 150.0f, 12.0f }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (findMenuWindow(), nullptr);

    // Choosing the selected item again still reports it.
    waitPastMenuGuard();
    pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
    chooseItemAt (2);
    ASSERT_TRUE (runUntil ([&] { return reported.size() == 2; }));
    EXPECT_EQ (reported.back(), 2);

    // A dismissed menu reports nothing; an out-of-range selection is mended by the next choice.
    pill.setSelectedIndex (-1);
    waitPastMenuGuard();
    pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() == nullptr; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The dismissal must add no report; reported still holds only the two choices.
    EXPECT_EQ (reported.size(), 2u);

    waitPastMenuGuard();
    pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
    chooseItemAt (0);
    ASSERT_TRUE (runUntil ([&] { return reported.size() == 3; }));
    // Choosing item 0 brings the selection back into range and reports it as the third entry.
    EXPECT_EQ (pill.getSelectedIndex(), 0);
}

TEST_F (DropdownPillTest, OpenMenuIsThemedTickedAndAtLeastAsWideAsThePill)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        DropdownPill pill ({ "FAST", "MEDIUM", "SLOW" }, ThemePalette::accentGreen);
        pill.setSize (180, 24);
        pill.setSelectedIndex (1);

        waitPastMenuGuard();
        pill.mouseUp (mouseAt (pill, { 50.0f, 12.0f }));
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
        auto* menu = findMenuWindow();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)); // highlights the first item

        // The menu is at least as wide as the 180-wide pill, even though its items' text is
        // shorter.
        EXPECT_GE (menu->getWidth(), 180);
        ASSERT_GE (menu->getNumChildComponents(), 3);

        const auto image = menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f);
        // The menu's background is the theme background brightened by 0.08; the highlight is
        // controlBlue at alpha 0x4c over it.
        const auto background = juce::Colour (ThemePalette::background).brighter (0.08f);
        const auto highlight = background.overlaidWith (juce::Colour (ThemePalette::controlBlue).withAlpha ((juce::uint8) 0x4c));
        const auto first = menu->getChildComponent (0)->getBounds();
        const auto second = menu->getChildComponent (1)->getBounds();

        // Three pixels in from each item's left edge, the first item shows the highlight and the
        // second does not.
        EXPECT_TRUE (pixelIs (image, first.getX() + 3, first.getCentreY(), highlight, 2)) << "theme " << theme;
        EXPECT_TRUE (pixelIs (image, second.getX() + 3, second.getCentreY(), background, 2)) << "theme " << theme;
        // The tick column, clear of the menu's outline.
        const auto tickColumn = [] (juce::Rectangle<int> item) { return item.reduced (2).withWidth (item.getHeight() / 2); };
        EXPECT_TRUE (hasInk (image, tickColumn (second), background)) << "the selected item is ticked";
        // The third item is not selected, so its tick column stays bare.
        EXPECT_FALSE (hasInk (image, tickColumn (menu->getChildComponent (2)->getBounds()), background));

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() == nullptr; }));
    }
}

TEST_F (DropdownPillTest, DeletedWhileItsMenuIsOpen)
{
    auto pill = std::make_unique<DropdownPill> (juce::StringArray { "A", "B" }, ThemePalette::accentBlue);
    pill->setSize (100, 24);
    bool reported = false;
    pill->onChange = [&] (int) { reported = true; };

    pill->mouseUp (mouseAt (*pill, { 50.0f, 12.0f }));
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));

    // The pill is destroyed while its menu is still on screen.
    pill.reset();

    // The menu outlives its pill; a choice made there reaches nobody.
    chooseItemAt (1);
    ASSERT_TRUE (runUntil ([] { return findMenuWindow() == nullptr; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // 50 ms of dispatching lets any queued menu result arrive; the callback must not have run.
    EXPECT_FALSE (reported);
}
