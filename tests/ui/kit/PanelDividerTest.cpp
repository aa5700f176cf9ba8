/*
 * Checks PanelDivider's one-pixel centre line: it is drawn in the outline colour and in
 * translucent accent green while hovered or dragged. It also checks that a drag reports each move
 * as the previous x minus the new x, so movement to the left is positive, in logical pixels
 * whatever JUCE's global scale.
 */
#include "ui/kit/PanelDivider.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct PanelDividerTest : KitFixture
    {
        const juce::Colour backdrop { 0xff808080 };
    };
}

TEST_F (PanelDividerTest, LineIsOutlineIdleAndGreenWhileHoveredOrDragged)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        PanelDivider divider;
        divider.setSize (9, 100);
        // The highlight is the accent at alpha 0x73 blended over the backdrop.
        const auto green = over (backdrop, ThemePalette::accentGreen, 0x73);

        auto image = render (divider, 1.0f, backdrop);
        // Nine pixels wide, the line sits in column 4 only: columns 3 and 5 stay backdrop.
        EXPECT_TRUE (pixelIs (image, 4, 50, juce::Colour (ThemePalette::outline)));
        EXPECT_TRUE (pixelIs (image, 3, 50, backdrop));
        EXPECT_TRUE (pixelIs (image, 5, 50, backdrop));

        divider.mouseEnter (mouseAt (divider, { 4.0f, 50.0f }));
        EXPECT_TRUE (pixelIs (render (divider, 1.0f, backdrop), 4, 50, green));

        divider.mouseDown (mouseAt (divider, { 4.0f, 50.0f }));
        // Leaving during a press keeps the highlight, and the check at y 99 shows the line reaches
        // the bottom row.
        divider.mouseExit (mouseAt (divider, { 40.0f, 50.0f }));
        EXPECT_TRUE (pixelIs (render (divider, 1.0f, backdrop), 4, 99, green)) << "still dragging";

        divider.mouseUp (mouseAt (divider, { 40.0f, 50.0f }));
        // After the release the line is back to the outline colour, checked on the top row y 0.
        EXPECT_TRUE (pixelIs (render (divider, 1.0f, backdrop), 4, 0, juce::Colour (ThemePalette::outline)));
    }
}

TEST_F (PanelDividerTest, DragReportsMovementToTheLeftAsPositive)
{
    juce::Component parent;
    parent.setSize (800, 400);
    PanelDivider divider;
    divider.setBounds (500, 0, 9, 400);
    parent.addAndMakeVisible (divider);

    float total = 0.0f;
    std::vector<float> steps;
    divider.onDrag = [&] (float dx) { total += dx; steps.push_back (dx); };

    // Ten logical pixels to the right report -10 whatever JUCE's global scale factor: the
    // component's coordinates are logical already.
    const ScopedXErrorTolerance xErrors; // a new scale makes JUCE query the X server
    auto& desktop = juce::Desktop::getInstance();
    const auto savedScale = desktop.getGlobalScaleFactor();

    for (const auto scale : { 1.0f, 2.0f })
    {
        desktop.setGlobalScaleFactor (scale);
        total = 0.0f;
        steps.clear();

        // From x 4 to 7, 11.5 and 14 the steps are 4 - 7 = -3, 7 - 11.5 = -4.5 and 11.5 - 14 =
        // -2.5, summing to -10.
        divider.mouseDown (mouseAt (divider, { 4.0f, 100.0f }));
        for (const auto x : { 7.0f, 11.5f, 14.0f })
            divider.mouseDrag (mouseAt (divider, { x, 100.0f }));
        divider.mouseUp (mouseAt (divider, { 14.0f, 100.0f }));

        EXPECT_FLOAT_EQ (total, -10.0f) << "global scale " << scale;
        EXPECT_EQ (steps, (std::vector<float> { -3.0f, -4.5f, -2.5f })) << "global scale " << scale;
    }

    // Restores the scale the test found so later tests are not affected.
    desktop.setGlobalScaleFactor (savedScale);

    // Back to the left, and a drag without a listener.
    divider.mouseDown (mouseAt (divider, { 14.0f, 100.0f }));
    // From 14 to 2 is 12 pixels left, reported as +12.
    divider.mouseDrag (mouseAt (divider, { 2.0f, 100.0f }));
    EXPECT_FLOAT_EQ (steps.back(), 12.0f);
    divider.onDrag = nullptr;
    divider.mouseDrag (mouseAt (divider, { 0.0f, 100.0f }));
}
