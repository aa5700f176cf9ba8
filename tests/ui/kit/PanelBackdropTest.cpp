/*
 * Checks that PanelBackdrop reports a mouse down through onClick, ignores it while no listener is
 * set, and paints nothing, so every pixel keeps the ground colour it is rendered over.
 */
#include "ui/kit/PanelBackdrop.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

TEST (PanelBackdrop, ReportsClicksAndPaintsNothing)
{
    PanelBackdrop backdrop;
    backdrop.setSize (50, 40);

    backdrop.mouseDown (mouseAt (backdrop, { 3.0f, 3.0f })); // no listener yet: nothing happens

    int clicks = 0;
    backdrop.onClick = [&] { ++clicks; };
    backdrop.mouseDown (mouseAt (backdrop, { 10.0f, 30.0f }));
    EXPECT_EQ (clicks, 1);

    const auto ground = juce::Colour (0xff123456);
    const auto image = render (backdrop, 1.0f, ground);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), ground);
}
