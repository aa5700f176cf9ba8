/*
 * Checks the list that reorders the spectrum's trace curves, which shows trace ids 0 to 2 front
 * first. The fixture stores a text order through UserSettings, builds a spectrum view and an
 * oscilloscope that read it, and then builds the panel over both. Tests drive the panel with mouse
 * events at a fixed x and a row's y. They then compare the shown rows, the view's curve order, the
 * stored "curveDrawOrder" value and the scope's trace order. A drag only reorders the rows; the
 * release writes the order to the view, the settings and the scope.
 */
#include "ui/preferences/CurveOrderPanel.h"

#include "services/UserSettings.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumTestSupport.h"

using namespace SpectrumTest;
using KitTest::mouseAt;

namespace
{
    // Pure red and pure blue, given to the primary and secondary curves so that rendered pixels
    // show which curve lies on top.
    const juce::Colour red { 0xffff0000 }, blue { 0xff0000ff };

    // A pixel counts as one colour only if that channel is above 120 and beats each other channel
    // by more than 60. For example, (200, 100, 100) is reddish, while an even blend such as (128,
    // 0, 128) is neither reddish nor bluish.
    bool isReddish (juce::Colour c) { return c.getRed() > 120 && c.getRed() > c.getBlue() + 60 && c.getRed() > c.getGreen() + 60; }
    bool isBluish (juce::Colour c)  { return c.getBlue() > 120 && c.getBlue() > c.getRed() + 60 && c.getBlue() > c.getGreen() + 60; }

    /** A spectrum of its own (SpectrumFixture), an oscilloscope and the list over both. */
    struct CurveOrderPanelTest : SpectrumFixture
    {
        // Built with the fixture, so tests that call makePanel directly still have a scope;
        // withStoredOrder replaces it with one that reads the newly stored order.
        std::unique_ptr<OscilloscopeView> scope = std::make_unique<OscilloscopeView>();
        std::unique_ptr<CurveOrderPanel> panel;

        /** Stores an order, rebuilds the spectrum and the scope to read it, then builds the list. */
        CurveOrderPanel& withStoredOrder (const juce::String& text, bool withScope = true)
        {
            // The save must come before makeView and the new scope, because both read the stored
            // order only when they are built.
            UserSettings::saveCurveDrawOrder (text);
            makeView (1100, 600);
            scope = std::make_unique<OscilloscopeView>();
            return makePanel (withScope);
        }

        CurveOrderPanel& makePanel (bool withScope = true)
        {
            // With withScope false the panel gets a null scope, and later tests check that
            // releases then leave the scope's order unchanged.
            panel = std::make_unique<CurveOrderPanel> (view.get(), withScope ? scope.get() : nullptr);
            panel->setSize (464, 180);
            panel->setVisible (true);
            return *panel;
        }

        juce::StringArray shownNames() const
        {
            juce::StringArray names;

            // getRows gives layer ids front first, so the joined names can be compared directly
            // with a case's expected text.
            for (const auto id : panel->getRows())
                names.add (CurveOrderPanel::layerName (id));

            return names;
        }

        /** The y of a row's centre, from the list's own row geometry. */
        int rowCentre (int row) const { return panel->rowBounds (row).getCentreY(); }

        // The x of 100 lies inside every row, so only the y decides which row a press, drag or
        // release hits.
        void press (int y)   { panel->mouseDown (mouseAt (*panel, { 100.0f, (float) y })); }
        void dragTo (int y)  { panel->mouseDrag (mouseAt (*panel, { 100.0f, (float) y })); }
        void release (int y) { panel->mouseUp (mouseAt (*panel, { 100.0f, (float) y })); }

        // "(none)" marks a key that was never written, which is how the drag test proves that
        // nothing is stored before the release.
        juce::String storedOrder() const { return home.readStoredValue ("curveDrawOrder").value_or ("(none)"); }
    };
}

TEST_F (CurveOrderPanelTest, RowsListTheTracesOfTheStoredOrderFrontFirst)
{
    // Rows are the ids below 3, taken from the stored order and reversed, with 0 Ghost, 1 Primary
    // and 2 Secondary. For example, "2,5,0,4,1,3" keeps 2,0,1, which reversed is 1,0,2: Primary,
    // Ghost, Secondary. Repeats stay as separate rows, and an order made only of 3s gives no rows.
    const struct { const char* stored; const char* shown; } cases[] {
        { "",                "Ghost,Secondary,Primary" },       // the default order 1,2,0,3,4,5
        { "3,1,2,0,4,5",     "Ghost,Secondary,Primary" },
        { "2,5,0,4,1,3",     "Primary,Ghost,Secondary" },
        { "0,0,0,0,0,0",     "Ghost,Ghost,Ghost,Ghost,Ghost,Ghost" },
        { "3,3,3,3,3,3",     "" },
    };

    for (const auto& c : cases)
    {
        withStoredOrder (c.stored);
        EXPECT_EQ (shownNames().joinIntoString (","), c.shown) << c.stored;
    }

    // Ids 3 to 5 have names of their own even though they are never rows, and any id outside 0 to
    // 5 is "Unknown".
    for (const auto& [id, name] : { std::pair { 3, "Peak Hold" }, std::pair { 4, "Reference Lines" },
                                    std::pair { 5, "Target Curve" }, std::pair { 6, "Unknown" }, std::pair { -1, "Unknown" } })
        EXPECT_EQ (CurveOrderPanel::layerName (id), name);
}

TEST_F (CurveOrderPanelTest, PressesSelectTheNearestRowAndAnEmptyListIgnoresTheMouse)
{
    makePanel();

    // rowAt clamps to the first and last rows. The border between rows 0 and 1 lies at y = 44 (8 +
    // 36), so 43 still hits row 0 and 44 hits row 1.
    const struct { int y; int row; } cases[] {
        { -40, 0 }, { 0, 0 }, { rowCentre (0), 0 }, { 8 + 36 - 1, 0 }, { 8 + 36, 1 },
        { rowCentre (2), 2 }, { 400, 2 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (panel->rowAt (c.y), c.row) << c.y;
        press (c.y);
        EXPECT_EQ (panel->getDragRow(), c.row) << c.y;
        release (c.y);
        // A release always clears the drag row, even when no move happened.
        EXPECT_EQ (panel->getDragRow(), -1);
    }

    // Six threes list no trace: nothing is selected, swapped or stored.
    withStoredOrder ("3,3,3,3,3,3");
    // With no rows, rowAt gives -1 even where a row would be, so the press selects nothing and the
    // drag has nothing to move.
    EXPECT_EQ (panel->rowAt (rowCentre (0)), -1);
    press (rowCentre (0));
    dragTo (rowCentre (0) + 100);
    EXPECT_EQ (panel->getDragRow(), -1);
    release (rowCentre (0) + 100);
    EXPECT_EQ (view->getCurveOrder(), std::vector<int> (6, 3));
    EXPECT_EQ (storedOrder(), "3,3,3,3,3,3");
}

TEST_F (CurveOrderPanelTest, AReleasePutsTheTracesBehindTheOtherLayersAndStoresAtOnce)
{
    withStoredOrder ("3,1,2,0,4,5");
    press (rowCentre (1));
    release (rowCentre (1));

    // A release with no move still applies the order. The rows Ghost, Secondary, Primary become
    // traces 1,2,0 at the back, followed by the other layers 3,4,5 in their old relative order.
    EXPECT_EQ (view->getCurveOrder(), (std::vector<int> { 1, 2, 0, 3, 4, 5 }));
    EXPECT_EQ (storedOrder(), "1,2,0,3,4,5");
    EXPECT_EQ (scope->getTraceOrder(), (std::vector<int> { 1, 2, 0 }));

    // Without a scope the order is still applied and stored.
    withStoredOrder ("4,0,5,1,3,2", false);
    // The panel was built without this scope, so its current order is saved here to prove that the
    // release leaves it alone.
    const auto scopeOrder = scope->getTraceOrder();
    press (rowCentre (0));
    release (rowCentre (0));
    // The traces from "4,0,5,1,3,2", shown Secondary, Primary, Ghost, come back first as 0,1,2.
    // The other layers keep their relative order 4,5,3.
    EXPECT_EQ (view->getCurveOrder(), (std::vector<int> { 0, 1, 2, 4, 5, 3 }));
    EXPECT_EQ (storedOrder(), "0,1,2,4,5,3");
    EXPECT_EQ (scope->getTraceOrder(), scopeOrder);
}

TEST_F (CurveOrderPanelTest, ADragSwapsStepByStepOnlyPastEighteenPixels)
{
    makePanel();   // Ghost, Secondary, Primary
    // The press starts on row 0's last pixel, so the row is crossed after one pixel while the swap
    // still needs a drag of more than 18.
    const auto bottomOfFirst = panel->rowBounds (0).getBottom() - 1;

    press (bottomOfFirst);
    dragTo (bottomOfFirst + 18);           // over the second row, but not far enough
    EXPECT_EQ (panel->getHoverRow(), 1);
    EXPECT_EQ (shownNames().joinIntoString (","), "Ghost,Secondary,Primary");
    dragTo (bottomOfFirst + 19);
    EXPECT_EQ (shownNames().joinIntoString (","), "Secondary,Ghost,Primary");
    // The dragged row follows the moved trace, so Ghost is now tracked as row 1.
    EXPECT_EQ (panel->getDragRow(), 1);

    // On to the third row, then back: each step needs more than 18 pixels from the last swap.
    const auto topOfThird = panel->rowBounds (2).getY();
    dragTo (topOfThird);
    EXPECT_EQ (shownNames().joinIntoString (","), "Secondary,Primary,Ghost");
    dragTo (topOfThird - 18);
    EXPECT_EQ (panel->getHoverRow(), 1);
    EXPECT_EQ (shownNames().joinIntoString (","), "Secondary,Primary,Ghost");
    dragTo (topOfThird - 19);
    EXPECT_EQ (shownNames().joinIntoString (","), "Secondary,Ghost,Primary");

    // Nothing is stored before the release.
    EXPECT_EQ (storedOrder(), "(none)");
    release (topOfThird - 19);
    // Rows Secondary, Ghost, Primary, read back to front, give 1,0,2, and the other layers follow
    // as 3,4,5.
    EXPECT_EQ (storedOrder(), "1,0,2,3,4,5");
    EXPECT_EQ (view->getCurveOrder(), (std::vector<int> { 1, 0, 2, 3, 4, 5 }));
    EXPECT_EQ (scope->getTraceOrder(), (std::vector<int> { 1, 0, 2 }));
    EXPECT_EQ (panel->getHoverRow(), -1);
}

TEST_F (CurveOrderPanelTest, TheSpectrumDrawsTheDraggedCurveInFront)
{
    // The same signal goes to both channels, so the two curves overlap and only the draw order
    // decides which colour shows.
    view->setChannelMode (1);   // identical channels: the primary and secondary curves coincide
    view->setPrimaryColour (red);
    view->setSecondaryColour (blue);
    Signal same { 1000.0f, 0.5f, 0.5f, true };
    feed (*view, same, settleFrames);
    makePanel();

    // Where the two curves cross the 1 kHz column, from the spectrum's own axis.
    const auto plot = view->getPlotBounds();
    // The pixel area spans 700 Hz to 1400 Hz across the full plot height, which brackets the 1 kHz
    // peak where both curves are drawn.
    const auto column = juce::Rectangle<float> (xOf (*view, 700.0f), plot.getY(),
                                                xOf (*view, 1400.0f) - xOf (*view, 700.0f), plot.getHeight());
    // Each call renders the view again, so a count always reflects the order current at that
    // moment.
    const auto count = [&] (auto&& test)
    {
        const auto image = render (*view);
        int n = 0;

        for (int y = (int) column.getY(); y < (int) column.getBottom(); ++y)
            for (int x = (int) column.getX(); x < (int) column.getRight(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    // The front curve must cover more than ten times as many pixels as the back one, plus 20,
    // which allows for a few pixels of antialiased edge.
    EXPECT_GT (count (isBluish), 10 * count (isReddish) + 20);   // secondary in front by default

    // Primary from the bottom row to the top.
    press (rowCentre (2));
    dragTo (rowCentre (1));
    dragTo (rowCentre (0));
    release (rowCentre (0));
    ASSERT_EQ (shownNames().joinIntoString (","), "Primary,Ghost,Secondary");
    // The rows Primary, Ghost, Secondary are read back to front, so the order puts 1 last among
    // the traces and it is drawn in front.
    EXPECT_EQ (view->getCurveOrder(), (std::vector<int> { 2, 0, 1, 3, 4, 5 }));
    EXPECT_GT (count (isReddish), 10 * count (isBluish) + 20);
}

TEST_F (CurveOrderPanelTest, ResetStoresTheDefaultOrderAndHandsItToTheScope)
{
    withStoredOrder ("5,4,3,2,1,0");
    EXPECT_EQ (shownNames().joinIntoString (","), "Ghost,Primary,Secondary");
    // The reset reaches the view, the stored text, the scope and the shown rows together, without
    // any mouse events.
    panel->resetOrder();
    EXPECT_EQ (view->getCurveOrder(), CurveOrder::getDefaultOrder());
    EXPECT_EQ (storedOrder(), "1,2,0,3,4,5");
    EXPECT_EQ (scope->getTraceOrder(), (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ (shownNames().joinIntoString (","), "Ghost,Secondary,Primary");
}

TEST_F (CurveOrderPanelTest, TheDraggedAndHoveredRowsAreTintedOnTheSurface)
{
    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);
        makePanel();
        const auto bottomOfFirst = panel->rowBounds (0).getBottom() - 1;
        press (bottomOfFirst);
        dragTo (bottomOfFirst + 10);           // over the second row, too short to swap
        ASSERT_EQ (panel->getDragRow(), 0);
        ASSERT_EQ (panel->getHoverRow(), 1);

        const juce::Colour surface (ThemePalette::surface);
        // Rendered over a red backdrop, so that any pixel the panel leaves unpainted would fail
        // the surface checks.
        const auto image = KitTest::render (*panel, 1.0f, juce::Colours::red);
        // The probe sits 60 pixels right of a row's centre, away from the name drawn at the left,
        // so it reads only the row's fill.
        const auto blank = [&] (int row) { return panel->rowBounds (row).getCentre() + juce::Point<int> (60, 0); };

        EXPECT_TRUE (KitTest::pixelIs (image, 2, 2, surface)) << theme;
        // The dragged row carries a stronger blue tint (alpha 0x4c) than the hovered row (0x26),
        // and any other row keeps the plain surface.
        EXPECT_TRUE (KitTest::pixelIs (image, blank (0).x, blank (0).y, KitTest::over (surface, ThemePalette::controlBlue, 0x4c), 2)) << theme;
        EXPECT_TRUE (KitTest::pixelIs (image, blank (1).x, blank (1).y, KitTest::over (surface, ThemePalette::controlBlue, 0x26), 2)) << theme;
        EXPECT_TRUE (KitTest::pixelIs (image, blank (2).x, blank (2).y, surface)) << theme;

        // The names in the muted text colour, at the left of each row.
        const auto name = juce::Rectangle<int> (16, panel->rowBounds (2).getY(), 80, 32);
        EXPECT_LE (KitTest::channelDistance (KitTest::inkIn (image, name, surface), juce::Colour (ThemePalette::textMuted)), 40) << theme;
        release (bottomOfFirst + 10);
    }
}
