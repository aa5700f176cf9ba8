/*
 * Renders alert windows with the warning and the question icon under the kit's look and feel. It
 * checks that AlertBoxPainting::iconArea gives a non-empty icon inside the window, straddling
 * textTop and within the icon column, and that nothing else in that column is inked.
 */
#include "ui/kit/AlertBoxPainting.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct AlertBoxPaintingTest : KitFixture {};
}

TEST_F (AlertBoxPaintingTest, TheIconLiesInsideTheWindowBesideTheTitleAndNowhereElse)
{
    for (const auto type : { juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::QuestionIcon })
    {
        // Failures are tagged with the icon type's integer value, so the failing icon can be told
        // apart.
        SCOPED_TRACE (static_cast<int> (type));
        juce::AlertWindow alert ("Preset Not Saved", "\"Drums\" could not be written.", type);
        alert.setLookAndFeel (&lookAndFeel->lookAndFeel);
        alert.addButton ("OK", 1);

        const auto image = render (alert);
        const auto ground = alert.findColour (juce::AlertWindow::backgroundColourId);
        // The float area is widened to the smallest integer rectangle holding it, so the pixel
        // checks cover every partly inked pixel of the icon.
        const auto icon = AlertBoxPainting::iconArea (alert).getSmallestIntegerContainer();

        // Inside the window, level with the title (the first line of the text).
        ASSERT_FALSE (icon.isEmpty());
        EXPECT_TRUE (alert.getLocalBounds().reduced (2).contains (icon)) << icon.toString();
        EXPECT_LE (icon.getY(), AlertBoxPainting::textTop);
        EXPECT_GT (icon.getBottom(), AlertBoxPainting::textTop);
        EXPECT_LE (icon.getRight(), AlertBoxPainting::iconColumnWidth);
        EXPECT_TRUE (hasInk (image, icon, ground));

        // The rest of the column left of the text is bare, its frame aside.
        const auto column = juce::Rectangle<int> (0, 0, AlertBoxPainting::iconColumnWidth, alert.getHeight()).reduced (3);
        juce::RectangleList<int> bare (column);
        // The icon is grown by one pixel before it is subtracted, so its antialiased rim is not
        // taken for stray ink; the column was already shrunk by 3 to leave out the frame.
        bare.subtract (icon.expanded (1));

        for (const auto& area : bare)
            EXPECT_FALSE (hasInk (image, area, ground)) << area.toString();
    }
}
