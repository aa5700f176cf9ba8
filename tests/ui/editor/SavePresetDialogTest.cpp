/*
 * Drives the save-preset dialog the way a user would, against a processor and preset manager whose
 * preset folder lives in a temporary home. Each test shows the dialog on an on-screen owner, waits
 * for the alert and types into its "name" field. It then sends Return, Escape or a button press,
 * and pumps the message loop so the dialog's close, the write and the completion callback have run
 * before the files, the current preset name and savedNames are checked. savedNames collects each
 * name the completion callback reports, so its size counts successful saves.
 */
#include "ui/editor/SavePresetDialog.h"

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "services/TemporaryUserHome.h"

#include "ui/editor/DialogTestSupport.h"

using namespace KitTest;
using namespace DialogTest;

namespace
{
    class SavePresetDialogTest : public KitFixture
    {
    protected:
        SavePresetDialogTest() { owner.setBounds (0, 0, 600, 400); }

        /** Opens the dialog, types the name and presses the key; returns the dialog's field text
            as it opened.
        */
        juce::String saveWith (const juce::String& name, const juce::KeyPress& key = juce::KeyPress (juce::KeyPress::returnKey))
        {
            SavePresetDialog::show (owner, presets, [this] (const juce::String& saved) { savedNames.add (saved); });
            auto* dialog = waitForAlert();

            // A missing dialog or name field fails the test but returns an empty string instead of
            // aborting, because gtest's ASSERT macros can only be used in functions returning
            // void.
            if (dialog == nullptr || dialog->getTextEditor ("name") == nullptr)
            {
                ADD_FAILURE() << "no save dialog";
                return {};
            }

            const auto prefilled = dialog->getTextEditorContents ("name");
            dialog->getTextEditor ("name")->setText (name);
            // The dialog may delete itself once dismissed; the SafePointer turns null then, so the
            // wait below checks it before asking whether the window is still modal.
            const juce::Component::SafePointer<juce::Component> window (dialog);
            // Calls the virtual keyPressed through the Component base, so the dialog's own
            // override handles the key as if it had been typed.
            static_cast<juce::Component*> (dialog)->keyPressed (key);
            EXPECT_TRUE (runUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); }));
            // A short extra dispatch after the dialog stops being modal lets queued work such as
            // the save and the savedNames callback run.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            return prefilled;
        }

        void setGain (float db)
        {
            auto* gain = processor.parameters.getParameter (ParameterIds::gain);
            // Converts decibels into the parameter's 0..1 range and notifies, so the next save
            // writes the new gain and the XML can be searched for it, e.g. "-9".
            gain->setValueNotifyingHost (gain->convertTo0to1 (db));
        }

        // The file a preset of this name occupies, e.g. "Vocal bus" gives "Vocal bus.xml" in the
        // folder the preset manager reports.
        juce::File fileOf (const juce::String& name) const { return PresetManager::getPresetFolder().getChildFile (name + ".xml"); }

        // Declared first so the temporary home exists before the processor and preset manager are
        // built; presets takes processor.parameters, so processor must stay above it.
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        PresetManager presets { processor.parameters };
        juce::Component owner;
        const OnDesktop desktop { owner };
        juce::StringArray savedNames;
    };
}

TEST_F (SavePresetDialogTest, ReturnSavesTheTrimmedNameEscapeSavesNothingAndABlankNameKeepsTheDialogOpen)
{
    // The spaces around the name are trimmed before saving; the returned string is what the field
    // held when the dialog opened.
    EXPECT_EQ (saveWith ("  Vocal bus  "), "") << "Init gives an empty field";
    EXPECT_TRUE (fileOf ("Vocal bus").existsAsFile());
    EXPECT_EQ (presets.getCurrentPresetName(), "Vocal bus");
    EXPECT_EQ (savedNames, juce::StringArray ({ "Vocal bus" }));

    // Escape closes without a write or a callback; after the first save the field opens holding
    // the current preset's name.
    EXPECT_EQ (saveWith ("Other", juce::KeyPress (juce::KeyPress::escapeKey)), "Vocal bus") << "the current name fills the field";
    EXPECT_FALSE (fileOf ("Other").exists());
    EXPECT_FALSE (alertIsOpen());
    EXPECT_EQ (savedNames.size(), 1);

    // The current preset is saved over without asking.
    setGain (-9.0f);
    // No Replace question appears because Vocal bus is the current preset; the file is rewritten
    // with the -9 dB gain and the callback runs a second time.
    saveWith ("Vocal bus");
    EXPECT_FALSE (alertIsOpen());
    EXPECT_TRUE (fileOf ("Vocal bus").loadFileAsString().contains ("-9"));
    EXPECT_EQ (savedNames.size(), 2);

    // Save with a blank name (what Return does) keeps the dialog open, asking for a name; the name
    // typed then is saved.
    SavePresetDialog::show (owner, presets, [this] (const juce::String& saved) { savedNames.add (saved); });
    auto* dialog = waitForAlert();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("   ");

    // Finds the Save button among the dialog's children and runs its onClick directly, with the
    // three-space name still in the field.
    for (auto* child : dialog->getChildren())
        if (auto* save = dynamic_cast<juce::TextButton*> (child); save != nullptr && save->getButtonText() == "Save")
            save->onClick();

    // The same dialog stays modal and savedNames still holds two entries, so the blank name was
    // turned back.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), dialog);
    EXPECT_EQ (savedNames.size(), 2);

    dialog->getTextEditor ("name")->setText ("Named at last");
    const juce::Component::SafePointer<juce::Component> window (dialog);
    static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (runUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); }));
    // Polled rather than checked once, so a write that lands after the dialog has closed still
    // counts.
    EXPECT_TRUE (runUntil ([&] { return fileOf ("Named at last").existsAsFile(); }));
}

TEST_F (SavePresetDialogTest, ARefusedNameKeepsTheDialogOpenWithTheNameAsTypedAndSaysWhy)
{
    // Each of these is refused: the reserved Init, a name with a slash after a leading space, and
    // names starting with a dot or a tilde.
    for (const juce::String name : { "Init", " a/b", ".hidden", "~home" })
    {
        SCOPED_TRACE (name);
        SavePresetDialog::show (owner, presets, [this] (const juce::String& saved) { savedNames.add (saved); });
        auto* dialog = waitForAlert();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (name);
        static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        // ASSERT so a closed dialog ends the loop before Cancel is pressed on nothing; the
        // untrimmed text must remain and the description must end with the reason the preset
        // manager gives for the trimmed name.
        ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), dialog) << "no other window in its place";
        EXPECT_EQ (dialog->getTextEditorContents ("name"), name);
        EXPECT_TRUE (dialog->getDescription().endsWith (PresetManager::describeNameProblem (name.trim()))) << dialog->getDescription();
        ASSERT_TRUE (pressButton (*dialog, "Cancel"));
    }

    // With every name refused, no preset file exists and the callback did not run.
    EXPECT_TRUE (presets.getPresetList().isEmpty());
    EXPECT_TRUE (savedNames.isEmpty());

    // A write that fails: the folder has become a file.
    const auto folder = PresetManager::getPresetFolder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    // The name dialog still closes; the failed write then raises a Preset Not Saved alert,
    // dismissed with OK.
    saveWith ("Lost");
    ASSERT_TRUE (answerAlert ("Preset Not Saved", "OK"));
    EXPECT_TRUE (savedNames.isEmpty());
    // The failed save leaves the current preset name at Init and reports nothing.
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
}

TEST_F (SavePresetDialogTest, AnotherExistingNameIsReplacedOnlyWhenConfirmed)
{
    setGain (-4.0f);
    saveWith ("Drums");
    // Clearing the current name, which then reads as Init, makes Drums another existing preset
    // rather than the current one, so saving under that name asks first.
    presets.setCurrentPresetName ({});
    setGain (-8.0f);

    // Return, like Escape and the Cancel button, keeps the preset on disk.
    saveWith ("Drums");
    // The Replace Preset question opens once the name dialog has closed.
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Replace Preset");
    const juce::Component::SafePointer<juce::Component> window (question);
    static_cast<juce::Component*> (question)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); }));
    // Return on the question leaves the -4 dB file in place.
    EXPECT_TRUE (fileOf ("Drums").loadFileAsString().contains ("-4"));

    saveWith ("Drums");
    ASSERT_TRUE (answerAlert ("Replace Preset", "Cancel"));
    EXPECT_TRUE (fileOf ("Drums").loadFileAsString().contains ("-4"));
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");

    saveWith ("Drums");
    ASSERT_TRUE (answerAlert ("Replace Preset", "Replace"));
    EXPECT_TRUE (fileOf ("Drums").loadFileAsString().contains ("-8"));
    EXPECT_EQ (presets.getCurrentPresetName(), "Drums");
    // Two reports: the first save and the confirmed replace; the declined attempts add none.
    EXPECT_EQ (savedNames, juce::StringArray ({ "Drums", "Drums" }));
}
