/*
 * Tests the header bar against a real preset manager in a temporary user home. They cover the
 * contents of the preset and help menus and choosing items with keys. They also cover loads that
 * fail or load only in part, deleting with confirmation, and what happens after another instance
 * changes the same preset file. The last tests cover the help actions, layout, painting and hover
 * hints. The fixture routes the preset manager's display-state reads and writes into a local
 * `display` tree, so presets can change display settings without an editor. It records every name
 * the header reports as loaded in `loaded`.
 */
#include "ui/editor/HeaderBar.h"
#include "ui/editor/SavePresetDialog.h"

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "processor/StateIds.h"
#include "services/TemporaryUserHome.h"
#include "ui/kit/HintManager.h"
#include "ui/kit/MonoFont.h"

#include "ui/editor/DialogTestSupport.h"

using namespace KitTest;
using namespace DialogTest;

namespace
{
    class HeaderBarTest : public KitFixture
    {
    protected:
        HeaderBarTest()
        {
            // The preset manager gets a copy of the display tree to save, and loads are copied
            // into the same tree, so tests can read `display` directly.
            presets.getDisplayState = [this] { return display.createCopy(); };
            presets.applyDisplayState = [this] (const juce::ValueTree& tree) { display.copyPropertiesFrom (tree, nullptr); };

            header.onPresetLoaded = [this] (const juce::String& name) { loaded.add (name); };
            header.setBounds (0, 0, 900, 40);
            header.setPresetManager (&presets);
        }

        // Writes a preset file by hand so tests control its contents. Every preset it writes sets
        // viewMode to 1, which lets loads show up in `display`.
        juce::File writePreset (const juce::String& name, const juce::String& gain) const
        {
            const auto file = PresetManager::getPresetFolder().getChildFile (name + ".xml");
            file.replaceWithText ("<Preset><Parameters><PARAM id=\"gain\" value=\"" + gain + "\"/></Parameters>"
                                  "<Display viewMode=\"1\"/></Preset>");
            return file;
        }

        void setGain (float db)
        {
            auto* gain = processor.parameters.getParameter (ParameterIds::gain);
            // The gain is given in dB and converted to the parameter's normalised range before the
            // host is notified.
            gain->setValueNotifyingHost (gain->convertTo0to1 (db));
        }

        // Reads the raw parameter value, which is in dB, so expectations can be written in dB.
        float gain() const { return processor.parameters.getRawParameterValue (ParameterIds::gain)->load(); }

        PillButton& pill (const juce::String& id)
        {
            // Pills are found by component ID. The cast assumes the ID names a `PillButton`.
            return *dynamic_cast<PillButton*> (header.findChildWithID (id));
        }

        void clickPill (const juce::String& id)
        {
            auto& button = pill (id);
            click (button, button.getLocalBounds().getCentre().toFloat());
        }

        // `home` comes first so presets are read and written under the temporary home.
        // `settingsClicks` is declared after `header`, but the header's lambda only touches it
        // when clicked, long after construction.
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        PresetManager presets { processor.parameters };
        juce::ValueTree display = PresetManager::makeDefaultDisplayState();
        HeaderBar header { [this] { ++settingsClicks; } };
        juce::StringArray loaded;
        int settingsClicks = 0;
    };
}

TEST_F (HeaderBarTest, PresetMenuListsInitThePresetsSaveAndDelete)
{
    using Entry = PresetManager::Entry;
    const juce::Array<Entry> list { Entry { "Alpha", {} }, Entry { "Beta", {} } };

    struct Case
    {
        const char* what;
        juce::Array<PresetManager::Entry> presets;
        juce::String current;
        bool modified;
        juce::StringArray expected;
    };

    // Init has item ID 1, presets count up from 100, and Save and Delete are 50 and 51. Delete is
    // disabled when Init is current. A preset is ticked only while it is current and unmodified.
    const Case cases[] = {
        { "no presets, Init", {}, "Init", false, { "1 Init", "-", "50 Save Preset...", "51 Delete \"Init\" (off)" } },
        { "Init with presets", list, "Init", false, { "1 Init", "-", "100 Alpha", "101 Beta", "-", "50 Save Preset...", "51 Delete \"Init\" (off)" } },
        { "Beta clean", list, "Beta", false, { "1 Init", "-", "100 Alpha", "101 Beta [x]", "-", "50 Save Preset...", "51 Delete \"Beta\"" } },
        { "Beta modified", list, "Beta", true, { "1 Init", "-", "100 Alpha", "101 Beta", "-", "50 Save Preset...", "51 Delete \"Beta\"" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describeMenu (HeaderBar::makePresetMenu (c.presets, c.current, c.modified)), c.expected) << c.what;
}

TEST_F (HeaderBarTest, HelpMenuFollowsTheUpdateStatusAndTheDeliverable)
{
    // Item 4, Audio Settings, is absent until `onAudioSettings` is set. Item 2's text changes once
    // an update is known.
    EXPECT_EQ (describeMenu (header.makeHelpMenu()),
               juce::StringArray ({ "1 About Quarvane", "2 Check for Updates", "-", "3 Manual", "5 Calibration..." }));

    header.setUpdateStatus (true, "1.3.0");
    header.onAudioSettings = [] {};
    EXPECT_EQ (describeMenu (header.makeHelpMenu()),
               juce::StringArray ({ "1 About Quarvane", "2 Update available: 1.3.0", "-", "3 Manual", "5 Calibration...",
                                    "-", "4 Audio Settings..." }));
}

TEST_F (HeaderBarTest, PresetMenuChosenWithKeysLoadsResetsAndMarksModified)
{
    const OnDesktop desktop (header);
    writePreset ("Alpha", "-7");
    writePreset ("Beta", "-3");

    // Items: Init, Alpha, Beta, Save, Delete; the down key skips separators.
    clickPill ("quarvane.presetPill");
    // Three down presses pass Init and Alpha and land on Beta.
    ASSERT_TRUE (chooseMenuItem (3));
    // The gain is -3, from Beta's file, and viewMode 1 reaches `display`, so both parameters and
    // display state were applied.
    EXPECT_FLOAT_EQ (gain(), -3.0f);
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Beta");
    EXPECT_EQ (static_cast<int> (display[StateIds::viewMode]), 1);
    EXPECT_EQ (loaded, juce::StringArray ({ "Beta" }));

    setGain (-1.0f);
    header.refreshPresetName();
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Beta*");

    // The current preset chosen again reloads it from its file.
    clickPill ("quarvane.presetPill");
    // Choosing Beta again resets the gain changed above to the file's -3 and drops the asterisk.
    ASSERT_TRUE (chooseMenuItem (3));
    EXPECT_FLOAT_EQ (gain(), -3.0f);
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Beta");

    // Init resets every parameter and is reported by name, even from the defaults.
    clickPill ("quarvane.presetPill");
    ASSERT_TRUE (chooseMenuItem (1));
    EXPECT_FLOAT_EQ (gain(), 0.0f);
    EXPECT_EQ (static_cast<int> (display[StateIds::viewMode]), 0);
    // Choosing Init a second time, with the defaults already in place, is still reported, which
    // gives two "Init" entries.
    header.handlePresetMenuResult (HeaderBar::initItem, {});
    EXPECT_EQ (loaded, juce::StringArray ({ "Beta", "Beta", "Init", "Init" }));
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Init");

    // "Save Preset..." hands over to the editor; a dismissed menu does nothing.
    int saveRequests = 0;
    header.onSavePresetRequested = [&] { ++saveRequests; };
    clickPill ("quarvane.presetPill");
    // Four presses (Init, Alpha, Beta, Save) reach Save, which only calls back. It loads nothing.
    ASSERT_TRUE (chooseMenuItem (4));
    EXPECT_EQ (saveRequests, 1);
    // Result 0 is a dismissed menu. `firstPresetItem + 2` points past the two listed presets.
    // Neither loads, asks or reports anything.
    header.handlePresetMenuResult (0, presets.getPresetList());
    header.handlePresetMenuResult (HeaderBar::firstPresetItem + 2, presets.getPresetList());
    EXPECT_EQ (saveRequests, 1);
    EXPECT_EQ (loaded.size(), 4);
    EXPECT_FALSE (alertIsOpen());
}

TEST_F (HeaderBarTest, LoadsThatFailAreToldAndNotReported)
{
    const OnDesktop desktop (header);
    const auto damaged = PresetManager::getPresetFolder().getChildFile ("Damaged.xml");
    // A gain of "nan" cannot be applied, so this preset fails to load.
    damaged.replaceWithText ("<Preset><Parameters><PARAM id=\"gain\" value=\"nan\"/></Parameters></Preset>");
    const auto looks = PresetManager::getPresetFolder().getChildFile ("Looks.xml");
    looks.replaceWithText ("<Preset><Display viewMode=\"2\"/></Preset>");
    setGain (-2.0f);

    header.handlePresetMenuResult (HeaderBar::firstPresetItem, { PresetManager::Entry { "Damaged", damaged } });
    ASSERT_TRUE (answerAlert ("Preset Not Loaded", "OK"));
    EXPECT_FLOAT_EQ (gain(), -2.0f);
    // The gain stays at -2, so the pill still shows Init as modified.
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Init*");

    // A preset with only display settings is applied and current, but the user hears of it.
    header.handlePresetMenuResult (HeaderBar::firstPresetItem, { PresetManager::Entry { "Looks", looks } });
    ASSERT_TRUE (answerAlert ("Preset Partly Loaded", "OK"));
    EXPECT_EQ (static_cast<int> (display[StateIds::viewMode]), 2);
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Looks");

    // Neither a failed load nor a partial one is reported through `onPresetLoaded`.
    EXPECT_TRUE (loaded.isEmpty());
}

TEST_F (HeaderBarTest, DeleteAsksFirstAndActsOnlyOnTheCurrentPresetsFile)
{
    const OnDesktop desktop (header);
    const auto alpha = writePreset ("Alpha", "-7");
    // Alpha is loaded directly, so the menu below lists Init, Alpha, Save and Delete.
    ASSERT_EQ (presets.loadPreset ({ "Alpha", alpha }), PresetManager::LoadResult::loaded);
    header.refreshPresetName();

    header.handlePresetMenuResult (HeaderBar::deleteItem, {});
    // Cancelling leaves both the file and the current name untouched.
    ASSERT_TRUE (answerAlert ("Delete Preset", "Cancel"));
    EXPECT_TRUE (alpha.existsAsFile());
    EXPECT_EQ (presets.getCurrentPresetName(), "Alpha");

    // Chosen through the menu this time: Init, Alpha, Save, Delete.
    clickPill ("quarvane.presetPill");
    ASSERT_TRUE (chooseMenuItem (4));
    ASSERT_TRUE (answerAlert ("Delete Preset", "Delete"));
    EXPECT_FALSE (alpha.exists());
    // After deleting, the current name falls back to Init, but the parameters keep Alpha's values,
    // so the pill shows it modified.
    EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), "Init*") << "the values are not Init's";
    EXPECT_FLOAT_EQ (gain(), -7.0f) << "deleting does not reset";
}

// Another instance (or program) deletes or rewrites the current preset's file: this one says
// so when asked to delete it, shows the preset modified, and asks before saving over it.
TEST_F (HeaderBarTest, AnotherInstancesDeleteAndOverwriteAreToldAndAskedAbout)
{
    const OnDesktop desktop (header);

    struct Case
    {
        const char* what;
        void (*elsewhere) (PresetManager& other);
        void (*here) (HeaderBar& header, PresetManager& presets);
        const char* alert;
        const char* answer;
        const char* pillAfter;
        const char* fileHolds;     // a value the file holds afterwards; nullptr: the file is gone
    };

    const Case cases[] = {
        { "deleted elsewhere, then Delete here",
          [] (PresetManager& other) { other.deletePreset (*other.findPreset ("Shared")); },
          [] (HeaderBar& h, PresetManager&) { h.confirmDeletePreset(); },
          "Preset Not Found", "OK", "Init*", nullptr },
        { "overwritten elsewhere, then Save under its name here",
          [] (PresetManager& other) { ASSERT_TRUE (other.savePreset ("Shared")); },
          [] (HeaderBar& h, PresetManager& p)
          {
              // The dialog opens with no name filled in, and pressing return accepts it. The test
              // assumes that saves under the current name, Shared.
              SavePresetDialog::show (h, p, {});
              auto* dialog = waitForAlert();
              ASSERT_NE (dialog, nullptr);
              const juce::Component::SafePointer<juce::Component> window (dialog);
              static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              // A SafePointer is used because the window may be deleted while the test waits for
              // it to close or stop being modal.
              ASSERT_TRUE (runUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); }));
          },
          "Replace Preset", "Cancel", "Shared*", "-11" },
    };

    QuarvaneAudioProcessor otherProcessor;
    auto* otherGain = otherProcessor.parameters.getParameter (ParameterIds::gain);
    // The other instance saves with gain -11, unlike this one's -4, so the file's contents show
    // which instance wrote it last.
    otherGain->setValueNotifyingHost (otherGain->convertTo0to1 (-11.0f));
    PresetManager other { otherProcessor.parameters };
    const auto file = PresetManager::getPresetFolder().getChildFile ("Shared.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case first saves Shared from this instance with gain -4. The first case deletes the
        // file, so this resave is what recreates it for the second case.
        setGain (-4.0f);
        ASSERT_TRUE (presets.savePreset ("Shared"));
        header.refreshPresetName();
        ASSERT_EQ (pill ("quarvane.presetPill").getButtonText(), "Shared");

        c.elsewhere (other);
        c.here (header, presets);
        ASSERT_TRUE (answerAlert (c.alert, c.answer));
        header.refreshPresetName();
        EXPECT_EQ (pill ("quarvane.presetPill").getButtonText(), c.pillAfter);
        EXPECT_EQ (file.existsAsFile(), c.fileHolds != nullptr);

        if (c.fileHolds != nullptr)
        {
            EXPECT_TRUE (file.loadFileAsString().contains (c.fileHolds)) << "the other instance's preset is kept";
        }
    }
}

TEST_F (HeaderBarTest, HelpItemsAndPillsCallTheirActions)
{
    const OnDesktop desktop (header);
    juce::StringArray calls;
    header.onAbout = [&] { calls.add ("about"); };
    header.onCheckUpdates = [&] { calls.add ("updates"); };
    header.onManual = [&] { calls.add ("manual"); };
    header.onCalibration = [&] { calls.add ("calibration"); };

    // Items: About, Check for Updates, Manual, Calibration.
    for (const int downs : { 1, 2, 3, 4 })
    {
        clickPill ("quarvane.helpPill");
        ASSERT_TRUE (chooseMenuItem (downs));
    }

    header.setUpdateStatus (true, "2.0.0");
    // With an update known, the updates item still calls `onCheckUpdates`.
    header.handleHelpMenuResult (HeaderBar::updatesItem);
    header.handleHelpMenuResult (HeaderBar::audioSettingsItem); // not set: skipped
    header.onAudioSettings = [&] { calls.add ("audio"); };
    header.handleHelpMenuResult (HeaderBar::audioSettingsItem);
    // Result 0, a dismissed menu, calls nothing.
    header.handleHelpMenuResult (0);
    EXPECT_EQ (calls, juce::StringArray ({ "about", "updates", "manual", "calibration", "updates", "audio" }));

    clickPill ("quarvane.settingsPill");
    EXPECT_EQ (settingsClicks, 1);
    // The settings pill calls the constructor's callback once and does not stay toggled on.
    EXPECT_FALSE (pill ("quarvane.settingsPill").getToggleState());
}

TEST_F (HeaderBarTest, WithoutPresetManagerTheMenuStaysShut)
{
    const OnDesktop desktop (header);
    header.setPresetManager (nullptr);
    clickPill ("quarvane.presetPill");
    // With no preset manager, clicking the pill opens no menu within the wait, and a menu result
    // loads nothing.
    EXPECT_FALSE (runUntil ([] { return findMenuWindow() != nullptr; }, 200));
    header.handlePresetMenuResult (HeaderBar::initItem, {});
    EXPECT_TRUE (loaded.isEmpty());
}

TEST_F (HeaderBarTest, LayoutPutsTheItemsInARowFromTheRight)
{
    presets.setCurrentPresetName ("A longer preset name");
    header.refreshPresetName();

    const auto& preset = pill ("quarvane.presetPill");
    const auto& settings = pill ("quarvane.settingsPill");
    const auto& help = pill ("quarvane.helpPill");
    // The expected preset pill width is the bold 14-point text width plus 16, rounded up. The
    // check allows one pixel for rounding.
    const auto presetWidth = static_cast<int> (std::ceil (getMonoBoldFont (14.0f).getStringWidthFloat ("A longer preset name") + 16.0f));

    // Help is a 28-pixel square at the right edge, settings sits 8 pixels left of it, and the
    // preset pill sits 12 pixels left of settings, all at y 6.
    EXPECT_EQ (help.getBounds(), juce::Rectangle<int> (900 - 28, 6, 28, 28));
    EXPECT_EQ (settings.getBounds(), juce::Rectangle<int> (900 - 28 - 8 - 28, 6, 28, 28));
    EXPECT_EQ (preset.getRight(), settings.getX() - 12);
    EXPECT_NEAR (preset.getWidth(), presetWidth, 1);
    EXPECT_EQ (preset.getY(), 6);
    // The logo, child 0, spans from x 0 up to the preset pill.
    EXPECT_NEAR (header.getChildComponent (0)->getWidth(), preset.getX(), 1) << "the logo takes the rest";
}

TEST_F (HeaderBarTest, PaintsBackgroundBottomLineAndTheUpdateDot)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        header.setUpdateStatus (false, {});
        const auto ground = juce::Colour (ThemePalette::background);
        auto image = render (header);
        const auto dot = header.getUpdateDotArea().getCentre().roundToInt();

        EXPECT_TRUE (pixelIs (image, 400, 2, ground));
        // The bottom row, y 39 of the 40-pixel header, is the outline colour blended over the
        // background at the given alpha.
        EXPECT_TRUE (pixelIs (image, 400, 39, over (ground, ThemePalette::outline, 0x4c)));
        // Without an update the dot area is not green, even allowing a tolerance of 24.
        EXPECT_FALSE (pixelIs (image, dot.x, dot.y, juce::Colour (ThemePalette::accentGreen), 24));

        header.setUpdateStatus (true, "1.3.0");
        image = render (header);
        EXPECT_TRUE (pixelIs (image, dot.x, dot.y, juce::Colour (ThemePalette::accentGreen)));
    }
}

TEST_F (HeaderBarTest, PillsPushTheirHintsAndTheLogoItsActions)
{
    HintManager hints;
    hints.setDefaultHint ("HOVER", "To see tooltips");
    header.attachHintManager (&hints);

    const std::pair<const char*, const char*> pills[] = {
        { "quarvane.presetPill", "Preset menu" }, { "quarvane.settingsPill", "Analyzer settings" }, { "quarvane.helpPill", "Help menu" },
    };

    for (const auto& [id, text] : pills)
    {
        auto& button = pill (id);
        // Entering a pill shows its hint. Leaving it returns to the manager's default, set at the
        // start.
        header.mouseEnter (mouseAt (button, { 3.0f, 3.0f }));
        EXPECT_EQ (hints.getCurrentHint().keys, "CLICK");
        EXPECT_EQ (hints.getCurrentHint().text, text);
        header.mouseExit (mouseAt (button, { 3.0f, 3.0f }));
        EXPECT_EQ (hints.getCurrentHint().text, "To see tooltips");
    }

    int games = 0;
    juce::Array<bool> retro;
    header.onGameRequested = [&] { ++games; };
    header.onRetroModeToggled = [&] (bool on) { retro.add (on); };
    auto& logo = *dynamic_cast<Logo*> (header.getChildComponent (0));
    // The header is rendered once before the clicks.
    render (header);
    logo.mouseDown (mouseAt (logo, logo.getMarkArea().getCentre()));
    logo.mouseDown (mouseAt (logo, { 2.0f, 20.0f }));
    // Together the two logo clicks give exactly one game request and one retro toggle, to on.
    EXPECT_EQ (games, 1);
    EXPECT_EQ (retro, juce::Array<bool> ({ true }));
}
