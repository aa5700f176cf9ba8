/*
 * Tests the traces preferences page against a real editor, covering its four colour swatches and
 * its stacking list. The swatches write into the spectrum's colour settings and the oscilloscope,
 * and the list reorders the spectrum's curves. The fixture builds the page as the panel does, with
 * a callback that counts changes and resyncs the scope, so each check compares spectrum, scope and
 * swatch together. Colours reach the file only through the spectrum group's save, while the
 * stacking order is stored at once. Reset clears the stored colour keys, and revert restores the
 * colours and keys found at opening.
 */
#include "ui/preferences/TracesTab.h"

#include "services/UserSettings.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/kit/MonoFont.h"
#include "ui/preferences/PreferenceTestSupport.h"

using namespace EditorTest;
using PreferenceTest::storedInt;

namespace
{
    using Getter = juce::Colour (IColorSettings::*)() const;
    using ScopeGetter = juce::Colour (OscilloscopeView::*)() const noexcept;

    // The four swatches, in the page's order.
    const struct ColourRow
    {
        const char* label;
        // Stem of the stored key: UserSettings::indexedKey joins it with a theme index, giving
        // keys such as "midColour_2" for theme 2.
        const char* stem;
        Getter spectrum;
        ScopeGetter scope;
        // Pointer to the palette field that holds this row's colour when nothing is stored, so
        // accentsOf can read any theme's four colours.
        juce::uint32 ThemePalette::Colours::* accent;
    } colourRows[] {
        { "Primary",     "midColour",     &IColorSettings::getPrimaryColour,            &OscilloscopeView::getPrimaryTraceColour,            &ThemePalette::Colours::accentGreen },
        { "Secondary",   "sideColour",    &IColorSettings::getSecondaryColour,          &OscilloscopeView::getSecondaryTraceColour,          &ThemePalette::Colours::accentYellow },
        { "Reference P", "refMidColour",  &IColorSettings::getReferencePrimaryColour,   &OscilloscopeView::getReferencePrimaryTraceColour,   &ThemePalette::Colours::accentBlue },
        { "Reference S", "refSideColour", &IColorSettings::getReferenceSecondaryColour, &OscilloscopeView::getReferenceSecondaryTraceColour, &ThemePalette::Colours::accentPink },
    };

    /** A real editor over a fresh home, and the page built as the panel builds it, with the
        panel's colour callback doing what the editor's handler does.
    */
    struct TracesTabTest : EditorFixture
    {
        // Counts calls of the colour callback, so a test can check that each swatch change reports
        // exactly once.
        int notifications = 0;
        // Kept in the fixture because the page is given its address; declared before tab, so it is
        // destroyed after the page that points at it.
        std::function<void()> onColoursChanged;
        std::unique_ptr<TracesTab> tab;

        TracesTab& openPage (bool withSpectrum = true)
        {
            // Reuses the open editor, so a second call builds a fresh page over the same editor
            // and home, replacing the previous page.
            auto& e = editor != nullptr ? *editor : open();
            onColoursChanged = [this] { ++notifications; editor->syncScopeColours(); };
            auto& spectrum = e.getSpectrum();
            // The spectrum serves as the colour settings and, only when withSpectrum is true, as
            // the source of the curve order; without it the page has no stacking list.
            tab = std::make_unique<TracesTab> (&spectrum, &onColoursChanged, withSpectrum ? &spectrum : nullptr,
                                               &e.getOscilloscopeView());
            // The 496 by 464 size is the one the layout test's expected rectangles are worked
            // from.
            tab->setBounds (0, 0, 496, 464);
            tab->setVisible (true);
            tab->applyTheme();
            return *tab;
        }

        SpectrumAnalyzer& spectrum() { return editor->getSpectrum(); }
        OscilloscopeView& scope()    { return editor->getOscilloscopeView(); }

        /** The colour each row shows on the spectrum, the oscilloscope and the swatch. */
        void expectColours (const std::array<juce::Colour, 4>& expected, const char* when)
        {
            for (int i = 0; i < 4; ++i)
            {
                const auto& row = colourRows[i];
                // Bound as IColorSettings so that the row's pointer to an IColorSettings getter
                // can be applied.
                const IColorSettings& colours = spectrum();
                EXPECT_EQ ((colours.*row.spectrum)(), expected[(size_t) i]) << row.label << " " << when;
                EXPECT_EQ ((scope().*row.scope)(), expected[(size_t) i]) << row.label << " " << when;
                EXPECT_EQ (tab->getSwatch (i).getSwatchColour(), expected[(size_t) i]) << row.label << " " << when;
            }
        }

        // Collects every stored pair whose key contains "Colour_" in any case, which takes the
        // indexed colour keys of all themes and leaves "curveDrawOrder" out.
        std::map<juce::String, juce::String> storedColourKeys() const
        {
            auto stored = home.readStoredValues();
            std::map<juce::String, juce::String> colours;

            for (const auto& [key, value] : stored)
                if (key.containsIgnoreCase ("Colour_"))
                    colours[key] = value;

            return colours;
        }

        static std::array<juce::Colour, 4> accentsOf (int theme)
        {
            const auto& palette = ThemePalette::coloursOf (theme);
            std::array<juce::Colour, 4> accents;

            for (int i = 0; i < 4; ++i)
                accents[(size_t) i] = juce::Colour (palette.*colourRows[i].accent);

            return accents;
        }

        /** A press and release on a row of the stacking list. */
        void clickRow (int row)
        {
            auto& list = *tab->getCurveOrderPanel();
            // Press and release at one point, with no drag between them.
            const auto event = KitTest::mouseAt (list, list.rowBounds (row).getCentre().toFloat());
            list.mouseDown (event);
            list.mouseUp (event);
        }

        // Presses on row from, drags across each row in between one step at a time, then releases
        // on row to; dragRow (0, 2) drags over row 1, then row 2.
        void dragRow (int from, int to)
        {
            auto& list = *tab->getCurveOrderPanel();
            list.mouseDown (KitTest::mouseAt (list, list.rowBounds (from).getCentre().toFloat()));

            for (int row = from; row != to;)
            {
                row += to > from ? 1 : -1;
                list.mouseDrag (KitTest::mouseAt (list, list.rowBounds (row).getCentre().toFloat()));
            }

            list.mouseUp (KitTest::mouseAt (list, list.rowBounds (to).getCentre().toFloat()));
        }
    };
}

TEST_F (TracesTabTest, EachSwatchShowsTheSpectrumsColourActsAtOnceAndIsStoredWithTheSpectrumGroup)
{
    home.writeStoredValues ({ { "midColour_2", storedInt (0xff102030) } });
    openPage();
    const auto theme = ThemePalette::themeIndex;
    // The seeded key carries index 2, so it only applies while the fixture's theme is 2.
    ASSERT_EQ (theme, 2);

    auto expected = accentsOf (theme);
    expected[0] = juce::Colour (0xff102030);
    expectColours (expected, "at construction");

    for (int i = 0; i < 4; ++i)
    {
        const auto& row = colourRows[i];
        // A distinct colour per row: 0xff203040 for row 0, 0xff314151 for row 1, and so on.
        const juce::Colour chosen (0xff203040 + 0x111111u * (juce::uint32) i);
        auto& swatch = tab->getSwatch (i);
        swatch.setSwatchColour (chosen);      // what the colour selector does before it reports
        swatch.onColourChanged (chosen);
        expected[(size_t) i] = chosen;

        expectColours (expected, row.label);
        EXPECT_EQ (notifications, i + 1);
        // Not stored at once: the file holds what it held.
        EXPECT_EQ (storedColourKeys(), (std::map<juce::String, juce::String> { { "midColour_2", storedInt (0xff102030) } })) << row.label;
    }

    // The panel's Save stores them with the spectrum group, under the current theme.
    UserSettings::saveSpectrumSettings (spectrum());

    // After the save each row is stored under its stem and the current theme, holding the chosen
    // ARGB value.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (home.readStoredValue (UserSettings::indexedKey (colourRows[i].stem, theme)),
                   storedInt (expected[(size_t) i].getARGB())) << colourRows[i].label;
}

TEST_F (TracesTabTest, ResetStoresDefaultsAndCancelPutsBackTheColoursAndEveryStoredColourKey)
{
    // Colour keys under three different themes, so the check covers keys beyond the current
    // theme's.
    const std::map<juce::String, juce::String> keys { { "midColour_2", storedInt (0xff102030) },
                                                      { "refSideColour_0", storedInt (0xff405060) },
                                                      { "sideColour_1", storedInt (0xff708090) } };
    home.writeStoredValues ({ keys.begin(), keys.end() });
    UserSettings::saveCurveDrawOrder ("3,1,2,0,4,5");
    openPage();
    // What the page found at opening: theme 2's defaults, with the primary colour taken from its
    // stored key.
    auto found = accentsOf (2);
    found[0] = juce::Colour (0xff102030);

    // A change made before the reset, so the revert below must reach back past both the change and
    // the reset.
    tab->getSwatch (3).onColourChanged (juce::Colour (0xff00ff00));
    const auto before = notifications;

    tab->resetToDefaults();
    expectColours (accentsOf (2), "after reset");
    EXPECT_GT (notifications, before);
    EXPECT_TRUE (storedColourKeys().empty());                                   // all twelve keys gone
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "1,2,0,3,4,5");          // stored at once
    EXPECT_EQ (spectrum().getCurveOrder(), CurveOrder::getDefaultOrder());
    // The scope shows the trace order 1, 2, 0 both for this default order and, after the revert,
    // for 3, 1, 2, 0, 4, 5.
    EXPECT_EQ (scope().getTraceOrder(), (std::vector<int> { 1, 2, 0 }));

    // Cancel: the colours and the order found at opening, on screen and in the file.
    tab->revertChanges();
    expectColours (found, "after cancel");
    EXPECT_EQ (storedColourKeys(), keys);
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "3,1,2,0,4,5");
    EXPECT_EQ (spectrum().getCurveOrder(), (std::vector<int> { 3, 1, 2, 0, 4, 5 }));
    EXPECT_EQ (scope().getTraceOrder(), (std::vector<int> { 1, 2, 0 }));
}

TEST_F (TracesTabTest, TheStackingOrderIsStoredAtOnceAndSurvivesCancel)
{
    openPage();
    auto& list = *tab->getCurveOrderPanel();
    // The rows are the first three curves of the order in reverse: the default order 1, 2, 0 lists
    // as 0, 2, 1.
    EXPECT_EQ (list.getRows(), (std::vector<int> { 0, 2, 1 }));      // listed as the page became visible

    // Moving curve 0 from the top row to the bottom makes the rows 2, 1, 0, which is stored as the
    // order 0, 1, 2, 3, 4, 5.
    dragRow (0, 2);                                                  // the ghost to the back
    EXPECT_EQ (list.getRows(), (std::vector<int> { 2, 1, 0 }));
    EXPECT_EQ (spectrum().getCurveOrder(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "0,1,2,3,4,5");
    EXPECT_EQ (scope().getTraceOrder(), (std::vector<int> { 0, 1, 2 }));

    // The order was stored at once, so revert leaves it as it is.
    tab->revertChanges();
    EXPECT_EQ (spectrum().getCurveOrder(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), "0,1,2,3,4,5");

    // A second page opened later lists the stored order.
    clickRow (1);
    // The new page replaces the old one and builds its list from the stored order.
    openPage();
    EXPECT_EQ (tab->getCurveOrderPanel()->getRows(), (std::vector<int> { 2, 1, 0 }));
}

TEST_F (TracesTabTest, LayoutKeepsTheButtonStripClearAndNeedsASpectrumForTheList)
{
    openPage();
    const auto& boxes = tab->getSectionBoxes();
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0], juce::Rectangle<int> (0, 0, 496, 182));
    // The second box starts 8 below the first and ends 38 above the bottom: its height is 464 -
    // 190 - 38 = 236.
    EXPECT_EQ (boxes[1], juce::Rectangle<int> (0, 190, 496, 464 - 190 - 38));
    // Inset 8 inside the box and below a 34-pixel header: the list is at y 232 with height 236 -
    // 16 - 34 = 186.
    EXPECT_EQ (tab->getCurveOrderPanel()->getBounds(), juce::Rectangle<int> (8, 190 + 8 + 34, 480, 236 - 16 - 34));

    // Swatches sit right of a 120-pixel label column, 34 apart; swatch 2 is at (128, 110), 360 by
    // 30.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (tab->getSwatch (i).getBounds(), juce::Rectangle<int> (8 + 120, 8 + 30 + 4 + 34 * i, 480 - 120, 30)) << i;

    // Too short a page gives the list box nothing rather than a negative height.
    tab->setSize (496, 200);
    // At height 200 the box would be 200 - 190 - 38 = -28 high, and it is held at 0.
    EXPECT_EQ (tab->getSectionBoxes()[1].getHeight(), 0);

    openPage (false);
    EXPECT_EQ (tab->getCurveOrderPanel(), nullptr);
    // Without a spectrum both section boxes are still laid out.
    EXPECT_EQ (tab->getSectionBoxes().size(), 2u);
}

TEST_F (TracesTabTest, ThemeRefreshStylesTheLabelsAndShowsTheNewThemesColours)
{
    openPage();

    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);
        editor->applyTheme();       // the editor loads the theme's colours before the pages refresh
        tab->applyTheme();
        // No colours are stored, so each theme shows its own palette accents.
        expectColours (accentsOf (theme), KitTest::themeNames[(size_t) theme]);

        for (auto* child : tab->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                // Only the two section headers use the translucent text colour and the bold font.
                const auto header = label->getText() == "Colours" || label->getText() == "Stacking";
                EXPECT_EQ (label->findColour (juce::Label::textColourId),
                           juce::Colour (header ? ThemePalette::textTranslucent : ThemePalette::text)) << label->getText();
                EXPECT_EQ (label->getFont(), header ? getMonoBoldFont (14.0f) : getMonoFont (14.0f)) << label->getText();
            }
    }
}
