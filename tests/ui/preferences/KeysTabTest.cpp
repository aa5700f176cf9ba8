/*
 * Checks the Keys preference page, which shows one row per UIController action with a name label
 * and a key button. Clicking a key button starts a capture through controller.keyCaptureHook. The
 * next key becomes a pending binding, and rows that share a pending key get the conflict colour.
 * applyBindings stores each key as "keyRemap_<index>" and copies it to the controller,
 * cancelCapture drops a running capture, and resetToDefaults applies and stores the defaults at
 * once. The second fixture opens the page inside the editor's preference panel to test Save,
 * Cancel and the routing of keys there.
 */
#include "ui/preferences/KeysTab.h"

#include "services/TemporaryUserHome.h"
#include "services/UserSettings.h"
#include "ui/preferences/PreferenceTestSupport.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/kit/ShortcutAction.h"

using namespace KitTest;

namespace
{
    struct KeysTabTest : KitFixture
    {
        TemporaryUserHome home;
        UIController controller;
        // Members are built in declaration order, so the settings home and the controller already
        // exist when makeTab runs.
        std::unique_ptr<KeysTab> tab = makeTab();

        std::unique_ptr<KeysTab> makeTab()
        {
            // The controller is set before loadBindings, which reads its keys, and the bounds are
            // set before applyTheme and the layout checks.
            auto page = std::make_unique<KeysTab>();
            page->setController (&controller);
            page->loadBindings();
            page->setBounds (0, 0, 496, 464);
            page->applyTheme();
            return page;
        }

        /** A click on the row's key button, as the button reports it. */
        void clickKey (int row)
        {
            // Calls the click handler directly, as the button would after a click, without any
            // mouse events.
            tab->rows[(size_t) row].key.onClick();
        }

        bool type (int keyCode)
        {
            // Keys go through the controller, where an installed capture hook takes them before
            // any shortcut can run.
            return controller.handleKeyPress (juce::KeyPress (keyCode));
        }

        juce::String shown (int row) const
        {
            return tab->rows[(size_t) row].key.getButtonText();
        }

        juce::Colour fill (int row) const
        {
            return tab->rows[(size_t) row].key.findColour (juce::TextButton::buttonColourId);
        }

        std::vector<int> markedRows() const
        {
            std::vector<int> marked;

            // Rows are found by their fill alone, so only rows painted in the exact conflict
            // colour count as marked.
            for (int i = 0; i < UIController::numActions; ++i)
                if (fill (i) == juce::Colour (KeysTab::conflictColour))
                    marked.push_back (i);

            return marked;
        }

        juce::String stored (int index) const
        {
            // "absent" tells a never-stored key apart from any stored key code.
            return home.readStoredValue ("keyRemap_" + juce::String (index)).value_or ("absent");
        }
    };

    using Rows = std::vector<int>;
}

TEST_F (KeysTabTest, RowsNameTheActionsAndShowTheirKeys)
{
    // The default key for each action index, in the same order as UIController::actionNames.
    const juce::StringArray expected { "1", "2", "R", "G", "Z", "H", "Tab", "S", "D", "O", "F", "W", "T", "P", "V", "C", "X" };

    for (int i = 0; i < UIController::numActions; ++i)
    {
        EXPECT_EQ (tab->rows[(size_t) i].name.getText(), UIController::actionNames[(size_t) i]);
        EXPECT_EQ (shown (i), expected[i]);
        // An idle key button is filled with the theme surface brightened by 0.15, which sets it
        // apart from the capture and conflict colours.
        EXPECT_EQ (fill (i), juce::Colour (ThemePalette::surface).brighter (0.15f)) << i;
        // The key buttons never take the keyboard focus, so a typed key reaches the controller and
        // not a button.
        EXPECT_FALSE (tab->rows[(size_t) i].key.getWantsKeyboardFocus());
    }

    EXPECT_EQ (tab->shortcutSwitch.getText(), "On");
    EXPECT_EQ (tab->getCaptureIndex(), -1);

    using KP = juce::KeyPress;
    const std::pair<int, juce::String> names[] {
        { KP::backspaceKey, "Bksp" }, { KP::returnKey, "Return" }, { KP::spaceKey, "Space" }, { '!', "!" }, { '~', "~" },
        { KP::leftKey, "Left" }, { KP::upKey, "Up" }, { KP::rightKey, "Right" }, { KP::downKey, "Down" }, { KP::deleteKey, "Del" },
        { KP::F5Key, KP (KP::F5Key).getTextDescription() },
    };

    for (const auto& [code, name] : names)
        EXPECT_EQ (ShortcutAction::keyName (code), name);

    // F5 is checked literally as well, which pins down the text that the juce description gives
    // for it.
    EXPECT_EQ (ShortcutAction::keyName (KP::F5Key), "F5");
}

TEST_F (KeysTabTest, ACapturedKeyIsPendingAndSharedKeysAreMarked)
{
    // Row 5 is Hold with the default H, and row 3 is Ghost with G, so binding Hold to 'g' creates
    // a shared key.
    clickKey (5); // Hold
    EXPECT_EQ (tab->getCaptureIndex(), 5);
    EXPECT_EQ (shown (5), "?");
    EXPECT_TRUE (tab->rows[5].key.getToggleState());

    EXPECT_TRUE (type ('g')) << "the capture uses the key up; no shortcut runs";
    EXPECT_EQ (tab->getPendingKeys()[5], 'G') << "letters are kept upper case";
    EXPECT_EQ (shown (5), "G");
    EXPECT_FALSE (tab->rows[5].key.getToggleState());
    EXPECT_EQ (tab->getCaptureIndex(), -1);
    EXPECT_EQ (markedRows(), (Rows { 3, 5 }));
    // The controller keeps 'H' while 'G' is only pending, until applyBindings copies it across.
    EXPECT_EQ (controller.keyCodes[5], 'H') << "pending until Save";
    EXPECT_FALSE (controller.keyCaptureHook);

    clickKey (3);
    type ('q');
    // Once row 3 moves to Q, no other row shares G or Q, so neither row is marked any more.
    EXPECT_TRUE (markedRows().empty()) << "rebinding either removes both marks";

    // A second key button ends the first capture: the first row shows its key again.
    clickKey (7);
    clickKey (8);
    EXPECT_EQ (shown (7), "S");
    EXPECT_FALSE (tab->rows[7].key.getToggleState());
    EXPECT_EQ (shown (8), "?");
    EXPECT_EQ (tab->getCaptureIndex(), 8);

    // Escape keeps the old key (it cannot be bound).
    EXPECT_TRUE (type (juce::KeyPress::escapeKey));
    EXPECT_EQ (shown (8), "D");
    EXPECT_EQ (tab->getPendingKeys()[8], 'D');
    EXPECT_EQ (tab->getCaptureIndex(), -1);
}

TEST_F (KeysTabTest, SaveStoresAndAppliesCancelDropsAndResetRestoresTheDefaults)
{
    clickKey (3);
    type ('q');
    clickKey (0);           // still capturing when saved: the capture ends first
    tab->cancelCapture();
    tab->applyBindings();

    // Every action is stored, changed or not, as the decimal key code of its pending key; for
    // example, 'Q' is stored as "81".
    for (int i = 0; i < UIController::numActions; ++i)
        EXPECT_EQ (stored (i), juce::String (tab->getPendingKeys()[(size_t) i])) << i;

    EXPECT_EQ (stored (3), "81");
    EXPECT_EQ (controller.keyCodes[3], 'Q');
    EXPECT_EQ (shown (0), "1");

    // A capture dropped by Cancel changes neither the controller nor the file.
    clickKey (4);
    type ('k');
    tab->cancelCapture();
    // A new page reads the controller, so it shows the key saved earlier (Q) and not the one
    // dropped by cancelCapture (K).
    tab = makeTab();
    EXPECT_EQ (shown (4), "Z");
    EXPECT_EQ (stored (4), "90");
    EXPECT_EQ (shown (3), "Q") << "a new page shows the controller's keys";

    // The switch is stored the moment it changes.
    tab->shortcutSwitch.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (UserSettings::getKeyboardShortcutsEnabled());

    // Reset applies and stores at once; a running capture goes on with the default shown.
    clickKey (3);
    // Reset turns the switch back on, restores and stores G for row 3 ("71"), and leaves the
    // capture on row 3 running, so the next key is still captured.
    tab->resetToDefaults();
    EXPECT_TRUE (UserSettings::getKeyboardShortcutsEnabled());
    EXPECT_EQ (tab->shortcutSwitch.getText(), "On");
    EXPECT_EQ (controller.keyCodes[3], 'G');
    EXPECT_EQ (stored (3), "71");
    EXPECT_EQ (shown (3), "G");
    EXPECT_EQ (tab->getCaptureIndex(), 3);
    type ('y');
    EXPECT_EQ (tab->getPendingKeys()[3], 'Y');
}

TEST_F (KeysTabTest, WithoutAControllerTheButtonsDoNothingAndSaveStillStores)
{
    // With no controller, a click cannot start a capture, because there is no hook to install.
    tab->setController (nullptr);
    tab->loadBindings();
    clickKey (2);
    EXPECT_EQ (tab->getCaptureIndex(), -1);
    EXPECT_EQ (shown (2), "R");

    tab->applyBindings();
    // Action 16 stores its default 'X' as "88", so applyBindings writes settings even without a
    // controller.
    EXPECT_EQ (stored (16), "88");
}

TEST_F (KeysTabTest, APageThatGoesTakesItsCaptureAlong)
{
    clickKey (6);
    // The hook is copied so that the test can call it after the page is gone.
    const auto staleHook = controller.keyCaptureHook;
    ASSERT_TRUE (staleHook);

    // Destroying a capturing page clears the controller's hook, and the copy kept above then
    // returns false instead of handling the key.
    tab.reset();
    EXPECT_FALSE (controller.keyCaptureHook) << "no hook left behind";
    EXPECT_FALSE (staleHook (juce::KeyPress ('k'))) << "a copy kept elsewhere finds no page";

    bool ghostToggled = false;
    controller.callbacks.toggleGhost = [&] { ghostToggled = true; };
    EXPECT_TRUE (type ('g'));
    EXPECT_TRUE (ghostToggled) << "the next key is a shortcut again";

    // A page that is not capturing leaves another page's hook alone.
    auto other = makeTab();
    tab = makeTab();
    other->beginCapture (1);
    tab.reset();
    EXPECT_TRUE (controller.keyCaptureHook);
}

TEST_F (KeysTabTest, LayoutKeepsTheButtonRowClearAndScrollsTheList)
{
    const auto& boxes = tab->getSectionBoxes();
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0], juce::Rectangle<int> (0, 0, 496, PreferenceTab::rowHeight + 16));
    EXPECT_EQ (boxes[1].getY(), boxes[0].getBottom() + PreferenceTab::sectionGap);
    EXPECT_EQ (boxes[1].getBottom(), tab->getHeight() - 38);
    EXPECT_EQ (tab->viewport.getBounds(), boxes[1].reduced (8));
    EXPECT_EQ (tab->viewport.getHeight(), 356);
    EXPECT_EQ (tab->shortcutLabel.getBounds(), juce::Rectangle<int> (8, 8, 120, 30));

    // 17 rows on a 34-pixel pitch, each 30 tall, give 16 × 34 + 30 = 574, which is taller than the
    // 356-pixel viewport and so shows the vertical scroll bar.
    EXPECT_EQ (tab->listContent.getHeight(), 574);
    EXPECT_TRUE (tab->viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (tab->viewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (tab->listContent.getWidth(), tab->viewport.getMaximumVisibleWidth());

    for (int i = 0; i < UIController::numActions; ++i)
    {
        const auto& row = tab->rows[(size_t) i];
        EXPECT_EQ (row.name.getBounds(), juce::Rectangle<int> (0, 34 * i, 120, 30));
        // Each key button fills the content width to the right of the 120-pixel name column.
        EXPECT_EQ (row.key.getBounds(), juce::Rectangle<int> (120, 34 * i, tab->listContent.getWidth() - 120, 30));
    }

    tab->setBounds (0, 0, 496, 60);
    // A 60-pixel page leaves no height for the list, and the viewport is clamped to 0.
    EXPECT_EQ (tab->viewport.getHeight(), 0) << "no room left: nothing, never a negative size";
}

//==============================================================================
namespace
{
    /** The editor with its preference panel open on the "Keys" page. */
    struct KeysPageInTheEditor : PreferenceTest::PreferencesFixture
    {
        // Opens the editor only if it is missing, then opens the settings panel and shows tab 5,
        // the Keys page, so repeated calls reuse the same editor.
        KeysTab& openKeysPage()
        {
            if (editor == nullptr)
                open();

            auto* panel = clickSettings();
            EXPECT_NE (panel, nullptr);
            panel->showTab (5);
            return panel->getKeysTab();
        }

        PreferencePanel& panel() { return *editor->getPanels().getPreferencePanel(); }
        bool press (int keyCode) { return editor->keyPressed (juce::KeyPress (keyCode)); }
        bool ghostShown() { return editor->getFooterBar().ghostPill.getToggleState(); }
    };
}

TEST_F (KeysPageInTheEditor, SaveStoresTheCapturedKeyAndItActsAtOnceCancelDropsIt)
{
    auto* page = &openKeysPage();
    EXPECT_EQ (page->getController(), &editor->getUIController());
    EXPECT_EQ (page->rows[3].key.getButtonText(), "G");

    const auto ghostBefore = ghostShown();
    page->beginCapture (3);
    EXPECT_TRUE (press ('q'));
    EXPECT_EQ (ghostShown(), ghostBefore) << "the captured key is no shortcut";
    // Save ends the capture on row 5 and keeps H for it, while row 3 gets the captured Q; the hook
    // is removed as well.
    page->beginCapture (5);                 // still capturing when saved: the capture ends first
    panel().save();
    EXPECT_FALSE (editor->getUIController().keyCaptureHook);
    EXPECT_EQ (home.readStoredValue ("keyRemap_3"), juce::String ((int) 'Q'));
    EXPECT_EQ (home.readStoredValue ("keyRemap_5"), juce::String ((int) 'H'));
    settle();

    EXPECT_TRUE (press ('q'));
    EXPECT_NE (ghostShown(), ghostBefore) << "the new key acts at once";
    // Ghost now answers only to Q, so G reaches no action and the editor does not handle it.
    EXPECT_FALSE (press ('g')) << "G is free now";

    // A capture followed by Cancel leaves the bindings and the file as they were.
    page = &openKeysPage();
    EXPECT_EQ (page->rows[3].key.getButtonText(), "Q");
    page->beginCapture (3);
    press ('k');
    EXPECT_EQ (page->rows[3].key.getButtonText(), "K");
    // Cancel drops the pending K, so both the controller and the stored "keyRemap_3" stay at Q.
    panel().cancel();
    settle();
    EXPECT_EQ (editor->getUIController().keyCodes[3], 'Q');
    EXPECT_EQ (home.readStoredValue ("keyRemap_3"), juce::String ((int) 'Q'));

    // The switch stays off after Cancel; a new editor reads the stored keys.
    page = &openKeysPage();
    page->shortcutSwitch.setSelectedId (1, juce::sendNotificationSync);
    panel().cancel();
    settle();
    // The switch was stored when it changed, so Cancel does not turn shortcuts back on.
    EXPECT_FALSE (UserSettings::getKeyboardShortcutsEnabled());
    // A freshly opened editor gets Q from the settings, which shows that the binding is read back
    // from storage.
    open();
    EXPECT_EQ (editor->getUIController().keyCodes[3], 'Q');
}

TEST_F (KeysPageInTheEditor, EscapeAndReturnReachTheCaptureAndThePanelStaysOpen)
{
    auto& e = open();
    KitTest::OnDesktop window (e);
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    auto& page = openKeysPage();

    page.beginCapture (0);
    // With a capture running, Escape goes to the capture, which restores the old key "1".
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_EQ (page.rows[0].key.getButtonText(), "1");
    settle();
    ASSERT_NE (e.getPanels().getPreferencePanel(), nullptr);
    EXPECT_TRUE (panel().isVisible()) << "Escape ended the capture, not the panel";

    // The "Keys" tab pill holds the focus after its click; Return would click it. The capture
    // moves the focus to the page, from where the key travels up to the editor.
    panel().getTabPill (5).grabKeyboardFocus();
    page.beginCapture (2);
    // The key is sent through the window's peer, as a real key press would be, so it must reach
    // the capture and become Return for row 2.
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (page.getPendingKeys()[2], juce::KeyPress::returnKey);
    EXPECT_EQ (page.rows[2].key.getButtonText(), "Return");

    // Without a capture Escape cancels the panel.
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (e.getPanels().getPreferencePanel(), nullptr);
    EXPECT_EQ (e.getUIController().keyCodes[2], 'R');
}
