/*
 * Drives the header strip's pills and their popup menus. The preset pill's label comes from the
 * preset manager and is refreshed after each load, reset or delete. Menus open asynchronously, and
 * their result lambdas hold a SafePointer, so a header destroyed while a menu is open is left
 * untouched. A choice goes to handlePresetMenuResult or handleHelpMenuResult, which either calls
 * the preset manager or forwards it to a callback. Hover hints work only after attachHintManager,
 * which registers the header as a mouse listener on the three pills; the destructor removes that
 * registration.
 */
#include "ui/editor/HeaderBar.h"

#include "ui/editor/BarRow.h"
#include "ui/editor/CallIfSet.h"
#include "ui/editor/DestructiveQuestion.h"
#include "ui/kit/HintManager.h"
#include "ui/editor/ShortAlert.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Every item in the row gets this height, and the settings and help pills use it as their
    // width too, so both are square.
    constexpr float itemHeight = 28.0f;

    const juce::String gearIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill="#000000" fill-rule="evenodd" d="M11.71,6.50 L13.45,7.24 L13.45,8.77 L11.71,9.50 L11.15,10.46 L11.39,12.33 L10.06,13.10 L8.56,11.96 L7.44,11.96 L5.94,13.10 L4.61,12.33 L4.85,10.46 L4.29,9.50 L2.55,8.77 L2.55,7.24 L4.29,6.50 L4.85,5.54 L4.61,3.67 L5.94,2.90 L7.44,4.04 L8.56,4.04 L10.06,2.90 L11.39,3.67 L11.15,5.54 Z M10,8 A2,2 0 0 0 6,8 A2,2 0 0 0 10,8 Z"/></svg>)";

    const juce::String questionIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 13"><path fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" d="M2,3.5 C2,1 8,1 8,4 C8,6.5 5,6.5 5,9"/><circle cx="5" cy="12" r="1.2" fill="#000000"/></svg>)";

    // Clicking no longer toggles the pill, so it stays unlit and acts as a plain button that opens
    // a menu or runs an action.
    void setUpPill (PillButton& pill, const juce::String& componentId)
    {
        pill.setClickingTogglesState (false);
        pill.setToggleState (false, juce::dontSendNotification);
        pill.setComponentID (componentId);
    }

}

// The preset pill shows the init name until setPresetManager supplies the real one.
HeaderBar::HeaderBar (std::function<void()> onSettings)
    : presetPill (PresetManager::initName, ThemePalette::neutralGrey, PillButton::barFontHeight),
      settingsPill ("SETTINGS", ThemePalette::neutralGrey, PillButton::barFontHeight),
      helpPill ("Help", ThemePalette::neutralGrey, PillButton::barFontHeight)
{
    setUpPill (presetPill, "quarvane.presetPill");
    setUpPill (settingsPill, "quarvane.settingsPill");
    setUpPill (helpPill, "quarvane.helpPill");
    settingsPill.setIcon (gearIcon);
    helpPill.setIcon (questionIcon);
    divider.setInterceptsMouseClicks (false, false);

    logo.setBufferedToImage (true);
    logo.onMarkClick = [this] { callIfSet (onGameRequested); };
    logo.onAnimationToggled = [this] (bool on)
    {
        if (onRetroModeToggled)
            onRetroModeToggled (on);
    };

    presetPill.onClick = [this] { showPresetMenu(); };
    // The caller's action is moved into the pill, so the header keeps no other copy of it.
    settingsPill.onClick = std::move (onSettings);
    helpPill.onClick = [this] { showHelpMenu(); };

    for (auto* child : std::initializer_list<juce::Component*> { &logo, &presetPill, &divider, &settingsPill, &helpPill })
        addAndMakeVisible (child);
}

HeaderBar::~HeaderBar()
{
    // Undoes the listener registration from attachHintManager, so a pill that outlives the header
    // never calls into it.
    for (auto* pill : { &presetPill, &settingsPill, &helpPill })
        pill->removeMouseListener (this);
}

//==============================================================================
void HeaderBar::setPresetManager (PresetManager* manager)
{
    presetManager = manager;
    refreshPresetName();
}

void HeaderBar::attachHintManager (HintManager* manager)
{
    hintManager = manager;

    // Each listener is removed before it is added, so calling attachHintManager again never
    // registers the header twice on the same pill.
    for (auto* pill : { &presetPill, &settingsPill, &helpPill })
    {
        pill->removeMouseListener (this);
        pill->addMouseListener (this, false);
    }
}

void HeaderBar::refreshPresetName()
{
    if (presetManager == nullptr)
        return;

    // For example, a modified preset named "Bass" shows as "Bass*".
    const auto text = presetManager->getCurrentPresetName() + (presetManager->isModified() ? "*" : "");

    // The layout is redone only when the text changes, since resized sizes the pill to fit its
    // text.
    if (text != presetPill.getButtonText())
    {
        presetPill.setButtonText (text);
        resized();
    }
}

void HeaderBar::setUpdateStatus (bool available, const juce::String& version)
{
    // An unchanged status returns early and skips the repaint.
    if (available == updateAvailable && version == latestVersion)
        return;

    updateAvailable = available;
    latestVersion = version;
    repaint();
}

//==============================================================================
juce::PopupMenu HeaderBar::makePresetMenu (const juce::Array<PresetManager::Entry>& presets,
                                           const juce::String& currentName, bool modified)
{
    juce::PopupMenu menu;
    menu.addItem (initItem, PresetManager::initName);
    menu.addSeparator();

    // Preset IDs start at firstPresetItem, so the preset at index 3 gets ID 103. The current one
    // is ticked only while it is unmodified.
    for (int i = 0; i < presets.size(); ++i)
        menu.addItem (firstPresetItem + i, presets[i].name, true, presets[i].name == currentName && ! modified);

    // The separator is added only when there are presets, so an empty list does not leave two
    // separators in a row.
    if (! presets.isEmpty())
        menu.addSeparator();

    menu.addItem (saveItem, "Save Preset...");
    // Deleting stays disabled while the init settings are current, since there is no file to
    // delete.
    menu.addItem (deleteItem, "Delete " + currentName.quoted(), currentName != PresetManager::initName);
    return menu;
}

juce::PopupMenu HeaderBar::makeHelpMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (aboutItem, "About Quarvane");
    menu.addItem (updatesItem, updateAvailable ? "Update available: " + latestVersion : juce::String ("Check for Updates"));
    menu.addSeparator();
    menu.addItem (manualItem, "Manual");
    menu.addItem (calibrationItem, "Calibration...");

    if (onAudioSettings)
    {
        menu.addSeparator();
        menu.addItem (audioSettingsItem, "Audio Settings...");
    }

    return menu;
}

void HeaderBar::showPresetMenu()
{
    if (presetManager == nullptr)
        return;

    // The list is copied into the result lambda, so an ID maps back to the presets the menu showed
    // even if the folder changes while the menu is open.
    const auto presets = presetManager->getPresetList();
    const auto options = juce::PopupMenu::Options().withTargetComponent (&presetPill).withMinimumWidth (presetPill.getWidth());

    makePresetMenu (presets, presetManager->getCurrentPresetName(), presetManager->isModified())
        .showMenuAsync (options, [safeThis = juce::Component::SafePointer<HeaderBar> (this), presets] (int result)
                        {
                            // The header may have been destroyed while the menu was open; the
                            // SafePointer is null then, and the result is dropped.
                            if (safeThis != nullptr)
                                safeThis->handlePresetMenuResult (result, presets);
                        });
}

void HeaderBar::showHelpMenu()
{
    const auto options = juce::PopupMenu::Options().withTargetComponent (&helpPill).withMinimumWidth (160);

    makeHelpMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<HeaderBar> (this)] (int result)
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->handleHelpMenuResult (result);
                                  });
}

void HeaderBar::handlePresetMenuResult (int result, const juce::Array<PresetManager::Entry>& presets)
{
    if (presetManager == nullptr)
        return;

    // Resetting to init bypasses loadFromMenu and does not check an outcome.
    if (result == initItem)
    {
        presetManager->resetToInit();
        refreshPresetName();

        if (onPresetLoaded)
            onPresetLoaded (PresetManager::initName);
    }
    else if (result == saveItem)
    {
        callIfSet (onSavePresetRequested);
    }
    else if (result == deleteItem)
    {
        confirmDeletePreset();
    }
    else if (juce::isPositiveAndBelow (result - firstPresetItem, presets.size()))
    {
        loadFromMenu (presets.getReference (result - firstPresetItem));
    }
}

void HeaderBar::loadFromMenu (const PresetManager::Entry& preset)
{
    // The name is refreshed whatever the outcome, since even a partial load may change the current
    // name or its modified mark.
    const auto outcome = presetManager->loadPreset (preset);
    refreshPresetName();

    // Only a full load notifies onPresetLoaded; the other two outcomes show an alert instead.
    if (outcome == PresetManager::LoadResult::loaded)
    {
        if (onPresetLoaded)
            onPresetLoaded (preset.name);
    }
    else if (outcome == PresetManager::LoadResult::displayOnly)
    {
        showShortAlert ("Preset Partly Loaded", preset.name.quoted() + " holds no parameter values: only its display settings were loaded.", this);
    }
    else
    {
        showShortAlert ("Preset Not Loaded", preset.name.quoted() + " could not be loaded: the file is missing, damaged or not a preset. Nothing was changed.", this);
    }
}

void HeaderBar::handleHelpMenuResult (int result)
{
    // Unknown results, such as 0 from a dismissed menu, do nothing.
    switch (result)
    {
        case aboutItem:         callIfSet (onAbout); break;
        case updatesItem:       callIfSet (onCheckUpdates); break;
        case manualItem:        callIfSet (onManual); break;
        case calibrationItem:   callIfSet (onCalibration); break;
        case audioSettingsItem: callIfSet (onAudioSettings); break;
        default: break;
    }
}

void HeaderBar::confirmDeletePreset()
{
    // Does nothing for the init settings, and so matches the disabled menu item.
    if (presetManager == nullptr || presetManager->getCurrentPresetName() == PresetManager::initName)
        return;

    // A preset another program deleted meanwhile is not asked about: it is said to be gone.
    const auto preset = presetManager->findPreset (presetManager->getCurrentPresetName());

    // With the file already gone, the manager's current entry is deleted straight away without
    // asking, and the result decides which alert, if any, is shown.
    if (! preset.has_value())
    {
        deletePreset (presetManager->getCurrentEntry());
        return;
    }

    askBeforeDestroying ("Delete Preset", "Delete " + preset->name.quoted() + "? This cannot be undone.", "Delete", this,
                         [safeThis = juce::Component::SafePointer<HeaderBar> (this), preset = *preset]
                         {
                             // Both the header and its manager are checked again, because the
                             // answer arrives later.
                             if (safeThis != nullptr && safeThis->presetManager != nullptr)
                                 safeThis->deletePreset (preset);
                         });
}

void HeaderBar::deletePreset (const PresetManager::Entry& preset)
{
    const auto result = presetManager->deletePreset (preset);
    // The name is refreshed because a delete may change which preset is current.
    refreshPresetName();

    // A successful delete shows no alert.
    if (result == PresetManager::DeleteResult::missing)
        showShortAlert ("Preset Not Found", preset.name.quoted() + " is no longer in the preset folder. The preset menu lists the presets there now.", this);
    else if (result == PresetManager::DeleteResult::failed)
        showShortAlert ("Preset Not Deleted", preset.name.quoted() + " could not be deleted from " + PresetManager::getPresetFolder().getFullPathName() + ".", this);
}

//==============================================================================
void HeaderBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ThemePalette::background));

    if (getWidth() > 0)
    {
        // Draws a 1-pixel line along the bottom edge, in the outline colour at alpha 0x4c.
        g.setColour (juce::Colour (ThemePalette::outline).withAlpha (static_cast<juce::uint8> (0x4c)));
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }
}

void HeaderBar::paintOverChildren (juce::Graphics& g)
{
    // The dot is drawn over the children so the help pill does not cover it.
    if (! updateAvailable)
        return;

    g.setColour (juce::Colour (ThemePalette::accentGreen));
    g.fillEllipse (getUpdateDotArea());
}

juce::Rectangle<float> HeaderBar::getUpdateDotArea() const
{
    const auto help = helpPill.getBounds().toFloat();
    // Gives a 6 by 6 square whose right edge sits 2 pixels inside the help pill's right edge and
    // whose top sits 2 pixels below the pill's top.
    return { help.getRight() - 8.0f, help.getY() + 2.0f, 6.0f, 6.0f };
}

void HeaderBar::resized()
{
    // The pill is as wide as its text plus 16, rounded up: text 60.3 pixels wide gives 77.
    const auto presetWidth = std::ceil (getMonoBoldFont (PillButton::barFontHeight).getStringWidthFloat (presetPill.getButtonText()) + 16.0f);

    auto row = makeBarRow();

    // Only the logo can grow, so it takes all the spare width; the other items keep their widths
    // but can shrink when the header is narrow.
    row.items.add (juce::FlexItem (logo).withHeight (itemHeight).withFlex (1.0f, 1.0f));
    row.items.add (juce::FlexItem (presetPill).withHeight (itemHeight).withWidth (presetWidth).withFlex (0.0f, 1.0f));
    row.items.add (juce::FlexItem (divider).withHeight (itemHeight).withWidth (12.0f).withFlex (0.0f, 1.0f));
    row.items.add (juce::FlexItem (settingsPill).withHeight (itemHeight).withWidth (itemHeight).withFlex (0.0f, 1.0f));
    // An empty 8-pixel spacer between the settings and help pills.
    row.items.add (juce::FlexItem().withHeight (itemHeight).withWidth (8.0f).withFlex (0.0f, 1.0f));
    row.items.add (juce::FlexItem (helpPill).withHeight (itemHeight).withWidth (itemHeight).withFlex (0.0f, 1.0f));

    row.performLayout (getLocalBounds().toFloat());
}

//==============================================================================
void HeaderBar::mouseEnter (const juce::MouseEvent& event)
{
    if (hintManager == nullptr)
        return;

    // The header hears the pills' events as their mouse listener, so eventComponent shows which
    // pill was entered. The header's own enter matches none of them and gives no hint.
    const auto* text = event.eventComponent == &presetPill   ? "Preset menu"
                     : event.eventComponent == &settingsPill ? "Analyzer settings"
                     : event.eventComponent == &helpPill     ? "Help menu"
                                                             : nullptr;

    if (text != nullptr)
        hintToken = hintManager->pushHint ("CLICK", text);
}

void HeaderBar::mouseExit (const juce::MouseEvent& event)
{
    // Only an exit from a pill ends the hint; the header's own exit events are ignored.
    if (event.eventComponent != this)
        hintToken.release();
}
