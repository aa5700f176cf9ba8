#include "PreferenceTestSupport.h"

#include "ui/kit/ThemePalette.h"

#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/TracesTab.h"

using namespace PreferenceTest;

namespace
{
    struct TracesPagesInPanel : PreferencesFixture
    {
        /** A press and release on one row of the stacking list and a drag to another. */
        static void dragRow (CurveOrderPanel& list, int from, int to)
        {
            const auto at = [&] (int row) { return KitTest::mouseAt (list, list.rowBounds (row).getCentre().toFloat()); };
            list.mouseDown (at (from));
            list.mouseDrag (at (to));
            list.mouseUp (at (to));
        }

        static void clickAndWait (juce::Button& pill, const std::function<bool()>& done)
        {
            pill.triggerClick();
            EXPECT_TRUE (KitTest::runUntil (done));
        }
    };
}

// The panel's Reset and Cancel pills on the "Traces" page of the editor's own panel: colours on
// the spectrum and the oscilloscope and in the file, and the stacking order, which a Cancel after
// a Reset puts back as found at opening.
TEST_F (TracesPagesInPanel, TracesResetAndCancelThroughThePanel)
{
    openWith ({ { "midColour_2", storedInt (0xff123456) }, { "sideColour_0", storedInt (0xff654321) },
                { "curveDrawOrder", "3,1,2,0,4,5" } });
    auto& spectrum = editor->getSpectrum();
    auto& scope = editor->getOscilloscopeView();
    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    panel->getTabPill (1).triggerClick();
    ASSERT_TRUE (KitTest::runUntil ([&] { return panel->getCurrentPage() == 1; }));
    auto& traces = dynamic_cast<TracesTab&> (panel->getPage (1));
    ASSERT_TRUE (traces.isVisible());
    ASSERT_NE (traces.getCurveOrderPanel(), nullptr);

    // A colour acts on both views at once through the editor's handler.
    traces.getSwatch (1).onColourChanged (juce::Colour (0xff00ffaa));
    EXPECT_EQ (spectrum.getSecondaryColour(), juce::Colour (0xff00ffaa));
    EXPECT_EQ (scope.getSecondaryTraceColour(), juce::Colour (0xff00ffaa));

    // The list stores at once; the oscilloscope follows.
    dragRow (*traces.getCurveOrderPanel(), 2, 1);
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "2,1,0,3,4,5");
    EXPECT_EQ (scope.getTraceOrder(), (std::vector<int> { 2, 1, 0 }));

    clickAndWait (panel->getResetPill(), [&] { return spectrum.getSecondaryColour() == juce::Colour (ThemePalette::accentYellow); });
    EXPECT_EQ (spectrum.getPrimaryColour(), juce::Colour (ThemePalette::accentGreen));
    EXPECT_EQ (scope.getPrimaryTraceColour(), juce::Colour (ThemePalette::accentGreen));
    EXPECT_FALSE (home.readStoredValue ("midColour_2").has_value());
    EXPECT_FALSE (home.readStoredValue ("sideColour_0").has_value());
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "1,2,0,3,4,5");
    EXPECT_EQ (spectrum.getCurveOrder(), CurveOrder::getDefaultOrder());
    EXPECT_TRUE (panel->isVisible());

    clickAndWait (panel->getCancelPill(), [&] { return spectrum.getPrimaryColour() == juce::Colour (0xff123456); });
    EXPECT_EQ (spectrum.getSecondaryColour(), juce::Colour (ThemePalette::accentYellow));   // as found at opening
    EXPECT_EQ (scope.getPrimaryTraceColour(), juce::Colour (0xff123456));
    EXPECT_EQ (home.readStoredValue ("midColour_2"), storedInt (0xff123456));
    EXPECT_EQ (home.readStoredValue ("sideColour_0"), storedInt (0xff654321));
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "3,1,2,0,4,5");        // after a Reset, the order found at opening
    EXPECT_EQ (spectrum.getCurveOrder(), (std::vector<int> { 3, 1, 2, 0, 4, 5 }));
    EXPECT_EQ (scope.getTraceOrder(), (std::vector<int> { 1, 2, 0 }));
    settle();
}

// The "Guidelines" page: Save stores the edited lines, Reset stores the four presets, Cancel puts
// back and stores again the lines found at opening.
TEST_F (TracesPagesInPanel, GuidelinesSaveResetAndCancelThroughThePanel)
{
    openWith ({ { "refLineCount", "2" }, { "refLine0Label", "Ref" }, { "refLine1Slope", "-4.5" } });
    auto& spectrum = editor->getSpectrum();
    ASSERT_EQ (spectrum.getLineCount(), 2);

    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    auto* guidelines = &dynamic_cast<RefLinesTab&> (panel->getPage (2));
    guidelines->addLine();
    guidelines->getRow (2).slope.setValue (6.0, juce::sendNotificationSync);
    // The editor deletes the panel once it has closed.
    const juce::Component::SafePointer<PreferencePanel> saved (panel);
    clickAndWait (panel->getSavePill(), [&] { return saved == nullptr || ! saved->isVisible(); });
    EXPECT_EQ (stored ("refLineCount"), 3.0);
    EXPECT_EQ (stored ("refLine2Slope"), 6.0);
    settle();

    panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    guidelines = &dynamic_cast<RefLinesTab&> (panel->getPage (2));
    guidelines->removeLine (0);
    clickAndWait (panel->getResetPill(), [&] { return spectrum.getLineCount() == 4; });
    EXPECT_EQ (stored ("refLineCount"), 4.0);
    EXPECT_EQ (home.readStoredValue ("refLine3Label"), "Red");
    EXPECT_EQ (home.readStoredValue ("refLine0Label"), "Flat");

    clickAndWait (panel->getCancelPill(), [&] { return spectrum.getLineCount() == 3; });
    EXPECT_EQ (spectrum.getLineLabel (0), "Ref");
    EXPECT_FLOAT_EQ (spectrum.getLineSlope (1), -4.5f);
    EXPECT_FLOAT_EQ (spectrum.getLineSlope (2), 6.0f);
    EXPECT_EQ (stored ("refLineCount"), 3.0);                 // stored again as put back
    EXPECT_EQ (home.readStoredValue ("refLine0Label"), "Ref");
    EXPECT_FALSE (home.readStoredValue ("refLine3Label").has_value());
    settle();
}

TEST_F (TracesPagesInPanel, PicturesOfBothPagesInThePanelKeepTheButtonsClear)
{
    const auto folder = KitTest::galleryFolder ("preferences-gallery");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto theme : KitTest::themes)
    {
        editor.reset();
        openWith ({ { "uiTheme", juce::String (theme) }, { "refLineCount", "5" }, { "refLine1Enabled", "1" },
                    { "refLine4Label", "Mix bus" }, { "sideColour_" + juce::String (theme), storedInt (0xffd05a8a) } });
        ASSERT_EQ (ThemePalette::themeIndex, theme);
        auto* panel = clickSettings();
        ASSERT_NE (panel, nullptr);

        for (const auto& [page, name] : { std::pair (1, "traces"), std::pair (2, "guidelines") })
        {
            panel->showTab (page);
            const auto& shown = panel->getPage (page);
            const auto lowest = panel->getLocalArea (&shown, shown.getSectionBoxes().back());
            EXPECT_LE (lowest.getBottom(), panel->getSavePill().getY()) << name;

            for (const auto scale : { 1.0f, 2.0f })
            {
                const auto image = KitTest::render (*panel, scale);
                EXPECT_TRUE (KitTest::writePng (image, folder.getChildFile (juce::String ("panel-") + name + "-"
                                                                            + KitTest::themeNames[(size_t) theme] + "-x"
                                                                            + juce::String ((int) scale) + ".png")));
                const auto edge = juce::Point<float> ((float) lowest.getCentreX(), (float) lowest.getBottom() - 1.0f) * scale;
                EXPECT_TRUE (KitTest::pixelIs (image, (int) edge.x, (int) edge.y, juce::Colour (ThemePalette::outline), 40))
                    << name << " " << theme << " x" << scale;
            }
        }

        panel->cancel();
        settle();
    }
}

// Six "Ghost" layers may be stored; the stacking list on the "Traces" page shows all six rows
// inside its box, and each can be picked up and dragged.
TEST_F (TracesPagesInPanel, AllSixStoredRowsFitTheStackingListAndCanBeDragged)
{
    openWith ({ { "curveDrawOrder", "0,0,0,0,0,0" } });
    auto* panel = clickSettings();
    ASSERT_NE (panel, nullptr);
    panel->showTab (1);

    auto* list = dynamic_cast<TracesTab&> (panel->getPage (1)).getCurveOrderPanel();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getRows().size(), 6u);

    const auto picture = KitTest::render (*list);
    const auto surface = juce::Colour (ThemePalette::surface);
    const auto gallery = KitTest::galleryFolder ("preferences-gallery");
    ASSERT_TRUE (gallery.createDirectory());
    EXPECT_TRUE (KitTest::writePng (picture, gallery.getChildFile ("stacking-six-rows.png")));

    for (int row = 0; row < 6; ++row)
    {
        const auto bounds = list->rowBounds (row);
        EXPECT_TRUE (list->getLocalBounds().contains (bounds)) << "row " << row << " lies in the list";
        EXPECT_EQ (list->rowAt (bounds.getCentreY()), row);

        // The row's outline shows along its top edge, its name inside it.
        EXPECT_NE (picture.getPixelAt (bounds.getCentreX(), bounds.getY()), surface) << "row " << row;

        bool nameShows = false;

        for (int x = bounds.getX() + 8; x < bounds.getX() + 60 && ! nameShows; ++x)
            nameShows = KitTest::channelDistance (picture.getPixelAt (x, bounds.getCentreY()), surface) > 40;

        EXPECT_TRUE (nameShows) << "row " << row;
    }

    // The last row is picked up and dragged to the top.
    const auto centreOf = [list] (int row) { return list->rowBounds (row).getCentre().toFloat(); };
    list->mouseDown (KitTest::mouseAt (*list, centreOf (5)));
    EXPECT_EQ (list->getDragRow(), 5);

    for (int row = 4; row >= 0; --row)
        list->mouseDrag (KitTest::mouseAt (*list, centreOf (row)));

    EXPECT_EQ (list->getDragRow(), 0);
    list->mouseUp (KitTest::mouseAt (*list, centreOf (0)));
    EXPECT_EQ (list->getDragRow(), -1);
}
