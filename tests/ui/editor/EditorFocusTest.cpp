/*
 * Checks that the editor, driven through its window's peer as a person drives it, keeps keyboard
 * focus away from its controls. Clicks on bars, views and panels act without arming Return, Space
 * or arrow keys, and keys nobody uses are reported unused so they go on to the host. A focused
 * text field keeps every key, including Tab, until a click elsewhere gives the keys back to the
 * shortcuts. The file also checks the logo's game and that the fixed click places used by the host
 * tests land on their controls in a default-sized editor.
 */
#include "EditorEventsSupport.h"

#include "../../host/HostEditorPlaces.h"

#include "processor/ParameterIds.h"
#include "services/UserSettings.h"
#include "ui/kit/KeyboardFocus.h"
#include "ui/kit/Logo.h"
#include "ui/preferences/LookTab.h"
#include "ui/preferences/RefLinesTab.h"

using namespace EditorTest;

namespace
{
    using Editor = QuarvaneAudioProcessorEditor;

    // Joins the values into one character each, in order, so {true, false} gives "10"; a case's
    // state then compares as a single string and a failure prints every flag at once.
    juce::String flags (std::initializer_list<bool> values)
    {
        juce::String text;

        for (const auto v : values)
            text << (v ? "1" : "0");

        return text;
    }

    struct EditorFocusTest : EditorOnScreen
    {
        bool outputOn (const juce::String& id)
        {
            // Parameter values are read in the normalised 0 to 1 range, so a toggle counts as on
            // at 0.5 and above.
            return processor.parameters.getParameter (id)->getValue() >= 0.5f;
        }

        /** Every component below the content root that would take the keyboard focus, except
            the text fields (text editors and the sliders' editable value boxes).
        */
        static juce::StringArray focusTakers (juce::Component& root)
        {
            // Entries hold the type name plus the quoted name and title, so a failing expectation
            // names the control that took the focus.
            juce::StringArray found;

            for (auto* child : root.getChildren())
            {
                const auto* label = dynamic_cast<juce::Label*> (child);
                // Only editable labels count as text fields; a plain label that wants the focus is
                // still reported.
                const auto textField = dynamic_cast<juce::TextEditor*> (child) != nullptr
                                       || (label != nullptr && label->isEditable());

                if (child->getWantsKeyboardFocus() && ! textField)
                    found.add (juce::String (typeid (*child).name()) + " " + child->getName().quoted() + " "
                               + child->getTitle().quoted());

                // The search descends into every child, text fields included, so their inner
                // components are checked too.
                found.addArray (focusTakers (*child));
            }

            return found;
        }
    };
}

TEST_F (EditorFocusTest, NoControlOfTheBarsViewsOrPanelsTakesTheFocus)
{
    auto& e = show();
    EXPECT_EQ (focusTakers (e.getContentRoot()), juce::StringArray()) << "bars and views";

    for (int page = 0; page < PreferencePanel::numPages; ++page)
    {
        SCOPED_TRACE ("settings page " + juce::String (page));
        // The first page opens the panel through the header's SETTINGS pill; later pages open it
        // again after the previous cancel.
        auto& panel = openSettingsPage (page);
        EXPECT_EQ (focusTakers (panel), juce::StringArray());
        // Cancelling and then running the message loop lets the panel close before the next page
        // is opened.
        panel.cancel();
        settle();
    }

    // The calibration panel is not one of the preference pages, so it is opened and checked on its
    // own.
    e.getPanels().toggleCalibration();
    ASSERT_NE (e.getPanels().getCalibrationPanel(), nullptr);
    EXPECT_EQ (focusTakers (*e.getPanels().getCalibrationPanel()), juce::StringArray()) << "calibration";
}

TEST_F (EditorFocusTest, AClickArmsNoKeyAndUnusedKeysGoOnToTheHost)
{
    struct Case
    {
        const char* name;
        std::function<juce::Component& (Editor&)> control;
        std::function<juce::Point<float> (juce::Component&)> where;
        std::function<juce::String (Editor&)> state;
    };

    const auto centre = [] (juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); };
    // Clicks halfway across the pill's zone width and halfway down its height, so the click lands
    // inside the zone and not at the pill's centre.
    const auto inZone = [] (juce::Component& c)
    {
        auto& pill = dynamic_cast<ToggleButton&> (c);
        return juce::Point<float> (pill.getZoneWidth() / 2.0f, static_cast<float> (pill.getHeight()) / 2.0f);
    };

    const Case cases[] {
        { "spectrum plot", [] (Editor& e) -> juce::Component& { return e.getSpectrum(); },
          [] (juce::Component& c) { return dynamic_cast<SpectrumAnalyzer&> (c).getPlotBounds().getCentre(); },
          [] (Editor& e) { return flags ({ e.isFullscreen(), e.getHeaderBar().isVisible() }); } },
        { "MID speaker", [] (Editor& e) -> juce::Component& { return e.getFooterBar().primaryPill; }, inZone,
          [this] (Editor&) { return flags ({ outputOn (ParameterIds::outputPrimaryEnable) }); } },
        { "SIDE speaker", [] (Editor& e) -> juce::Component& { return e.getFooterBar().secondaryPill; }, inZone,
          [this] (Editor&) { return flags ({ outputOn (ParameterIds::outputSecondaryEnable) }); } },
        { "FREEZE", [] (Editor& e) -> juce::Component& { return e.getFooterBar().freezePill; }, centre,
          [] (Editor& e) { return flags ({ e.getSpectrum().isFrozen(), e.getFooterBar().freezePill.getToggleState() }); } },
        { "HOLD", [] (Editor& e) -> juce::Component& { return e.getFooterBar().holdPill; }, centre,
          [] (Editor& e) { return flags ({ e.getSpectrum().isPeakHold() }); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = show();
        auto& control = c.control (e);
        const auto before = c.state (e);
        // The state is read before and after the click so the keys can be checked against the
        // state the click left.
        click (control, c.where (control));
        const auto afterClick = c.state (e);

        // A click on the plot need not change the fullscreen or header flags; for this case only
        // the focus and the keys are checked.
        if (juce::String (c.name) != "spectrum plot")
        {
            EXPECT_NE (afterClick, before) << "the click acts";
        }

        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &e) << "the editor keeps the focus";

        for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
        {
            // Each key is sent with its own code as its character; a false result means nothing in
            // the window used it.
            EXPECT_FALSE (type (key, {}, static_cast<juce::juce_wchar> (key))) << "the host gets key " << key;
            EXPECT_EQ (c.state (e), afterClick) << "key " << key;
        }
    }
}

TEST_F (EditorFocusTest, AClickOnAPanelControlArmsNoKey)
{
    show();
    // Page 3 is expected to be the LookTab; the reference cast throws if another page sits there.
    auto& display = dynamic_cast<LookTab&> (openSettingsPage (3).getPage (3));

    click (display.tooltipToggle);
    const auto shown = display.tooltipToggle.getToggleState();
    EXPECT_FALSE (type (juce::KeyPress::returnKey));
    EXPECT_FALSE (type (juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_EQ (display.tooltipToggle.getToggleState(), shown);

    // A click in the Keys page's list leaves the arrows to the host, not to the list.
    auto& keys = dynamic_cast<KeysTab&> (openSettingsPage (5).getPage (5));
    click (keys.rows[0].name);
    EXPECT_FALSE (type (juce::KeyPress::downKey));
    EXPECT_FALSE (type (juce::KeyPress::pageDownKey));
    // The list's viewport stays at the top, so neither Down nor Page Down scrolled it.
    EXPECT_EQ (keys.viewport.getViewPositionY(), 0);
}

TEST_F (EditorFocusTest, ATextFieldKeepsEveryKeyWhileItHasTheFocus)
{
    auto& e = show();
    // Marks a sidechain active and lets the editor's timer pick that up before the panel is
    // opened.
    processor.sidechainActive.store (true);
    e.timerCallback();

    auto& panel = openSettingsPage (2);
    auto& guidelines = dynamic_cast<RefLinesTab&> (panel.getPage (2));
    // Adding a line creates row 0, whose label is the text field under test.
    click (guidelines.getAddButton());
    auto& label = guidelines.getRow (0).label;
    ASSERT_TRUE (label.isShowing());
    // The click again while the display hands the focus to another window (tests run side by side).
    ASSERT_TRUE (KitTest::runUntil ([&]
    {
        click (label);
        return label.hasKeyboardFocus (false);
    })) << "a text field takes the focus when clicked";

    auto& footer = e.getFooterBar();
    const auto mode = footer.channelPill.getSelectedIndex();
    const auto ghost = footer.ghostPill.getToggleState();
    // The label is emptied so that the typed 'g' later leaves exactly "g".
    label.setText ({});

    // Tab's result is not checked here; what matters is that the focus moves and the channel mode
    // stays.
    type (juce::KeyPress::tabKey, {}, '\t');
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), mode) << "Tab is no channel-mode key here";
    EXPECT_TRUE (KeyboardFocus::textFieldHasFocus() && ! label.hasKeyboardFocus (false)) << "Tab moves to the next text field";

    // A click on the label ends the other field's edit first, then gives the label the focus.
    ASSERT_TRUE (KitTest::runUntil ([&]
    {
        click (label);
        return label.hasKeyboardFocus (false);
    }));
    // The label uses the key, so the type call reports it used and the ghost shortcut bound to 'g'
    // does not fire.
    EXPECT_TRUE (type ('g', {}, 'g'));
    EXPECT_EQ (label.getText(), "g");
    EXPECT_EQ (footer.ghostPill.getToggleState(), ghost);

    // Nor does a bare Ctrl switch the reference overlay.
    for (const auto modifiers : { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), juce::ModifierKeys() })
    {
        // A Ctrl press and then its release are both delivered, with the current modifiers set
        // first as the peer would set them.
        juce::ModifierKeys::currentModifiers = modifiers;
        e.modifierKeysChanged (modifiers);
    }

    EXPECT_FALSE (processor.sidechainAsMain.load());

    // Away from the field the keys are the shortcuts' again.
    click (e.getSpectrum(), e.getSpectrum().getPlotBounds().getCentre());
    EXPECT_FALSE (label.hasKeyboardFocus (false));
    EXPECT_TRUE (type ('g', {}, 'g'));
    EXPECT_NE (footer.ghostPill.getToggleState(), ghost);
}

TEST_F (EditorFocusTest, ASecondClickOnTheLogosLetterEndsTheGame)
{
    auto& e = show();
    auto& header = e.getHeaderBar();
    // The snapshot makes the logo paint, which is where it finds its letter; without it the mark
    // area would not yet be known.
    e.createComponentSnapshot (e.getLocalBounds());   // the logo finds its letter as it paints

    Logo* logo = nullptr;

    // If the header held several logos the last one found would be used.
    for (auto* child : header.getChildren())
        if (auto* found = dynamic_cast<Logo*> (child))
            logo = found;

    ASSERT_NE (logo, nullptr);
    const auto letter = logo->getMarkArea().getCentre();

    click (*logo, letter);
    ASSERT_NE (e.getPanels().getGameOverlay(), nullptr);
    auto& root = e.getContentRoot();
    // The hit test at the letter must reach the logo itself, so the second click can land on it.
    EXPECT_EQ (root.getComponentAt (root.getLocalPoint (logo, letter).roundToInt()), logo) << "the game leaves the letter uncovered";

    click (*logo, letter);
    // The overlay may close on a later message, so the loop runs until it is gone.
    EXPECT_TRUE (KitTest::runUntil ([&] { return e.getPanels().getGameOverlay() == nullptr; }));
}

// The host tests click the editor from outside, at places worked out from its layout: each lies
// on its control in an editor opened with the default settings.
TEST_F (EditorFocusTest, ThePlacesTheHostTestsClickLieOnTheirControls)
{
    auto& e = show();
    // The host test places are worked out for an editor of 1100 by 600 at the origin; any other
    // size makes them meaningless.
    ASSERT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1100, 600));

    const auto lieOn = [&e] (juce::Point<int> place, juce::Component& control)
    {
        auto* hit = e.getComponentAt (place);
        // A hit on a child of the control also counts, since pills and boxes may contain inner
        // components.
        return hit == &control || control.isParentOf (hit);
    };

    EXPECT_TRUE (lieOn (HostEditorPlaces::settingsPill, *e.getHeaderBar().findChildWithID ("quarvane.settingsPill")));
    EXPECT_TRUE (lieOn (HostEditorPlaces::spectrumPlot, e.getSpectrum()));
    // Lying on the spectrum component is not enough; the place must also fall inside its plot
    // area.
    EXPECT_TRUE (e.getSpectrum().getPlotBounds().contains (e.getSpectrum().getLocalPoint (&e, HostEditorPlaces::spectrumPlot).toFloat()));

    auto& panel = openSettingsPage (2);
    EXPECT_TRUE (lieOn (HostEditorPlaces::guidelinesTab, panel.getTabPill (2)));
    EXPECT_TRUE (lieOn (HostEditorPlaces::savePill, panel.getSavePill()));
    // The title place must hit the panel itself and none of its children.
    EXPECT_EQ (e.getComponentAt (HostEditorPlaces::panelTitle), &panel) << "the panel's title, no control";

    auto& row = dynamic_cast<RefLinesTab&> (panel.getPage (2)).getRow (0);
    EXPECT_TRUE (lieOn (HostEditorPlaces::firstLineLabel, row.label));
    // The anchor place must land on a Label, the anchor's value box, and not just anywhere inside
    // the anchor control.
    EXPECT_NE (dynamic_cast<juce::Label*> (e.getComponentAt (HostEditorPlaces::firstLineAnchorBox)), nullptr);
    EXPECT_TRUE (lieOn (HostEditorPlaces::firstLineAnchorBox, row.anchor)) << "the anchor's value box";
}
