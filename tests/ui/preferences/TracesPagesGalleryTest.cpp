/*
 * Renders the Traces and Guidelines pages on their own at 1x and 2x in each theme and writes each
 * picture as a PNG to a gallery folder. Sampled pixels are then checked: swatches in their own
 * colours, row names in muted text, surfaces kept clear. Each page is built over the fixture's
 * spectrum view, so its state comes from that view.
 */
#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/TracesTab.h"

#include "ui/views/SpectrumTestSupport.h"

using namespace SpectrumTest;
using KitTest::channelDistance;
using KitTest::inkIn;
using KitTest::over;
using KitTest::pixelIs;

namespace
{
    struct TracesPagesGallery : SpectrumFixture
    {
        const juce::File folder = KitTest::galleryFolder ("preferences-gallery");

        // If the folder cannot be created, the test stops here before any rendering.
        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

        // Builds names such as "traces-<theme>-x2.png"; the scale is cast to int, so 1.0 gives
        // "x1".
        void write (const juce::Image& image, const char* page, int theme, float scale) const
        {
            EXPECT_TRUE (KitTest::writePng (image, folder.getChildFile (juce::String (page) + "-" + KitTest::themeNames[(size_t) theme]
                                                                        + "-x" + juce::String ((int) scale) + ".png")));
        }

        /** A device pixel at a page position rendered at a scale. */
        static juce::Point<int> at (juce::Point<int> p, float scale)
        {
            // Scales page coordinates to image pixels and truncates, e.g. (13, 7) at 2.0 gives
            // (26, 14).
            return { (int) ((float) p.x * scale), (int) ((float) p.y * scale) };
        }

        /** The page as the panel holds it: the panel's size for a page, on the panel's surface. */
        template <typename Page>
        static void showAsInPanel (Page& page)
        {
            // 496 by 464 is the page size the panel gives; the strip check below samples 20 pixels
            // above this height.
            page.setBounds (0, 0, 496, 464);
            page.setVisible (true);
            page.applyTheme();
        }
    };
}

TEST_F (TracesPagesGallery, TracesPageInEveryThemeAndScale)
{
    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);
        view->applyThemeColours();
        // A user-chosen colour, so at least one swatch shows a colour not taken from the theme.
        view->setSecondaryColour (juce::Colour (0xffd05a8a));     // one colour of the user's own
        std::function<void()> noCallback;
        // The empty callback is passed by address; the view serves as both the first and the third
        // argument.
        TracesTab page (view.get(), &noCallback, view.get(), nullptr);
        showAsInPanel (page);
        const juce::Colour surface (ThemePalette::surface);
        auto& list = *page.getCurveOrderPanel();

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (KitTest::themeNames[(size_t) theme]) + " x" + juce::String (scale));
            const auto image = KitTest::render (page, scale, surface);
            write (image, "traces", theme, scale);

            for (int i = 0; i < TracesTab::numColours; ++i)
            {
                const auto& swatch = page.getSwatch (i);
                const auto centre = at (swatch.getBounds().getCentre(), scale);
                EXPECT_TRUE (pixelIs (image, centre.x, centre.y, swatch.getSwatchColour())) << i;
            }

            // The list's rows, their names in the muted text colour on the list's surface.
            const auto firstRow = list.rowBounds (0) + list.getPosition();
            const auto name = juce::Rectangle<int> (firstRow.getX() + 8, firstRow.getY() + 8, 80, 16);
            // An 80 by 16 area inset 8 pixels from the row corner holds the name; its ink must lie
            // within 40 of the muted text colour.
            EXPECT_LE (channelDistance (inkIn (image, name * scale, surface), juce::Colour (ThemePalette::textMuted)), 40);
            const auto inside = at ({ firstRow.getCentreX(), firstRow.getY() + 3 }, scale);
            // Three pixels below the row's top edge, at its centre, only the surface shows.
            EXPECT_TRUE (pixelIs (image, inside.x, inside.y, surface));

            // The box of the list stops above the panel's button strip.
            const auto strip = at ({ 248, 464 - 20 }, scale);
            EXPECT_TRUE (pixelIs (image, strip.x, strip.y, surface));
        }
    }
}

TEST_F (TracesPagesGallery, GuidelinesPageInEveryThemeAndScale)
{
    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);
        makeView (1100, 600);
        view->setLineEnabled (1, true);
        view->setLineEnabled (3, true);
        const auto added = view->addLine();
        view->setLineLabel (added, "Mix bus target");
        view->setLineSlope (added, -2.5f);
        view->setLineAnchorDb (added, -18.0f);
        RefLinesTab page (view.get());
        showAsInPanel (page);
        const juce::Colour surface (ThemePalette::surface);

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (KitTest::themeNames[(size_t) theme]) + " x" + juce::String (scale));
            const auto image = KitTest::render (page, scale, surface);
            write (image, "guidelines", theme, scale);

            for (int i = 0; i < view->getLineCount(); ++i)
            {
                auto& row = page.getRow (i);
                // The colour button's centre, moved from row to page coordinates, must show that
                // line's colour.
                const auto swatch = at (row.getPosition() + row.colour.getBounds().getCentre(), scale);
                EXPECT_TRUE (pixelIs (image, swatch.x, swatch.y, view->getLineColour (i))) << i;

                // The "x" pill's letter in the grey accent.
                const auto remove = (row.remove.getBounds() + row.getPosition()).reduced (5);
                EXPECT_LE (channelDistance (inkIn (image, remove * scale, juce::Colour (ThemePalette::buttonFill)),
                                            juce::Colour (ThemePalette::neutralGrey)), 60) << i;
            }

            // The label editor's text on the surface colour.
            auto& editor = page.getRow (4).label;
            // Row 4's label editor, in page coordinates; its text ink must be within 60 of the
            // theme's text colour.
            const auto text = editor.getBounds() + page.getRow (4).getPosition();
            EXPECT_LE (channelDistance (inkIn (image, text * scale, surface), juce::Colour (ThemePalette::text)), 60);
        }
    }
}
