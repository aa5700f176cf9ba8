/*
 * Shows the keyboard shortcut page: one row per UIController action, with a button naming its key.
 * Edits go into pendingKeys, while loadedKeys keeps the bindings as last loaded. Clicking a key
 * button starts a capture: the controller's keyCaptureHook routes the next key to
 * handleCapturedKey through a SafePointer. applyBindings writes pendingKeys to the settings and
 * the controller. resetToDefaults writes at once, which is why revertChanges restores the snapshot
 * only after a reset. Rows whose keys share a canonical code are coloured as conflicts.
 */
#include "ui/preferences/KeysTab.h"

#include "services/CanonicalKeyCode.h"
#include "services/UserSettings.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ShortcutAction.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    constexpr int buttonRowClearance = 38; // the panel's Save, Cancel and Reset sit there
    constexpr int offItem = 1, onItem = 2;

    juce::Colour idleKeyColour()
    {
        return juce::Colour (ThemePalette::surface).brighter (0.15f);
    }
}

//==============================================================================
KeysTab::KeyButton::KeyButton()
{
    // The key buttons never take focus, so a captured key is not swallowed by a focused button's
    // own key handling.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void KeysTab::KeyButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto on = getToggleState();
    // The toggle state is on only while this row is capturing (set in beginCapture).
    const auto fill = findColour (on ? buttonOnColourId : buttonColourId);
    g.setColour (shouldDrawButtonAsHighlighted ? fill.brighter (0.1f) : fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f);

    g.setFont (getMonoBoldFont (14.0f));
    g.setColour (findColour (on ? textColourOnId : textColourOffId));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
KeysTab::KeysTab()
    : capturedShortcutsEnabled (UserSettings::getKeyboardShortcutsEnabled())
{
    // Defaults stand until loadBindings copies the controller's keys.
    UIController::getDefaultKeyCodes (pendingKeys);
    loadedKeys = pendingKeys;

    for (int i = 0; i < UIController::numActions; ++i)
    {
        auto& row = rows[(size_t) i];
        row.name.setText (UIController::actionNames[(size_t) i], juce::dontSendNotification);
        // Each row's button captures for its own action index i.
        row.key.onClick = [this, i] { beginCapture (i); };
        listContent.addAndMakeVisible (row.name);
        listContent.addAndMakeVisible (row.key);
    }

    showAllKeys();

    shortcutLabel.setText ("Shortcuts", juce::dontSendNotification);
    shortcutSwitch.addItem ("Off", offItem);
    shortcutSwitch.addItem ("On", onItem);
    // dontSendNotification keeps onChange from saving while the tab is being built.
    shortcutSwitch.setSelectedId (capturedShortcutsEnabled ? onItem : offItem, juce::dontSendNotification);
    // The switch saves at once rather than waiting for applyBindings.
    shortcutSwitch.onChange = [this] { UserSettings::saveKeyboardShortcutsEnabled (shortcutSwitch.getSelectedId() == onItem); };

    // false: the viewport does not own listContent, which is a member here.
    viewport.setViewedComponent (&listContent, false);
    viewport.setScrollBarsShown (true, false);

    addAndMakeVisible (shortcutLabel);
    addAndMakeVisible (shortcutSwitch);
    addAndMakeVisible (viewport);

    // A capture moves the focus off any control (here, or on to the editor where the panel's
    // controls take none), so that the key travels up to the editor and no focused control (a
    // button's Return, the list's arrow keys) takes it first.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

KeysTab::~KeysTab()
{
    // The page goes with its capture: the controller outlives it and must not keep its hook.
    if (captureIndex >= 0)
        cancelCapture();
}

//==============================================================================
void KeysTab::showKey (int index)
{
    auto& button = rows[(size_t) index].key;
    button.setToggleState (false, juce::dontSendNotification);
    button.setButtonText (ShortcutAction::keyName (pendingKeys[(size_t) index]));
}

void KeysTab::showAllKeys()
{
    for (int i = 0; i < UIController::numActions; ++i)
        showKey (i);

    highlightConflicts();
}

void KeysTab::loadBindings()
{
    if (controller != nullptr)
        pendingKeys = controller->keyCodes;
    else
        UIController::getDefaultKeyCodes (pendingKeys);

    loadedKeys = pendingKeys;
    showAllKeys();
}

void KeysTab::applyBindings()
{
    // The keys are saved even without a controller; only the live bindings need one.
    UserSettings::saveKeyRemaps (pendingKeys);

    if (controller != nullptr)
        controller->keyCodes = pendingKeys;
}

//==============================================================================
void KeysTab::beginCapture (int index)
{
    // Cancelling first ends any earlier capture, so only one row shows "?" and the hook is
    // replaced. With no controller, that earlier capture is ended and nothing new starts.
    cancelCapture();

    if (controller == nullptr)
        return;

    captureIndex = index;
    auto& button = rows[(size_t) index].key;
    button.setToggleState (true, juce::dontSendNotification);
    button.setButtonText ("?");

    // Once the tab is deleted, the SafePointer is null and the hook returns false instead of
    // calling into a dead object.
    controller->keyCaptureHook = [safeThis = juce::Component::SafePointer<KeysTab> (this), index] (const juce::KeyPress& key)
    {
        return safeThis != nullptr && safeThis->handleCapturedKey (index, key);
    };

    // Takes the focus off any control so the key travels up to the editor and its hook.
    if (isShowing())
        grabKeyboardFocus();
}

bool KeysTab::handleCapturedKey (int index, const juce::KeyPress& key)
{
    // Escape ends the capture and keeps the old key; any other key is stored in its canonical
    // form. Returning true reports the key as taken.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        pendingKeys[(size_t) index] = canonicalKeyCode (key.getKeyCode());

    captureIndex = -1;
    showKey (index);
    highlightConflicts();
    return true;
}

void KeysTab::cancelCapture()
{
    // isPositiveAndBelow skips the redraw when no capture is running (index -1).
    if (juce::isPositiveAndBelow (captureIndex, UIController::numActions))
        showKey (captureIndex);

    captureIndex = -1;

    if (controller != nullptr)
        controller->keyCaptureHook = nullptr;
}

void KeysTab::visibilityChanged()
{
    // A capture the user can no longer see must not bind the next key typed elsewhere.
    if (! isVisible() && captureIndex >= 0)
        cancelCapture();
}

void KeysTab::highlightConflicts()
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        bool shared = false;

        // A row is a conflict when any other entry has the same canonical code, so two actions on
        // one key both turn red.
        for (size_t j = 0; j < pendingKeys.size() && ! shared; ++j)
            shared = j != i && canonicalKeyCode (pendingKeys[j]) == canonicalKeyCode (pendingKeys[i]);

        rows[i].key.setColour (juce::TextButton::buttonColourId, shared ? juce::Colour (conflictColour) : idleKeyColour());
    }
}

//==============================================================================
void KeysTab::revertChanges()
{
    // Only a reset writes keys and the switch before Save. Without one, there is nothing in the
    // settings or controller to undo.
    if (wasReset)
        applyAll (capturedShortcutsEnabled, loadedKeys);
}

void KeysTab::resetToDefaults()
{
    wasReset = true;
    // A reset also turns shortcuts back on (the true below).
    UIController::KeyCodes defaults {};
    UIController::getDefaultKeyCodes (defaults);

    // A running capture goes on: its row shows the default now and still takes the next key.
    applyAll (true, defaults);
}

void KeysTab::applyAll (bool shortcutsEnabled, const UIController::KeyCodes& keys)
{
    UserSettings::saveKeyboardShortcutsEnabled (shortcutsEnabled);
    // dontSendNotification keeps the switch's onChange from saving a second time.
    shortcutSwitch.setSelectedId (shortcutsEnabled ? onItem : offItem, juce::dontSendNotification);

    pendingKeys = keys;

    if (controller != nullptr)
        controller->keyCodes = pendingKeys;

    UserSettings::saveKeyRemaps (pendingKeys);
    showAllKeys();
}

void KeysTab::applyTheme()
{
    styleRowLabel (shortcutLabel);

    for (auto& row : rows)
    {
        styleRowLabel (row.name);
        row.key.setColour (juce::TextButton::textColourOffId, juce::Colour (ThemePalette::text));
        row.key.setColour (juce::TextButton::buttonOnColourId, juce::Colour (captureColour));
        row.key.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    }

    styleComboBox (shortcutSwitch, juce::Colour (ThemePalette::text), juce::Colour (ThemePalette::surface));
    // Run after the theme, so the conflict colours replace the plain key colour.
    highlightConflicts();
}

void KeysTab::resized()
{
    // The section boxes are rebuilt from scratch on each layout.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto switchRow = addSection (area, rowHeight);
    layoutRow (switchRow, shortcutLabel, shortcutSwitch, rowLabelWidth);

    area.removeFromTop (sectionGap);
    // The viewport takes what is left after the gap, minus 38 px for the panel's buttons; jmax
    // keeps the height non-negative.
    viewport.setBounds (addSectionBox (area.removeFromTop (juce::jmax (0, area.getHeight() - buttonRowClearance))));

    // The list fills what the viewport shows beside its scroll bar.
    listContent.setSize (viewport.getWidth(), listHeight);
    // The first setSize lets the viewport decide, for listHeight, whether its vertical bar shows.
    // This one then narrows the list to the width left beside that bar.
    listContent.setSize (viewport.getMaximumVisibleWidth(), listHeight);

    auto list = listContent.getLocalBounds();

    // layoutRow takes each row off the top of list in turn, stacking the rows in action order.
    for (auto& row : rows)
        layoutRow (list, row.name, row.key, rowLabelWidth);
}
