#pragma once

#include "ui/editor/UIController.h"
#include "ui/preferences/PreferenceTab.h"

#include <array>

/** The "Keys" page: the shortcut switch, and one row per shortcut action whose key button
    learns a new key.

    A click on a key button captures the next key pressed in the editor (Escape keeps the old
    one) through the controller's one-shot hook; keys bound to more than one action are marked.
    The keys shown are pending: Save (applyBindings) stores them and hands them to the
    controller, Reset does so with the defaults at once, Cancel drops them. The switch is stored
    the moment it changes. After a Reset, Cancel puts back and stores the keys and the switch
    found when the bindings were loaded. The hook reaches the page through a safe pointer and is cleared when
    the page goes; a capture ends too when another page is shown, and with the panel's Save and
    Cancel. Message thread only.
*/
class KeysTab : public PreferenceTab
{
public:
    KeysTab();
    ~KeysTab() override;

    /** The controller whose keys the page shows and sets; not owned, may be null. */
    void setController (UIController* controllerToUse) noexcept { controller = controllerToUse; }
    UIController* getController() const noexcept { return controller; }

    /** Shows the controller's keys (the defaults without one), none capturing, conflicts marked. */
    void loadBindings();

    /** Stores the pending keys as "keyRemap_0" .. "keyRemap_16" and hands them to the controller. */
    void applyBindings();

    /** Ends any capture, then lets the next key press become the row's key. */
    void beginCapture (int index);

    /** The capture hook's body: Escape keeps the row's key, any other key becomes it (letters as
        upper case, modifiers ignored). The key is always used up.
    */
    bool handleCapturedKey (int index, const juce::KeyPress& key);

    /** Ends a running capture without a change and clears the controller's hook. */
    void cancelCapture();

    /** Marks every key button whose key another row shares. */
    void highlightConflicts();

    const UIController::KeyCodes& getPendingKeys() const noexcept { return pendingKeys; }
    int getCaptureIndex() const noexcept { return captureIndex; }

    /** The background of a key whose code another action shares, and of the capturing key. */
    static constexpr juce::uint32 conflictColour = 0xffcc5500, captureColour = 0xffe8a020;

    void resized() override;
    void applyTheme() override;
    void revertChanges() override;
    void resetToDefaults() override;

    /** Leaving the page (another page shown) ends a running capture. */
    void visibilityChanged() override;

    /** A key button: paints its own button and text colours (the shared look-and-feel draws every
        text button alike), so that a conflict and a capture show. Never takes the keyboard focus.
    */
    class KeyButton : public juce::TextButton
    {
    public:
        KeyButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    struct Row
    {
        juce::Label name;
        KeyButton key;
    };

    static constexpr int rowPitch = rowHeight + rowGap;
    static constexpr int listHeight = rowsHeight (UIController::numActions);

private:
    void showKey (int index);
    void showAllKeys();
    /** Shows, applies and stores the switch and the keys. */
    void applyAll (bool shortcutsEnabled, const UIController::KeyCodes& keys);

    UIController* controller = nullptr;
    UIController::KeyCodes pendingKeys {}, loadedKeys {};
    const bool capturedShortcutsEnabled;
    bool wasReset = false;
    int captureIndex = -1;

public:
    std::array<Row, UIController::numActions> rows;
    juce::ComboBox shortcutSwitch;
    juce::Label shortcutLabel;
    juce::Component listContent;
    juce::Viewport viewport;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeysTab)
};
