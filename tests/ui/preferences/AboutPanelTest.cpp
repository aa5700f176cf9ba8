/*
 * Builds AboutPanel at its default size and checks where its labels, separator, link and close
 * pill sit, and which keys close it. It also checks that each theme paints the top bar, logo and
 * separator at scales 1 and 2, and writes each render to a PNG in a gallery folder. The fixture's
 * child template finds the nth child of a given kind, in the order the panel holds its children,
 * so the row indices depend on that order.
 */
#include "ui/preferences/AboutPanel.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct AboutPanelTest : KitFixture
    {
        /** A child of the panel by its kind and position among its kind. */
        template <typename Kind>
        static Kind* child (juce::Component& parent, int index = 0)
        {
            // index is counted down only on children of the requested kind, and nullptr comes back
            // when there are fewer than index + 1 of them.
            for (auto* c : parent.getChildren())
                if (auto* k = dynamic_cast<Kind*> (c); k != nullptr && index-- == 0)
                    return k;

            return nullptr;
        }
    };
}

TEST_F (AboutPanelTest, RowsAndCloseTakeTheirPlacesAtTheDefaultSize)
{
    AboutPanel panel ("Version 1.2.2");
    ASSERT_EQ (panel.getWidth(), AboutPanel::defaultWidth);

    struct Row { int index; int y; int height; juce::String text; };
    const Row rows[] {
        { 0, 98, 28, "Quarvane" },
        { 1, 126, 20, "Spectrum Analyzer" },
        { 2, 146, 18, "Version 1.2.2" },
        { 3, 213, 16, "Pellucorde - development" },
        { 4, 229, 16, "Pellucorde - visuals, concepts" },
    };

    for (const auto& row : rows)
    {
        auto* label = child<juce::Label> (panel, row.index);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), row.text);
        // Each label is inset by 12 pixels on both sides, hence the width minus 24.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, row.y, panel.getWidth() - 24, row.height)) << row.text;
    }

    EXPECT_EQ (panel.getSeparatorBounds(), juce::Rectangle<int> (32, 176, panel.getWidth() - 64, 1));
    EXPECT_EQ (child<juce::HyperlinkButton> (panel)->getBounds().getY(), 189);
    // The pill is 74 by 28 and its top sits 40 pixels above the panel's bottom edge.
    EXPECT_EQ (child<PillButton> (panel)->getBounds(), juce::Rectangle<int> (143, panel.getHeight() - 40, 74, 28));
    EXPECT_TRUE (child<juce::Label> (panel, 5)->getText().contains ("JUCE"));
    EXPECT_TRUE (child<juce::Label> (panel, 5)->getText().contains ("FFTW"));
}

TEST_F (AboutPanelTest, EscapeReturnAndClosePillCloseOnlyWithoutModifiers)
{
    AboutPanel panel ("Version 1.2.2");
    auto closes = 0;

    // Even with onClose still empty, Escape is reported as handled.
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "consumed with no handler";

    panel.onClose = [&closes] { ++closes; };

    struct Case { juce::KeyPress key; bool closes; };
    const Case cases[] {
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), false },
        { juce::KeyPress ('x'), false },
    };

    for (const auto& c : cases)
    {
        const auto before = closes;
        // keyPressed returns true exactly when it closes. Modified Escape or Return and any other
        // key return false and leave the handler uncalled.
        EXPECT_EQ (panel.keyPressed (c.key), c.closes) << c.key.getTextDescription();
        EXPECT_EQ (closes - before, c.closes ? 1 : 0) << c.key.getTextDescription();
    }

    child<PillButton> (panel)->triggerClick();
    // triggerClick delivers its click through the message queue, so the loop runs briefly before
    // counting. That makes three closes: Escape, Return and the pill.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (closes, 3);
}

TEST_F (AboutPanelTest, PaintsBarLogoAndSeparatorInEveryThemeAndWritesPictures)
{
    const auto folder = galleryFolder ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto theme : themes)
    {
        useTheme (theme);
        AboutPanel panel ("Version 1.2.2");

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (themeNames[(size_t) theme]) + " x" + juce::String (scale));
            const auto image = render (panel, scale);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("about-") + themeNames[(size_t) theme]
                                                                 + "-x" + juce::String ((int) scale) + ".png")));
            // Converts logical coordinates to physical pixels, truncating toward zero.
            const auto at = [scale] (float x, float y) { return juce::Point<int> ((int) (x * scale), (int) (y * scale)); };

            const auto bar = at (100.0f, 1.0f);
            EXPECT_TRUE (pixelIs (image, bar.x, bar.y, juce::Colour (ThemePalette::accentGreen)));

            const auto separator = at ((float) panel.getWidth() / 2.0f, 176.5f);
            EXPECT_TRUE (pixelIs (image, separator.x, separator.y, juce::Colour (ThemePalette::outline)));

            // The logo's second bar runs the full 60 px height, centred: its middle is green.
            const auto logoWidth = 60.0f * 530.0f / 370.0f;
            const auto logoLeft = ((float) panel.getWidth() - logoWidth) / 2.0f;
            const auto logo = at (logoLeft + logoWidth * 150.0f / 530.0f, 60.0f);
            EXPECT_TRUE (pixelIs (image, logo.x, logo.y, juce::Colour (ThemePalette::accentGreen), 4));

            // x 20 at row 60 lies well left of the logo, where only the surface shows.
            const auto free = at (20.0f, 60.0f);
            EXPECT_TRUE (pixelIs (image, free.x, free.y, juce::Colour (ThemePalette::surface)));
        }
    }
}
