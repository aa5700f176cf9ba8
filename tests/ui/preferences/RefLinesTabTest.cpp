/*
 * Tests the guideline page RefLinesTab on an analyser of its own. The page's rows mirror the
 * analyser's lines. Each control changes its line at once but writes no setting until the spectrum
 * group is saved. revertChanges brings back the lines captured when the page was built, and
 * resetToDefaults brings back the four presets. lineOf reads a line from the analyser and shownIn
 * reads it from the row's controls, so comparing the two checks that page and analyser agree;
 * other tests cover adding and removing lines, focus on removal, row layout and theme colours.
 */
#include "ui/preferences/RefLinesTab.h"

#include "services/UserSettings.h"
#include "ui/kit/MonoFont.h"
#include "ui/views/SpectrumTestSupport.h"

using namespace SpectrumTest;

namespace
{
    /** A spectrum of its own (SpectrumFixture) and the page built on it. */
    struct RefLinesTabTest : SpectrumFixture
    {
        // Held here so openPage can replace the page; each new page captures the lines as they
        // stand when it is made.
        std::unique_ptr<RefLinesTab> tab;

        RefLinesTab& openPage()
        {
            tab = std::make_unique<RefLinesTab> (view.get());
            // 496 x 464 is the page size the panel gives at its default size.
            tab->setBounds (0, 0, 496, 464);
            tab->setVisible (true);
            // Colours are set before any test reads or renders them.
            tab->applyTheme();
            return *tab;
        }

        int visibleRows() const
        {
            int n = 0;

            // All maxReferenceLines rows exist, but only those that have a line are visible.
            for (int i = 0; i < maxReferenceLines; ++i)
                n += tab->getRow (i).isVisible() ? 1 : 0;

            return n;
        }

        ReferenceLine lineOf (int i) const
        {
            // Built from the analyser's getters in ReferenceLine's field order: slope, anchor in
            // dB, colour, label, enabled.
            return { view->getLineSlope (i), view->getLineAnchorDb (i), view->getLineColour (i),
                     view->getLineLabel (i), view->isLineEnabled (i) };
        }

        static void expectSameLine (const ReferenceLine& actual, const ReferenceLine& expected, const juce::String& what)
        {
            EXPECT_FLOAT_EQ (actual.slope, expected.slope) << what;
            EXPECT_FLOAT_EQ (actual.anchorDb, expected.anchorDb) << what;
            EXPECT_EQ (actual.colour, expected.colour) << what;
            EXPECT_EQ (actual.label, expected.label) << what;
            EXPECT_EQ (actual.enabled, expected.enabled) << what;
        }

        /** What row i shows, read from its controls. */
        ReferenceLine shownIn (int i)
        {
            auto& row = tab->getRow (i);
            // Slider values are doubles; they are cast to float so they compare with
            // EXPECT_FLOAT_EQ like the analyser's own values.
            return { static_cast<float> (row.slope.getValue()), static_cast<float> (row.anchor.getValue()),
                     row.colour.getSwatchColour(), row.label.getText(), row.enable.getToggleState() };
        }

        bool anyGuidelineKeyStored() const
        {
            // Any stored key that begins with refLine counts, as the saved keys refLine1Label and
            // refLine1Slope below do.
            for (const auto& [key, value] : home.readStoredValues())
                if (key.startsWith ("refLine"))
                    return true;

            return false;
        }
    };

    /** Runs the message loop until the text editor's asynchronous change message has arrived. */
    bool labelBecomes (const SpectrumAnalyzer& view, int index, const juce::String& text)
    {
        return KitTest::runUntil ([&] { return view.getLineLabel (index) == text; });
    }
}

TEST_F (RefLinesTabTest, EachControlShowsItsLineAndActsAtOnceWithoutStoring)
{
    openPage();
    // The fixture's analyser starts with four lines, and each line gets a visible row.
    ASSERT_EQ (view->getLineCount(), 4);
    EXPECT_EQ (visibleRows(), 4);

    for (int i = 0; i < 4; ++i)
        expectSameLine (shownIn (i), lineOf (i), "row " + juce::String (i));

    auto& row = tab->getRow (1);
    const auto before = KitTest::render (*view);

    // Each control of row 1: what a change does to the analyser's line 1 (and only to it).
    const juce::Colour chosen (0xff12ab34);
    row.enable.setToggleState (true, juce::sendNotificationSync);
    row.colour.onColourChanged (chosen);
    row.slope.setValue (-7.5, juce::sendNotificationSync);
    row.anchor.setValue (-21.0, juce::sendNotificationSync);
    row.label.setText ("Mix bus", true);
    // Only the label change arrives late; the other four controls change the line during their own
    // calls.
    ASSERT_TRUE (labelBecomes (*view, 1, "Mix bus"));

    expectSameLine (lineOf (1), { -7.5f, -21.0f, chosen, "Mix bus", true }, "line 1");
    expectSameLine (lineOf (0), referenceLinePresets()[0], "line 0 untouched");
    EXPECT_EQ (row.slope.getTextFromValue (row.slope.getValue()), "-7.5");
    // The slope text carries no unit, while the anchor's text ends in dB.
    EXPECT_EQ (row.anchor.getTextFromValue (row.anchor.getValue()), "-21dB");

    // The spectrum draws the enabled line at once: its 1 kHz point at -21 dB changed colour.
    const auto after = KitTest::render (*view);
    const auto x = static_cast<int> (xOf (*view, 1000.0f));
    const auto y = static_cast<int> (yOf (*view, -21.0f));
    // A channel distance above 20 at that pixel shows that the line is now drawn in the chosen
    // colour.
    EXPECT_GT (KitTest::channelDistance (after.getPixelAt (x, y), before.getPixelAt (x, y)), 20);

    // Nothing reaches the settings file until the spectrum group is stored (the panel's Save).
    EXPECT_FALSE (anyGuidelineKeyStored());
    // Saving the spectrum group is the step that writes the refLine keys.
    UserSettings::saveSpectrumSettings (*view);
    EXPECT_EQ (home.readStoredValue ("refLine1Label"), "Mix bus");
    EXPECT_EQ (home.readStoredValue ("refLine1Slope").value_or ("").getFloatValue(), -7.5f);
}

// One row per control of a guideline row: what the page shows, what a change does at once,
// that nothing is stored, and what Cancel and Reset put back.
TEST_F (RefLinesTabTest, ControlTableShownActsStoredRevertAndReset)
{
    using Row = RefLinesTab::Row;
    const struct
    {
        const char* name;
        std::function<void (Row&)> change;
        std::function<void (ReferenceLine&)> expected;
    } controls[] {
        { "enable", [] (Row& r) { r.enable.setToggleState (true, juce::sendNotificationSync); },
                    [] (ReferenceLine& l) { l.enabled = true; } },
        { "colour", [] (Row& r) { r.colour.onColourChanged (juce::Colour (0xff12ab34)); },
                    [] (ReferenceLine& l) { l.colour = juce::Colour (0xff12ab34); } },
        { "slope",  [] (Row& r) { r.slope.setValue (9.3, juce::sendNotificationSync); },
                    [] (ReferenceLine& l) { l.slope = 9.3f; } },
        { "anchor", [] (Row& r) { r.anchor.setValue (-44.0, juce::sendNotificationSync); },
                    [] (ReferenceLine& l) { l.anchorDb = -44.0f; } },
        { "label",  [] (Row& r) { r.label.setText ("Tilt", true); },
                    [] (ReferenceLine& l) { l.label = "Tilt"; } },
    };

    for (const auto& control : controls)
    {
        // A fresh analyser for each control, so every round starts from the presets.
        makeView (1100, 600);
        view->setLineLabel (1, "Found");                 // what the page captures differs from the preset
        const auto found = lineOf (1);
        openPage();
        auto& row = tab->getRow (1);
        expectSameLine (shownIn (1), found, juce::String (control.name) + " shown");

        control.change (row);
        auto changed = found;
        control.expected (changed);
        // For every control except the label, the label already matches, so the wait ends at once.
        ASSERT_TRUE (KitTest::runUntil ([&] { return lineOf (1).label == changed.label; }));   // the editor reports later
        expectSameLine (lineOf (1), changed, juce::String (control.name) + " acts at once");
        EXPECT_FALSE (anyGuidelineKeyStored()) << control.name << " is not stored at once";

        // Cancel must undo the change both on the analyser and in the row's controls.
        tab->revertChanges();
        expectSameLine (lineOf (1), found, juce::String (control.name) + " after Cancel");
        expectSameLine (shownIn (1), found, juce::String (control.name) + " shown after Cancel");

        control.change (row);
        ASSERT_TRUE (KitTest::runUntil ([&] { return lineOf (1).label == changed.label; }));
        tab->resetToDefaults();
        expectSameLine (lineOf (1), referenceLinePresets()[1], juce::String (control.name) + " after Reset");
        expectSameLine (shownIn (1), referenceLinePresets()[1], juce::String (control.name) + " shown after Reset");
        EXPECT_FALSE (anyGuidelineKeyStored()) << control.name << ": Reset leaves storing to the panel";
    }

    // The "x" pill removes its own line.
    makeView (1100, 600);
    openPage();
    tab->getRow (1).remove.onClick();
    EXPECT_EQ (view->getLineCount(), 3);
    EXPECT_EQ (view->getLineLabel (1), "Beige");
}

TEST_F (RefLinesTabTest, TypingRenamesTheLineAtEveryKeystrokeAndRemovingItsRowTakesTheFocus)
{
    openPage();
    const KitTest::OnDesktop shown (*tab);
    auto& editor = tab->getRow (2).label;
    // The label is emptied first so that each keystroke below adds one letter to an empty line
    // name.
    editor.setText ({}, true);
    ASSERT_TRUE (labelBecomes (*view, 2, {}));

    for (const auto* typed : { "B", "Be", "Bei" })
    {
        const auto character = juce::String (typed).getLastCharacter();
        // One character per step: the line's name must follow after each key, not only at the end
        // of typing.
        editor.keyPressed (juce::KeyPress (character, {}, character));
        EXPECT_TRUE (labelBecomes (*view, 2, typed)) << typed;
    }

    editor.grabKeyboardFocus();
    ASSERT_TRUE (editor.hasKeyboardFocus (true));
    // Row 2's editor holds the focus when its line is removed; the row loses the focus and then
    // shows the following line.
    tab->removeLine (2);
    EXPECT_FALSE (editor.hasKeyboardFocus (true));
    EXPECT_EQ (view->getLineLabel (2), "Red");     // the next line moved up into the row
    EXPECT_EQ (editor.getText(), "Red");
}

TEST_F (RefLinesTabTest, AddAndRemoveKeepTheRowsAndTheSectionInLineWithTheLines)
{
    openPage();
    const auto sectionHeight = [&] { return tab->getSectionBoxes().at (0).getHeight(); };
    // Each row takes 38; the rest is 18 of headers, 4 of gap and 30 of the Add pill, which makes
    // 52, plus 16 of section padding. Four rows give 152 + 68 = 220.
    EXPECT_EQ (sectionHeight(), 4 * 38 + 52 + 16);

    tab->addLine();
    tab->addLine();
    EXPECT_EQ (view->getLineCount(), 6);
    EXPECT_EQ (visibleRows(), 6);
    // Six lines is the most: the Add pill is disabled once all six are shown.
    EXPECT_FALSE (tab->getAddButton().isEnabled());
    tab->addLine();                                       // refused by the analyser: nothing changes
    EXPECT_EQ (view->getLineCount(), 6);

    tab->removeLine (4);
    // Removing one line below six enables the Add pill again.
    EXPECT_TRUE (tab->getAddButton().isEnabled());
    EXPECT_EQ (visibleRows(), 5);

    // Removing row 1 of four moves lines 2 and 3 up and shrinks the section by one row.
    view->setLineCount (4);
    // The line count was changed on the analyser directly, so the rows are brought back in step by
    // hand.
    tab->syncRows();
    const auto third = lineOf (2), fourth = lineOf (3);
    const auto heightOfFour = sectionHeight();
    tab->removeLine (1);
    EXPECT_EQ (visibleRows(), 3);
    EXPECT_FALSE (tab->getRow (3).isVisible());
    expectSameLine (shownIn (1), third, "row 1");
    expectSameLine (shownIn (2), fourth, "row 2");
    EXPECT_EQ (sectionHeight(), heightOfFour - 38);
    // With three rows the Add pill sits at y 8 + 18 + 4 + 114 = 144, inside the section's left
    // padding of 8.
    EXPECT_EQ (tab->getAddButton().getBounds(), juce::Rectangle<int> (8, 8 + 18 + 4 + 3 * 38, 74, 30));

    // With no lines only the headers and "+ Add" remain.
    while (view->getLineCount() > 0)
        tab->removeLine (0);

    EXPECT_EQ (visibleRows(), 0);
    // With no rows the section is 52 + 16 = 68 high.
    EXPECT_EQ (sectionHeight(), 52 + 16);
    EXPECT_TRUE (tab->getAddButton().isVisible());
}

TEST_F (RefLinesTabTest, CancelPutsBackTheCapturedLinesAndResetTheFourPresets)
{
    view->setLineCount (3);
    view->setLineEnabled (0, true);
    view->setLineSlope (1, 2.5f);
    view->setLineAnchorDb (2, -48.0f);
    view->setLineColour (2, juce::Colour (0xff654321));
    view->setLineLabel (2, "Tilt");
    // Captured before the page opens, since revertChanges must return to these lines, not to the
    // presets.
    std::vector<ReferenceLine> found;

    for (int i = 0; i < 3; ++i)
        found.push_back (lineOf (i));

    openPage();
    tab->addLine();
    tab->addLine();
    tab->removeLine (0);
    tab->getRow (1).slope.setValue (9.0, juce::sendNotificationSync);

    // The two adds, the removal and the slope edit all happened before Cancel, which undoes them
    // together.
    tab->revertChanges();
    EXPECT_EQ (view->getLineCount(), 3);
    EXPECT_EQ (visibleRows(), 3);

    for (int i = 0; i < 3; ++i)
    {
        expectSameLine (lineOf (i), found[(size_t) i], "line " + juce::String (i));
        expectSameLine (shownIn (i), found[(size_t) i], "row " + juce::String (i));
    }

    tab->addLine();
    tab->addLine();
    tab->addLine();
    // 3 + 3 = 6 lines, the most allowed.
    EXPECT_FALSE (tab->getAddButton().isEnabled());
    tab->resetToDefaults();
    // Reset goes back from six lines to four, which enables Add again.
    EXPECT_EQ (view->getLineCount(), 4);
    EXPECT_TRUE (tab->getAddButton().isEnabled());

    for (int i = 0; i < 4; ++i)
    {
        expectSameLine (lineOf (i), referenceLinePresets()[(size_t) i], "preset " + juce::String (i));
        expectSameLine (shownIn (i), referenceLinePresets()[(size_t) i], "preset row " + juce::String (i));
    }
}

TEST_F (RefLinesTabTest, RowsLineUpUnderTheHeadersAndFollowTheTheme)
{
    openPage();
    auto& row = tab->getRow (0);
    EXPECT_EQ (row.getComponentID(), "quarvane.guidelineRow");
    // The row is inset by the section's 8 pixels, sits below 18 of headers and 4 of gap, and is
    // 480 = 496 - 16 wide.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (8, 8 + 18 + 4, 480, 30));
    EXPECT_EQ (row.slope.getX(), 60);
    EXPECT_EQ (row.anchor.getX(), 204);
    // The three editable columns start 144 apart.
    EXPECT_EQ (row.label.getX(), 348);
    // The "x" pill: 20 high, centred, at the right end, wide enough to show its letter.
    const auto remove = row.remove.getBounds();
    // A height of 20 in a 30-high row: (30 - 20) / 2 = 5 from the row's top.
    EXPECT_EQ (remove.withWidth (20), juce::Rectangle<int> (remove.getX(), 5, 20, 20));
    EXPECT_EQ (remove.getRight(), 480);
    // At least as wide as the bold letter plus 16 of margin.
    EXPECT_GE (remove.getWidth(), juce::roundToInt (getMonoBoldFont (14.0f).getStringWidthFloat ("x")) + 16);
    EXPECT_EQ (row.label.getRight(), remove.getX() - 4);

    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);
        tab->applyTheme();
        // In each theme the remove pill's accent is grey and the Add pill's is the text colour.
        EXPECT_EQ (row.remove.getAccentColour(), ThemePalette::neutralGrey);
        EXPECT_EQ (tab->getAddButton().getAccentColour(), ThemePalette::text);
        EXPECT_EQ (row.label.findColour (juce::TextEditor::backgroundColourId), juce::Colour (ThemePalette::surface));
        EXPECT_EQ (row.slope.findColour (juce::Slider::textBoxTextColourId), juce::Colour (ThemePalette::text));

        for (auto* child : tab->getChildren())
            if (auto* header = dynamic_cast<juce::Label*> (child))
            {
                EXPECT_EQ (header->findColour (juce::Label::textColourId), juce::Colour (ThemePalette::neutralGrey));
                EXPECT_EQ (header->getFont(), getMonoFont (14.0f));
                // A header's x less the 8 of padding equals its column's x inside the row, so each
                // header stands over its column.
                EXPECT_EQ (header->getX() - 8, header->getText() == "Slope dB/oct" ? 60 : header->getText() == "Anchor dB" ? 204 : 348);
            }
    }
}
