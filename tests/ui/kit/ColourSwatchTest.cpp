/*
 * Tests ColourSwatch's painting of chip, outline and contrasting label in every theme, and the
 * ColourSelector it opens in a CallOutBox on a mouse press. The helpers find an open selector
 * either among a given parent's direct children or among the desktop's top-level components. Every
 * test that opens a box closes it through closeCallOutBoxes, so the next test finds none. The
 * message loop is run with runUntil while waiting for the box to appear, for a colour report and
 * for the box to go.
 */
#include "ui/kit/ColourSwatch.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct ColourSwatchTest : KitFixture
    {
        const ScopedXErrorTolerance xErrors;
        const juce::Colour backdrop { 0xff808080 };
    };

    juce::ColourSelector* findOpenSelector (juce::Component* parent)
    {
        // Only a CallOutBox counts, and only its direct children are searched; the first
        // ColourSelector among them is returned.
        auto find = [] (juce::Component* box) -> juce::ColourSelector*
        {
            if (dynamic_cast<juce::CallOutBox*> (box) == nullptr)
                return nullptr;

            for (auto* child : box->getChildren())
                if (auto* selector = dynamic_cast<juce::ColourSelector*> (child))
                    return selector;

            return nullptr;
        };

        // With a parent, only that parent's children are searched, for a box placed inside a
        // content root; with nullptr, the desktop's top-level windows are searched instead.
        if (parent != nullptr)
        {
            for (auto* child : parent->getChildren())
                if (auto* selector = find (child))
                    return selector;

            return nullptr;
        }

        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* selector = find (desktop.getComponent (i)))
                return selector;

        return nullptr;
    }

    void closeCallOutBoxes (juce::Component* parent)
    {
        if (auto* selector = findOpenSelector (parent))
            if (auto* box = dynamic_cast<juce::CallOutBox*> (selector->getParentComponent()))
                box->dismiss();

        // Loops until no selector can be found, so a box still on its way out cannot be found by
        // the next test.
        runUntil ([parent] { return findOpenSelector (parent) == nullptr; });
    }
}

TEST_F (ColourSwatchTest, ChipOutlineAndContrastingLabel)
{
    for (const auto theme : themes)
    {
        useTheme (theme);

        for (const auto chip : { juce::Colour (0xfff0e8d0), juce::Colour (0xff102030), juce::Colour (0xff3dcc6e) })
        {
            ColourSwatch swatch (chip, "AB");
            swatch.setSize (60, 24);
            const auto image = render (swatch, 1.0f, backdrop);

            // Pixel (6, 12) is inside the chip, clear of outline and label, so it must be the chip
            // colour exactly.
            EXPECT_TRUE (pixelIs (image, 6, 12, chip));
            // The outline is a 1-wide stroke centred on the chip's edge at y 1: half of row 1 is covered.
            EXPECT_TRUE (pixelIs (image, 30, 1, chip.interpolatedWith (chip.overlaidWith (juce::Colour (ThemePalette::overlayLight)), 0.5f), 3));

            // Black or white at alpha 0.8, whichever stands out.
            const auto dark = chip.getPerceivedBrightness() > 0.5f;
            // When dark is true (perceived brightness above 0.5) the label is expected in black,
            // otherwise in white. The average ink in the 24 x 16 box from (18, 4) must be within 4
            // per channel of that colour laid over the chip.
            const auto expected = chip.overlaidWith ((dark ? juce::Colours::black : juce::Colours::white).withAlpha (0.8f));
            EXPECT_LE (channelDistance (inkIn (image, { 18, 4, 24, 16 }, chip), expected), 4);
        }
    }
}

TEST_F (ColourSwatchTest, PickingAColourOnTheDesktop)
{
    ColourSwatch swatch (juce::Colour (0x80ff0000), "P");
    swatch.setSize (40, 20);
    std::vector<juce::Colour> reported;
    swatch.onColourChanged = [&] (juce::Colour c) { reported.push_back (c); };

    swatch.mouseDown (mouseAt (swatch, { 5.0f, 5.0f }));
    ASSERT_TRUE (runUntil ([] { return findOpenSelector (nullptr) != nullptr; }));
    auto* selector = findOpenSelector (nullptr);
    // The swatch's colour differs from this one only in its alpha byte: the selector opens with
    // the colour made fully opaque.
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xffff0000)) << "starts opaque";
    EXPECT_EQ (selector->getWidth(), 200);
    EXPECT_EQ (selector->getHeight(), 260);

    selector->setCurrentColour (juce::Colour (0xff2040a0));
    // The change reaches onColourChanged only through the message loop, hence the wait; the
    // swatch's own colour then follows it.
    ASSERT_TRUE (runUntil ([&] { return ! reported.empty(); }));
    EXPECT_EQ (reported.back(), juce::Colour (0xff2040a0));
    EXPECT_EQ (swatch.getSwatchColour(), juce::Colour (0xff2040a0));

    closeCallOutBoxes (nullptr);
}

TEST_F (ColourSwatchTest, OpensInsideTheContentRoot)
{
    juce::Component root, panel;
    // With this ID on the root, the box is expected as the root's direct child and within its
    // bounds, not on the desktop.
    root.setComponentID ("quarvane.contentRoot");
    root.setSize (600, 400);
    panel.setBounds (100, 50, 300, 200);
    root.addAndMakeVisible (panel);

    ColourSwatch swatch (juce::Colours::orange);
    swatch.setBounds (20, 30, 40, 20);
    panel.addAndMakeVisible (swatch);

    swatch.mouseDown (mouseAt (swatch, { 5.0f, 5.0f }));
    ASSERT_TRUE (runUntil ([&] { return findOpenSelector (&root) != nullptr; }));

    auto* box = findOpenSelector (&root)->getParentComponent();
    EXPECT_EQ (box->getParentComponent(), &root);
    EXPECT_TRUE (root.getLocalBounds().contains (box->getBounds())) << box->getBounds().toString();
    // (140, 90) is the swatch's centre in root coordinates: panel at (100, 50) plus swatch at (20,
    // 30) plus half of its 40 x 20 size.
    EXPECT_FALSE (box->getBounds().contains (juce::Point<int> (140, 90))) << "beside the swatch, not over it";

    closeCallOutBoxes (&root);
}

TEST_F (ColourSwatchTest, DeletedWhileItsSelectorIsOpen)
{
    auto swatch = std::make_unique<ColourSwatch> (juce::Colours::green);
    swatch->setSize (40, 20);
    bool reported = false;
    swatch->onColourChanged = [&] (juce::Colour) { reported = true; };

    swatch->mouseDown (mouseAt (*swatch, { 5.0f, 5.0f }));
    ASSERT_TRUE (runUntil ([] { return findOpenSelector (nullptr) != nullptr; }));

    // A change already on its way, then the swatch goes: nothing may reach it.
    findOpenSelector (nullptr)->setCurrentColour (juce::Colours::blue);
    // The blue change was made before the reset and may still be queued. After the reset, neither
    // it nor the yellow change may reach the callback during 50 ms of dispatching.
    swatch.reset();
    findOpenSelector (nullptr)->setCurrentColour (juce::Colours::yellow);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (reported);

    closeCallOutBoxes (nullptr);
}
