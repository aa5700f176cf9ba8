/*
 * Tests the "Display" preference page (LookTab) through a table of rows, one per control, each
 * saying how to reach the control, how to seed its value before the page is built, how to read the
 * value in effect, which settings key it uses, whether the page writes that key as it changes, and
 * its initial, changed and factory values. The main test walks every row through build, a user
 * edit, revertChanges and resetToDefaults. Narrower tests cover a page without a scope, brightness
 * dragging, callbacks read at the time of the call, combo mapping and layout. The last two groups
 * run the page inside a real editor and inside the preference panel, where Cancel and Reset come
 * from the panel's pills.
 */
#include "ui/preferences/LookTab.h"

#include "services/TemporaryUserHome.h"
#include "services/UserSettings.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/preferences/PreferenceTestSupport.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <array>
#include <map>
#include <optional>

using namespace KitTest;

namespace
{
    // The callbacks record their last argument in optionals, so a callback that never ran differs
    // from one that ran with false or 0.
    struct LookTabTest : KitFixture
    {
        TemporaryUserHome home;
        SpectrumAnalyzer spectrum;
        OscilloscopeView scope;

        // The panel's callbacks, handed to the page by address.
        std::function<void (float)> onUiScaleChanged = [this] (float scale) { lastScale = scale; };
        std::function<void (bool)> onBandHintsChanged = [this] (bool show) { lastBandHints = show; };
        std::function<void (bool)> onPianoKeysChanged = [this] (bool show) { lastPianoKeys = show; };
        // Read by the UI Scale row's live function, where a missing value becomes -1 and fails any
        // comparison.
        std::optional<float> lastScale;
        std::optional<bool> lastBandHints, lastPianoKeys;
        // Counts calls of the theme handler that build hands to the page.
        int themeHandlerCalls = 0;

        // withScope may be null; the tests then check that the page uses the settings file instead
        // of a scope. The bounds match the layout expected in the layout test.
        std::unique_ptr<LookTab> build (IOscilloscopeControls* withScope)
        {
            auto tab = std::make_unique<LookTab> (&spectrum, withScope, &onUiScaleChanged, &onBandHintsChanged,
                                                  &onPianoKeysChanged, [this] { ++themeHandlerCalls; });
            tab->setBounds (0, 0, 496, 464);
            return tab;
        }

        /** The stored number of a key (booleans read 0 or 1), or nothing when it is absent. */
        std::optional<double> stored (const char* key) const
        {
            // Missing keys give nothing; present text is parsed as a double.
            if (const auto text = home.readStoredValue (key))
                return text->getDoubleValue();

            return std::nullopt;
        }
    };

    /** What a control shows, as the value it stands for; combo items map through items. */
    double shownBy (juce::Component& control, const std::vector<double>& items)
    {
        // With no item selected the index is -1, which at() turns into an out_of_range exception.
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&control))
            return items.at ((size_t) combo->getSelectedItemIndex());

        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&control))
            return toggle->getToggleState() ? 1.0 : 0.0;

        // Any control that is neither combo nor toggle must be a slider; the reference cast throws
        // bad_cast otherwise.
        return dynamic_cast<juce::Slider&> (control).getValue();
    }

    /** Sets a control as a click, a chosen item or a key on the slider would. */
    void operate (juce::Component& control, const std::vector<double>& items, double value)
    {
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&control))
        {
            // Position of value in items; theme 0 in { 2, 0, 1 } gives item index 1.
            const auto item = std::find (items.begin(), items.end(), value) - items.begin();
            // The synchronous notification runs the page's handler before this returns, so checks
            // made straight after see its effect.
            combo->setSelectedItemIndex ((int) item, juce::sendNotificationSync);
        }
        else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&control))
        {
            toggle->setToggleState (value != 0.0, juce::sendNotificationSync);
        }
        else
        {
            dynamic_cast<juce::Slider&> (control).setValue (value, juce::sendNotificationSync);
        }
    }

    /** One row of the page: where its value lives and what happens to it. */
    struct Row
    {
        const char* name;
        // Picks the row's control out of a built page.
        juce::Component& (*control) (LookTab&);
        // Empty for toggles and the slider.
        std::vector<double> items;                      // combo values in item order
        void (*seed) (LookTabTest&, double);            // puts a value in place before the page is built
        // The value in effect, read from the views, the theme palette or the recorded callback
        // arguments.
        double (*live) (LookTabTest&);                  // the value in effect
        const char* key;                                // the settings key
        bool storedAtOnce;                              // written by the page as it changes
        // initial is seeded before build, changed is set as a user would, factory is expected
        // after resetToDefaults.
        double initial, changed, factory;
    };

    // Item order of each combo as values: the theme combo lists theme 2, then 0, then 1, and the
    // scale combo runs 50% to 200%.
    const std::vector<double> themeItems { 2, 0, 1 }, fillItems { 0, 1, 2 }, scaleItems { 0.5, 0.75, 1, 1.25, 1.5, 2 };

    // The order of these rows is also the order of RowValues and of live() in the panel tests
    // below.
    const Row rows[] {
        { "Theme", [] (LookTab& t) -> juce::Component& { return t.themeCombo; }, themeItems,
          [] (LookTabTest& f, double v) { f.useTheme ((int) v); },
          [] (LookTabTest&) { return (double) ThemePalette::themeIndex; },
          "uiTheme", false, 1, 0, 2 },
        { "UI Scale", [] (LookTab& t) -> juce::Component& { return t.scaleCombo; }, scaleItems,
          [] (LookTabTest& f, double v) { UserSettings::saveUiScale ((float) v); f.lastScale = (float) v; },
          [] (LookTabTest& f) { return (double) f.lastScale.value_or (-1.0f); },
          "uiScale", true, 1.25, 1.5, 1 },
        { "Brightness", [] (LookTab& t) -> juce::Component& { return t.brightnessSlider; }, {},
          [] (LookTabTest& f, double v) { f.spectrum.setBrightness ((float) v); f.scope.setBrightness ((float) v); },
          [] (LookTabTest& f) { return f.scope.getBrightness() == f.spectrum.getBrightness() ? (double) f.spectrum.getBrightness() : -1.0; },
          "displayBrightness", true, 0.5, 1.5, 1 },
        { "Fill", [] (LookTab& t) -> juce::Component& { return t.fillCombo; }, fillItems,
          [] (LookTabTest& f, double v) { f.spectrum.setFillMode ((int) v); },
          [] (LookTabTest& f) { return (double) f.spectrum.getFillMode(); },
          "fillMode", false, 2, 1, 0 },
        { "Split Scope", [] (LookTab& t) -> juce::Component& { return t.splitScopeToggle; }, {},
          [] (LookTabTest& f, double v) { f.scope.setSplitView (v != 0); UserSettings::setSplitView (v != 0); },
          [] (LookTabTest& f) { return f.scope.isSplitView() ? 1.0 : 0.0; },
          "splitView", true, 1, 0, 0 },
        { "Split Spectrum", [] (LookTab& t) -> juce::Component& { return t.splitSpectrumToggle; }, {},
          [] (LookTabTest& f, double v) { f.spectrum.setSplitSpectrum (v != 0); UserSettings::setSplitSpectrum (v != 0); },
          [] (LookTabTest& f) { return f.spectrum.isSplitSpectrum() ? 1.0 : 0.0; },
          "splitSpectrum", true, 1, 0, 0 },
        { "Piano Keys", [] (LookTab& t) -> juce::Component& { return t.pianoKeysToggle; }, {},
          [] (LookTabTest& f, double v) { UserSettings::savePianoKeyboard (v != 0); f.lastPianoKeys = v != 0; },
          [] (LookTabTest& f) { return f.lastPianoKeys.value_or (false) ? 1.0 : 0.0; },
          "pianoKeyboard", true, 1, 0, 0 },
        { "Show Tooltip", [] (LookTab& t) -> juce::Component& { return t.tooltipToggle; }, {},
          [] (LookTabTest& f, double v) { f.spectrum.setShowTooltip (v != 0); },
          [] (LookTabTest& f) { return f.spectrum.getShowTooltip() ? 1.0 : 0.0; },
          "showTooltip", false, 0, 1, 1 },
        { "Band Hints", [] (LookTab& t) -> juce::Component& { return t.bandHintsToggle; }, {},
          [] (LookTabTest& f, double v) { UserSettings::saveBandHints (v != 0); f.lastBandHints = v != 0; },
          [] (LookTabTest& f) { return f.lastBandHints.value_or (false) ? 1.0 : 0.0; },
          "bandHints", true, 0, 1, 1 },
    };
}

TEST_F (LookTabTest, EachControlShowsActsStoresRevertsAndResetsAsItsRowSays)
{
    const auto seedAll = [this]
    {
        home.waitForStore();
        home.getSettingsFile().deleteFile();

        for (const auto& row : rows)
            row.seed (*this, row.initial);
    };

    // Built, then each control changed as the user would, then Cancel.
    seedAll();
    auto tab = build (&scope);

    for (const auto& row : rows)
        EXPECT_EQ (shownBy (row.control (*tab), row.items), row.initial) << row.name << " shown when built";

    for (const auto& row : rows)
        operate (row.control (*tab), row.items, row.changed);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.live (*this), row.changed) << "acts at once";
        // seedAll deleted the file, so keys the page does not write as it changes must stay
        // absent.
        EXPECT_EQ (stored (row.key), row.storedAtOnce ? std::optional (row.changed) : std::nullopt);
    }

    // Only the theme combo change calls the handler.
    EXPECT_EQ (themeHandlerCalls, 1);
    // The page's own Cancel path.
    tab->revertChanges();

    // Every value goes back, the ones that store themselves stored again.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.live (*this), row.initial) << "after Cancel";
        EXPECT_EQ (shownBy (row.control (*tab), row.items), row.initial) << "after Cancel";
        EXPECT_EQ (stored (row.key), row.storedAtOnce ? std::optional (row.initial) : std::nullopt)
            << "what Cancel reverts of the page's own keys is stored again";
    }

    // The revert counts as a second theme change.
    EXPECT_EQ (themeHandlerCalls, 2) << "the reverted theme is re-applied";

    // A fresh page from the same start, then Reset.
    seedAll();
    tab = build (&scope);
    // Reset afresh after build, so the count below covers resetToDefaults alone.
    themeHandlerCalls = 0;
    tab->resetToDefaults();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.live (*this), row.factory) << "after Reset";
        EXPECT_EQ (shownBy (row.control (*tab), row.items), row.factory) << "after Reset";
        EXPECT_EQ (stored (row.key), row.storedAtOnce ? std::optional (row.factory) : std::nullopt)
            << "Reset stores the page's own keys; the panel stores the rest";
    }

    EXPECT_EQ (themeHandlerCalls, 1);
}

// With a null scope the split-scope toggle reads and writes only the settings file, and the scope
// object here must stay untouched.
TEST_F (LookTabTest, WithoutAScopeSplitScopeLivesInTheSettingsFileAndBrightnessReachesTheSpectrumOnly)
{
    UserSettings::setSplitView (true);
    scope.setSplitView (false);   // a scope that is not handed to the page
    scope.setBrightness (0.25f);
    // The file says split, the unattached scope says not, and the toggle follows the file.
    auto tab = build (nullptr);
    EXPECT_TRUE (tab->splitScopeToggle.getToggleState()) << "read from the file";

    tab->splitScopeToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (stored ("splitView"), 0.0);
    // Cancel both shows and stores the value read when the page was built.
    tab->revertChanges();
    EXPECT_TRUE (tab->splitScopeToggle.getToggleState());
    EXPECT_EQ (stored ("splitView"), 1.0);

    tab->brightnessSlider.setValue (1.5, juce::sendNotificationSync);
    EXPECT_EQ (spectrum.getBrightness(), 1.5f);

    // Reset writes the factory values to the file and the spectrum; the unattached scope keeps
    // brightness 0.25 and no split view.
    tab->resetToDefaults();
    EXPECT_FALSE (tab->splitScopeToggle.getToggleState());
    EXPECT_EQ (stored ("splitView"), 0.0);
    EXPECT_EQ (spectrum.getBrightness(), 1.0f);
    EXPECT_EQ (stored ("displayBrightness"), 1.0);
    EXPECT_EQ (scope.getBrightness(), 0.25f);
    EXPECT_FALSE (scope.isSplitView());
}

TEST_F (LookTabTest, BrightnessFollowsADragAndIsStoredOnceAtItsEnd)
{
    UserSettings::saveDisplayBrightness (1.0f);
    spectrum.setBrightness (1.0f);
    auto tab = build (&scope);
    auto& slider = tab->brightnessSlider;
    // Builds a mouse event at the slider's pixel for a value, halfway down its height.
    const auto at = [&] (double value)
    {
        return mouseAt (slider, { (float) slider.getPositionOfValue (value), slider.getHeight() * 0.5f });
    };

    // The drag starts from the stored value 1.0, so the stored value stays 1.0 until the end of
    // the drag.
    slider.mouseDown (at (1.0));

    for (const auto value : { 0.6, 0.3, 1.8 })
    {
        slider.mouseDrag (at (value));
        // The 0.02 tolerance allows for the value read back from a pixel position.
        EXPECT_NEAR (spectrum.getBrightness(), value, 0.02) << "the views follow every step";
        EXPECT_EQ (scope.getBrightness(), spectrum.getBrightness());
        EXPECT_EQ (stored ("displayBrightness"), 1.0) << "nothing is written while dragging";
    }

    // Releasing at 1.8 writes the final brightness once, equal to what the spectrum shows.
    slider.mouseUp (at (1.8));
    ASSERT_TRUE (stored ("displayBrightness").has_value());
    EXPECT_FLOAT_EQ ((float) *stored ("displayBrightness"), spectrum.getBrightness()) << "the end state, once";
    EXPECT_NEAR (spectrum.getBrightness(), 1.8, 0.02);

    // A click that leaves the value as it is writes nothing.
    home.writeStoredValues ({ { "displayBrightness", "0.3" } });
    slider.mouseDown (at (slider.getValue()));
    slider.mouseUp (at (slider.getValue()));
    EXPECT_EQ (stored ("displayBrightness"), 0.3);

    // A value typed into the box and a key on the slider are stored at once.
    auto* valueBox = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
    ASSERT_NE (valueBox, nullptr);
    valueBox->setText ("0.75", juce::sendNotificationSync);
    EXPECT_EQ (spectrum.getBrightness(), 0.75f);
    EXPECT_EQ (stored ("displayBrightness"), 0.75);

    // From 0.75 the right key gives 0.76, one step of 0.01.
    slider.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (spectrum.getBrightness(), 0.76f);
    // A tolerance, because the stored double comes from a float.
    EXPECT_NEAR (*stored ("displayBrightness"), 0.76, 1e-6);
}

// The page holds only the addresses of the callbacks, so it calls whatever they hold when a
// control changes and skips them while empty.
TEST_F (LookTabTest, CallbacksAreTheOwnersAtTheTimeOfTheCallAndEmptyOnesAreSkipped)
{
    onUiScaleChanged = nullptr;
    onBandHintsChanged = nullptr;
    onPianoKeysChanged = nullptr;
    auto tab = build (&scope);

    // Item index 5 is 200%, stored as 2.0.
    tab->scaleCombo.setSelectedItemIndex (5, juce::sendNotificationSync);
    tab->bandHintsToggle.setToggleState (false, juce::sendNotificationSync);
    tab->pianoKeysToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (stored ("uiScale"), 2.0) << "stored even with nobody listening";
    EXPECT_EQ (stored ("bandHints"), 0.0);
    EXPECT_EQ (stored ("pianoKeyboard"), 1.0);

    // Filled after the page was built: the page calls what is there now.
    float scale = 0.0f;
    int bandHints = -1, pianoKeys = -1;
    onUiScaleChanged = [&] (float s) { scale = s; };
    onBandHintsChanged = [&] (bool show) { bandHints = show; };
    onPianoKeysChanged = [&] (bool show) { pianoKeys = show; };

    // Item index 1 is 75%.
    tab->scaleCombo.setSelectedItemIndex (1, juce::sendNotificationSync);
    tab->bandHintsToggle.setToggleState (true, juce::sendNotificationSync);
    tab->pianoKeysToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (scale, 0.75f);
    EXPECT_EQ (bandHints, 1);
    EXPECT_EQ (pianoKeys, 0);

    // Reset sends the factory values; band hints 1 and piano keys 0 equal what the step before
    // left, so these two hold either way.
    tab->resetToDefaults();
    EXPECT_EQ (scale, 1.0f);
    EXPECT_EQ (bandHints, 1);
    EXPECT_EQ (pianoKeys, 0);
}

TEST_F (LookTabTest, CombosShowTheNearestItemForWhatIsStoredOrInEffect)
{
    struct ScaleCase { const char* stored; const char* shown; };
    // Expected item for each stored text: values above 2 and below 0.5 go to the end items, while
    // negative, nan and unparseable text give 100%.
    const ScaleCase scales[] { { "1.3", "125%" }, { "1.15", "125%" }, { "1.14", "100%" }, { "0.874", "75%" },
                               { "0.62", "50%" }, { "1.75", "200%" }, { "1.4", "150%" },
                               { "7", "200%" }, { "0.1", "50%" }, { "-2", "100%" }, { "nan", "100%" }, { "abc", "100%" } };

    for (const auto& c : scales)
    {
        home.writeStoredValues ({ { "uiScale", c.stored } });
        EXPECT_EQ (build (&scope)->scaleCombo.getText(), c.shown) << "stored " << c.stored;
    }

    auto tab = build (&scope);

    for (int item = 1; item <= 6; ++item)
    {
        tab->scaleCombo.setSelectedId (item, juce::sendNotificationSync);
        // Choosing an item stores exactly that item's scale; ids 1 to 6 run from 50% to 200%.
        EXPECT_EQ (stored ("uiScale"), (double) LookTab::scaleForItem (item)) << "an exact value for item " << item;
        EXPECT_EQ (tab->scaleCombo.getText(), tab->scaleCombo.getItemText (item - 1));
    }

    // Ids outside 1 to 6 give 1.0.
    EXPECT_EQ (LookTab::scaleForItem (0), 1.0f);
    EXPECT_EQ (LookTab::scaleForItem (7), 1.0f);

    struct Case { int value; const char* theme; const char* fill; };
    // Theme and fill values outside their items, such as 7 and -1, show "Balanced" and "No Fill".
    const Case cases[] { { 0, "Dark", "No Fill" }, { 1, "Light", "Gradient (high CPU)" },
                         { 2, "Balanced", "Solid" }, { 7, "Balanced", "No Fill" }, { -1, "Balanced", "No Fill" } };

    for (const auto& c : cases)
    {
        setTheme (c.value);
        spectrum.setFillMode (c.value);
        const auto shown = build (&scope);
        EXPECT_EQ (shown->themeCombo.getText(), c.theme) << c.value;
        EXPECT_EQ (shown->fillCombo.getText(), c.fill) << c.value;
    }
}

TEST_F (LookTabTest, AppearanceOnTopLayoutAndHelpSideBySideBelow)
{
    auto tab = build (&scope);
    // Height of the appearance box: five rows plus 16.
    const auto appearanceHeight = PreferenceTab::rowsHeight (5) + 16;

    struct Case { int width, height, boxesHeight; };
    // When the page is shorter than the appearance box, that box is cut to the page height, the
    // lower boxes start at the page bottom and get zero height, as the heights of 250 and 150
    // show.
    for (const auto& c : { Case { 496, 464, 148 }, Case { 300, 250, 250 - appearanceHeight - 16 }, Case { 496, 150, 0 } })
    {
        tab->setSize (c.width, c.height);
        const auto& boxes = tab->getSectionBoxes();
        ASSERT_EQ (boxes.size(), 3u);
        const auto appearance = juce::Rectangle<int> (0, 0, c.width, juce::jmin (appearanceHeight, c.height));
        EXPECT_EQ (boxes[0], appearance);
        const auto top = juce::jmin (appearance.getBottom() + 8, c.height);
        // The lower two boxes split the width with a 12-pixel gap; at width 496 the left one is
        // (496 - 12) / 2 = 242 wide and the right one starts at 254.
        const auto left = (c.width - 12) / 2;
        EXPECT_EQ (boxes[1], juce::Rectangle<int> (0, top, left, juce::jmax (0, c.boxesHeight)));
        EXPECT_EQ (boxes[2], juce::Rectangle<int> (left + 12, top, c.width - left - 12, juce::jmax (0, c.boxesHeight)));
    }

    tab->setSize (496, 464);
    // Rows start 8 in from the box edge, so the header is 496 - 16 = 480 wide.
    EXPECT_EQ (tab->appearanceHeader.getBounds(), juce::Rectangle<int> (8, 8, 480, 30));
    // Fill is row 4 of the appearance box, 34 pixels per row: y = 8 + 136 = 144, with a 110-wide
    // label and a combo from 118 to 488.
    EXPECT_EQ (tab->fillLabel.getBounds(), juce::Rectangle<int> (8, 8 + 4 * 34, 110, 30));
    EXPECT_EQ (tab->fillCombo.getBounds(), juce::Rectangle<int> (118, 8 + 4 * 34, 370, 30));
    EXPECT_EQ (tab->layoutHeader.getBounds(), tab->getSectionBoxes()[1].reduced (8).withHeight (30));
    // Piano keys is row 3 of the layout box.
    EXPECT_EQ (tab->pianoKeysLabel.getBounds(), tab->getSectionBoxes()[1].reduced (8).translated (0, 3 * 34).withSize (110, 30));
    EXPECT_EQ (tab->bandHintsToggle.getBounds().getRight(), tab->getSectionBoxes()[2].getRight() - 8);
}

//==============================================================================
namespace
{
    struct LookTabEditorTest : EditorTest::EditorFixture {};
}

// Runs the page against a real editor: the callbacks and the theme handler forward to the editor,
// so each change must show in the editor as well as on the page.
TEST_F (LookTabEditorTest, ThemeSwitchRepaintsTheEditorAndPageAndCancelBringsTheOldOneBack)
{
    auto& ed = open();
    useTheme (ThemePalette::dark);
    ed.applyTheme();

    std::function<void (float)> onUiScaleChanged = [&] (float scale) { ed.setUiScale (scale); };
    std::function<void (bool)> onBandHintsChanged = [&] (bool show) { ed.getSpectrum().setBandHints (show); };
    std::function<void (bool)> onPianoKeysChanged = [&] (bool show) { ed.getSpectrum().setPianoKeyboard (show); };
    LookTab* page = nullptr;
    LookTab tab (&ed.getSpectrum(), &ed.getOscilloscopeView(), &onUiScaleChanged, &onBandHintsChanged,
                 &onPianoKeysChanged, [&] { ed.applyTheme(); page->applyTheme(); });
    page = &tab;
    tab.setBounds (0, 0, 496, 464);
    tab.applyTheme();

    const auto expectTheme = [&] (int theme)
    {
        // Checks the editor's look-and-feel, the page's label and combo colours, and drawn pixels
        // for one theme.
        const auto& colours = ThemePalette::coloursOf (theme);
        EXPECT_EQ (ThemePalette::themeIndex, theme);
        EXPECT_EQ (ed.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                   juce::Colour (colours.background)) << "the editor took the palette";
        EXPECT_EQ (tab.themeLabel.findColour (juce::Label::textColourId), juce::Colour (colours.text));
        EXPECT_EQ (tab.appearanceHeader.findColour (juce::Label::textColourId), juce::Colour (colours.textTranslucent));
        EXPECT_EQ (tab.fillCombo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (colours.surface));

        const auto image = render (tab, 1.0f, juce::Colour (colours.surface));
        const auto box = tab.getSectionBoxes().front();
        // The top edge of the first section box, at its centre, must be the outline colour within
        // a tolerance of 24.
        EXPECT_TRUE (pixelIs (image, box.getCentreX(), box.getY(), juce::Colour (colours.outline), 24));
        EXPECT_TRUE (hasInk (image, tab.themeLabel.getBounds(), juce::Colour (colours.surface)));
    };

    expectTheme (ThemePalette::dark);
    tab.themeCombo.setSelectedId (3, juce::sendNotificationSync);   // "Light"
    expectTheme (ThemePalette::light);

    tab.scaleCombo.setSelectedId (5, juce::sendNotificationSync);   // "150%"
    tab.pianoKeysToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (ed.getUiScale(), 1.5f);
    EXPECT_TRUE (ed.getSpectrum().getPianoKeyboard());

    // Cancel restores the dark theme, the editor's scale of 1.0, which it also stores, and piano
    // keys off.
    tab.revertChanges();
    expectTheme (ThemePalette::dark);
    EXPECT_EQ (ed.getUiScale(), 1.0f) << "Cancel puts the UI scale back";
    EXPECT_EQ (home.readStoredValue ("uiScale"), "1.0");
    EXPECT_FALSE (ed.getSpectrum().getPianoKeyboard());

    // Factory state: the balanced theme, scale 1.0, no piano keys and band hints on.
    tab.resetToDefaults();
    expectTheme (ThemePalette::balanced);
    EXPECT_EQ (ed.getUiScale(), 1.0f);
    EXPECT_FALSE (ed.getSpectrum().getPianoKeyboard());
    EXPECT_TRUE (ed.getSpectrum().getBandHints());
}

//==============================================================================
namespace
{
    /** One value per row of the page, in the order of rows. */
    using RowValues = std::array<double, std::size (rows)>;

    // panel is set by openDisplayPage and cleared by clickCancel, so the helpers that use it need
    // an open panel.
    struct LookTabInPanelTest : PreferenceTest::PreferencesFixture
    {
        PreferencePanel* panel = nullptr;

        /** Opens the panel with the SETTINGS pill and clicks the "Display" pill. */
        LookTab& openDisplayPage()
        {
            panel = clickSettings();
            EXPECT_NE (panel, nullptr);
            // Tab pill 3 is the Display page; the page switch is waited for with runUntil rather
            // than assumed at once.
            panel->getTabPill (3).triggerClick();
            EXPECT_TRUE (runUntil ([this] { return panel->getCurrentPage() == 3; }));
            // The reference cast throws if page 3 is not a LookTab.
            return dynamic_cast<LookTab&> (panel->getPage (3));
        }

        void clickReset()
        {
            auto& pill = panel->getResetPill();
            // Reset is seen as done when the reset pill's toggle state has flipped.
            const auto before = pill.getToggleState();
            pill.triggerClick();
            EXPECT_TRUE (runUntil ([&] { return pill.getToggleState() != before; }));
        }

        /** Clicks "Cancel" and waits until the panel is gone. */
        void clickCancel()
        {
            panel->getCancelPill().triggerClick();
            EXPECT_TRUE (runUntil ([this] { return editor->getPanels().getPreferencePanel() == nullptr; }));
            panel = nullptr;
        }

        /** What each row's value is in the editor, its views and its handlers. */
        RowValues live()
        {
            auto& spectrum = editor->getSpectrum();
            auto& scope = editor->getOscilloscopeView();
            EXPECT_EQ (scope.getBrightness(), spectrum.getBrightness());
            // Same order as rows, so live()[i] pairs with rows[i].
            return { (double) ThemePalette::themeIndex, (double) editor->getUiScale(), (double) spectrum.getBrightness(),
                     (double) spectrum.getFillMode(), scope.isSplitView() ? 1.0 : 0.0, spectrum.isSplitSpectrum() ? 1.0 : 0.0,
                     spectrum.getPianoKeyboard() ? 1.0 : 0.0, spectrum.getShowTooltip() ? 1.0 : 0.0,
                     spectrum.getBandHints() ? 1.0 : 0.0 };
        }

        /** The page, the editor and the file agree on these values (the file on the keys given). */
        void expectEverywhere (const RowValues& expected, LookTab* page, bool allStored, const char* when)
        {
            const auto inEffect = live();

            for (size_t i = 0; i < expected.size(); ++i)
            {
                const auto& row = rows[i];
                EXPECT_NEAR (inEffect[i], expected[i], 1.0e-6) << row.name << " in effect, " << when;

                // Null after Cancel, since the page goes with the panel.
                if (page != nullptr)
                {
                    EXPECT_NEAR (shownBy (row.control (*page), row.items), expected[i], 1.0e-6)
                        << row.name << " shown, " << when;
                }

                // allStored also checks keys the page does not write as it changes (theme, fill,
                // tooltip), which only the panel stores.
                if (allStored || row.storedAtOnce)
                {
                    EXPECT_NEAR (stored (row.key), expected[i], 1.0e-6) << row.name << " stored, " << when;
                }
            }
        }
    };
}

TEST_F (LookTabInPanelTest, ThePanelsCancelAndResetReachTheDisplayPageAndStoreWhatTheyPutBack)
{
    //                          theme scale bright fill scope spectrum piano tooltip hints
    const RowValues opening   {   1,  1.25,  0.5,   2,   1,     1,      1,    0,      0 };
    const RowValues edited    {   0,  1.5,   1.5,   1,   0,     0,      0,    1,      1 };
    const RowValues factory   {   2,  1,     1,     0,   0,     0,      0,    1,      1 };

    std::map<juce::String, juce::String> file;

    // The opening values become the file's text, one entry per row key.
    for (size_t i = 0; i < opening.size(); ++i)
        file[rows[i].key] = juce::String (opening[i]);

    openWith (file);
    auto* page = &openDisplayPage();
    expectEverywhere (opening, page, true, "opened");

    for (size_t i = 0; i < edited.size(); ++i)
        operate (rows[i].control (*page), rows[i].items, edited[i]);

    // Only the page's own keys are checked here, since theme, fill and tooltip are not yet in the
    // file.
    expectEverywhere (edited, page, false, "edited");
    EXPECT_EQ (stored ("uiTheme"), 1.0) << "the theme waits for Save";

    clickCancel();
    // The panel's Cancel puts every value back and stores all of them, including the keys the page
    // leaves to the panel.
    expectEverywhere (opening, nullptr, true, "after Cancel");

    // Reset stores the factory values and keeps the panel open; a Cancel after it puts back and
    // stores what the page found at this opening, the UI scale and brightness included.
    page = &openDisplayPage();
    clickReset();
    expectEverywhere (factory, page, true, "after Reset");
    // Reset leaves the same panel open.
    EXPECT_EQ (editor->getPanels().getPreferencePanel(), panel);

    clickCancel();
    // Cancel after Reset returns to the values found at this opening, not to the factory ones.
    expectEverywhere (opening, nullptr, true, "after Reset then Cancel");
}

TEST_F (LookTabInPanelTest, WritesPicturesOfThePageInThePanelAfterEachThemeChosenOnIt)
{
    const auto folder = galleryFolder ("preferences-gallery");
    ASSERT_TRUE (folder.createDirectory());
    openWith ({ { "uiScale", "1.5" }, { "splitView", "1" }, { "bandHints", "1" }, { "displayBrightness", "1.2" } });
    auto& page = openDisplayPage();

    for (const auto theme : { 1, 0, 2 })
    {
        // Sets the theme combo as the user would, in the order 1, 0, 2.
        operate (page.themeCombo, themeItems, theme);   // through the panel to the editor's handler
        const juce::Colour surface (ThemePalette::surface);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (*panel, scale);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("preferences-display-") + themeNames[(size_t) theme]
                                                               + "-x" + juce::String ((int) scale) + ".png")));

            // The page's value box and combos took the chosen palette.
            const auto valueBox = panel->getLocalArea (&page, page.brightnessSlider.getBounds().removeFromRight (50)
                                                                 .withSizeKeepingCentre (50, 20));
            EXPECT_TRUE (pixelIs (image, juce::roundToInt ((float) (valueBox.getX() + 3) * scale),
                                  juce::roundToInt ((float) (valueBox.getY() + 2) * scale), surface, 2)) << theme;
            const auto combo = panel->getLocalArea (&page, page.fillCombo.getBounds());
            EXPECT_TRUE (pixelIs (image, juce::roundToInt ((float) combo.getCentreX() * scale),
                                  juce::roundToInt ((float) (combo.getY() + 3) * scale), surface, 2)) << theme;
        }
    }
}
