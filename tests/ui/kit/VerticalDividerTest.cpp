/*
 * Renders VerticalDivider on a grey ground in each theme. It checks that the divider draws a
 * one-pixel outline-coloured line between its top and bottom insets, takes no mouse clicks, and
 * draws nothing when the insets or the width leave no room.
 */
#include "ui/kit/VerticalDivider.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct VerticalDividerTest : KitFixture {};
}

TEST_F (VerticalDividerTest, OnePixelLineBetweenTheInsets)
{
    const auto ground = juce::Colour (0xff808080);

    for (const auto theme : themes)
    {
        useTheme (theme);
        VerticalDivider divider;
        bool self = true, children = true;
        divider.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << "bars' dividers take no clicks";

        divider.setSize (10, 40);
        const auto image = render (divider, 1.0f, ground);
        const auto outline = juce::Colour (ThemePalette::outline);

        // x = trunc ((10 - 8) / 2 + 4) = 5, from y 8 to 31.
        EXPECT_TRUE (pixelIs (image, 5, 8, outline));
        // The line ends at row 31, which is 40 - 8 - 1, and rows 7 and 32 stay ground, so each end
        // is inset by 8.
        EXPECT_TRUE (pixelIs (image, 5, 31, outline));
        EXPECT_TRUE (pixelIs (image, 5, 7, ground));
        EXPECT_TRUE (pixelIs (image, 5, 32, ground));
        // Columns 4 and 6 beside the line stay ground, so the line is one pixel wide.
        EXPECT_TRUE (pixelIs (image, 4, 20, ground));
        EXPECT_TRUE (pixelIs (image, 6, 20, ground));
    }
}

TEST_F (VerticalDividerTest, TooShortOrInsetTooFarDrawsNothing)
{
    const auto ground = juce::Colour (0xff808080);

    // At heights 16 and 10, an inset of 8 at each end leaves 0 or fewer rows. The third case has
    // no vertical inset but is only 1 pixel wide.
    for (const auto& [width, height, vertical] : { std::tuple { 10, 16, 8.0f }, std::tuple { 10, 10, 8.0f }, std::tuple { 1, 30, 0.0f } })
    {
        VerticalDivider divider (vertical, 4.0f);
        divider.setSize (width, height);
        EXPECT_FALSE (hasInk (render (divider, 1.0f, ground), { 0, 0, width, height }, ground)) << width << " x " << height;
    }
}
