/*
 * Tests the PreferenceTab layout helpers through small subclasses that call them from resized.
 * addSection cuts padded section boxes off the top of an area and records them, takeRow and
 * layoutRow cut fixed-height rows, and rowsHeight gives the height of a stack of rows. A render
 * test checks how the recorded boxes are painted in each theme.
 */
#include "ui/preferences/PreferenceTab.h"

#include "ui/kit/KitTestSupport.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // A page with two sections, the second asking for more than is left.
    struct TwoSectionTab : PreferenceTab
    {
        juce::Rectangle<int> first, second;

        void resized() override
        {
            // addSection records each box it makes, so the list is emptied before every layout;
            // otherwise a second setBounds would keep the old boxes.
            sectionBoxes.clear();
            auto area = getLocalBounds();
            first = addSection (area, 64);
            area.removeFromTop (8);
            second = addSection (area, 1000);
        }
    };

    struct PreferenceTabTest : KitTest::KitFixture {};
}

TEST_F (PreferenceTabTest, SectionsComeOffTheTopAndShrinkToWhatIsLeft)
{
    TwoSectionTab tab;
    tab.setBounds (0, 0, 300, 200);

    ASSERT_EQ (tab.getSectionBoxes().size(), 2u);
    // A 64-high section becomes an 80-high box: 8 of padding on each side, with the inner area
    // inset to (8, 8, 284, 64).
    EXPECT_EQ (tab.getSectionBoxes()[0], juce::Rectangle<int> (0, 0, 300, 80));
    EXPECT_EQ (tab.first, juce::Rectangle<int> (8, 8, 284, 64));
    // After the 8-pixel gap the second box starts at 88 and gets only the 112 pixels left of 200,
    // 96 of them inside.
    EXPECT_EQ (tab.getSectionBoxes()[1], juce::Rectangle<int> (0, 88, 300, 112));
    EXPECT_EQ (tab.second, juce::Rectangle<int> (8, 96, 284, 96));

    tab.setBounds (0, 0, 300, 90);   // the second section gets 2 pixels: nothing inside
    // At 90 high, 80 + 8 leaves 2 pixels, which is less than the 16 of padding, so the inner area
    // is empty.
    EXPECT_EQ (tab.getSectionBoxes()[1].getHeight(), 2);
    EXPECT_TRUE (tab.second.isEmpty());
}

TEST_F (PreferenceTabTest, BoxesAreOutlinedAndTintedInTheThemeOutline)
{
    for (const auto theme : KitTest::themes)
    {
        setTheme (theme);
        TwoSectionTab tab;
        tab.setBounds (0, 0, 300, 200);
        const juce::Colour ground (ThemePalette::surface);
        const auto image = KitTest::render (tab, 1.0f, ground);
        const auto box = tab.getSectionBoxes()[0];
        const juce::Colour outline (ThemePalette::outline);

        EXPECT_TRUE (KitTest::pixelIs (image, box.getCentreX(), box.getY(), outline, 24)) << theme;
        // The inside of the box is the outline colour at alpha 0x38 laid over the ground.
        EXPECT_TRUE (KitTest::pixelIs (image, box.getCentreX(), box.getCentreY(),
                                       ground.overlaidWith (outline.withAlpha ((juce::uint8) 0x38)), 2)) << theme;
        // The gap between the sections stays bare.
        EXPECT_TRUE (KitTest::pixelIs (image, box.getCentreX(), box.getBottom() + 4, ground)) << theme;
    }
}

TEST_F (PreferenceTabTest, RowsTakeLabelAndControlOffTheTopUntilNothingIsLeft)
{
    struct RowTab : PreferenceTab
    {
        juce::Label header, label, secondLabel;
        juce::ComboBox control, secondControl;

        void resized() override
        {
            auto area = getLocalBounds();
            header.setBounds (takeRow (area));
            layoutRow (area, label, control, 110);
            layoutRow (area, secondLabel, secondControl, 110);
        }
    } tab;

    // Four rows of 30 with three 4-pixel gaps: 120 + 12 = 132. No rows take no height.
    EXPECT_EQ (PreferenceTab::rowsHeight (4), 132);
    EXPECT_EQ (PreferenceTab::rowsHeight (0), 0);

    tab.setBounds (0, 0, 300, PreferenceTab::rowsHeight (3));
    EXPECT_EQ (tab.header.getBounds(), juce::Rectangle<int> (0, 0, 300, 30));
    EXPECT_EQ (tab.label.getBounds(), juce::Rectangle<int> (0, 34, 110, 30));
    EXPECT_EQ (tab.control.getBounds(), juce::Rectangle<int> (110, 34, 190, 30));
    EXPECT_EQ (tab.secondLabel.getBounds(), juce::Rectangle<int> (0, 68, 110, 30));

    tab.setBounds (0, 0, 80, 50);   // narrower than a label, shorter than two rows
    // Rows start 34 apart; at 50 high the label's row keeps only 16 pixels and the whole 80 width,
    // which leaves the control nothing.
    EXPECT_EQ (tab.label.getBounds(), juce::Rectangle<int> (0, 34, 80, 16));
    EXPECT_TRUE (tab.control.getBounds().isEmpty());
    EXPECT_TRUE (tab.secondLabel.getBounds().isEmpty());
}
