#pragma once

#include "services/PresetManager.h"
#include "ui/kit/HintToken.h"
#include "ui/kit/Logo.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/VerticalDivider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HintManager;

/** The 40 px strip at the top of the editor: the logo, the preset pill (the current preset's
    name, with "*" when modified) that opens the preset menu, a divider, the SETTINGS pill and
    the Help pill with its menu. A green dot on the Help pill says that a newer version is out.

    The header loads, resets and deletes presets through the editor's PresetManager; saving goes
    through onSavePresetRequested, since the editor owns the name dialog. Every callback is
    skipped while empty. Message thread only.
*/
class HeaderBar : public juce::Component
{
public:
    /** Menu item IDs. */
    enum PresetMenuItem { initItem = 1, saveItem = 50, deleteItem = 51, firstPresetItem = 100 };
    enum HelpMenuItem { aboutItem = 1, updatesItem = 2, manualItem = 3, audioSettingsItem = 4, calibrationItem = 5 };

    /** onSettings becomes the SETTINGS pill's click action. */
    explicit HeaderBar (std::function<void()> onSettings);
    ~HeaderBar() override;

    std::function<void()> onGameRequested;               // the logo's accent letter was clicked
    std::function<void (bool)> onRetroModeToggled;       // the logo's animation went on or off
    std::function<void()> onAbout;                       // help menu: "About Quarvane"
    std::function<void()> onCheckUpdates;                // help menu: updates (opens the download page)
    std::function<void()> onManual;                      // help menu: "Manual"
    std::function<void()> onCalibration;                 // help menu: "Calibration..."
    std::function<void()> onAudioSettings;               // help menu: "Audio Settings...", listed only when set
    std::function<void()> onSavePresetRequested;         // preset menu: "Save Preset..."
    std::function<void (const juce::String&)> onPresetLoaded; // a preset (or "Init") was loaded from the menu

    /** Without a manager the preset menu does not open. Shows the manager's name at once. */
    void setPresetManager (PresetManager* manager);

    /** The pills (not the logo) push their hover hints to this manager from now on. */
    void attachHintManager (HintManager* manager);

    /** The preset pill shows the current name, with "*" while modified, and is laid out again. */
    void refreshPresetName();

    /** Stores whether a newer version is published, and its text; repaints only on a change. */
    void setUpdateStatus (bool available, const juce::String& version);

    //==============================================================================
    /** "Init", the presets (the current one ticked while unmodified), "Save Preset..." and
        "Delete" with the current name (disabled for "Init").
    */
    static juce::PopupMenu makePresetMenu (const juce::Array<PresetManager::Entry>& presets,
                                           const juce::String& currentName, bool modified);

    /** "About Quarvane", the updates item, "Manual", "Calibration..." and, when
        onAudioSettings is set, "Audio Settings...".
    */
    juce::PopupMenu makeHelpMenu() const;

    void showPresetMenu();
    void showHelpMenu();

    /** Acts on a preset menu result; presets is the list the menu was built from. */
    void handlePresetMenuResult (int result, const juce::Array<PresetManager::Entry>& presets);
    void handleHelpMenuResult (int result);

    /** Asks before deleting the current preset when it is still in the folder; says so when it
        is gone (and names the settings "Init"), and when the delete failed.
    */
    void confirmDeletePreset();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Where the update dot sits, in the header's coordinates. */
    juce::Rectangle<float> getUpdateDotArea() const;

private:
    void loadFromMenu (const PresetManager::Entry& preset);
    void deletePreset (const PresetManager::Entry& preset);

    HintManager* hintManager = nullptr;
    HintToken hintToken;
    PresetManager* presetManager = nullptr;

    Logo logo;
    PillButton presetPill;
    VerticalDivider divider;
    PillButton settingsPill;
    PillButton helpPill;

    bool updateAvailable = false;
    juce::String latestVersion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
