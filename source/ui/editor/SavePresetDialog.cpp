/*
 * Shows a self-deleting modal alert that asks for a preset name and saves the current state under
 * it. On Save, the typed name is checked first, and a refused name keeps the window open. A name
 * that already exists leads to a replace question, except the current preset while its file is
 * unchanged on disk. The actual write then reports a failure in a short alert, or passes the saved
 * name to onSaved. A safe pointer to the associated component stops every later step once that
 * component is gone.
 */
#include "ui/editor/SavePresetDialog.h"

#include "ui/editor/ReplaceQuestion.h"
#include "ui/editor/ShortAlert.h"
#include "ui/kit/QuarvaneLnfHolder.h"

namespace SavePresetDialog
{
    namespace
    {
        using SafeComponent = juce::Component::SafePointer<juce::Component>;
        using SavedCallback = std::function<void (const juce::String&)>;

        // onSaved runs only after a successful write; a failed write shows an alert naming the
        // preset folder instead.
        void save (SafeComponent owner, PresetManager& presets, const juce::String& name, const SavedCallback& onSaved)
        {
            if (owner == nullptr)
                return;

            if (! presets.savePreset (name))
            {
                showShortAlert ("Preset Not Saved", name.quoted() + " could not be written to " + PresetManager::getPresetFolder().getFullPathName() + ".", owner);
                return;
            }

            if (onSaved)
                onSaved (name);
        }

        /** The name field comes first in the focus order (AlertWindow puts its buttons first, so
            the window would give its focus to "Save"), and "Save" (or Return) with a name the
            preset manager refuses keeps the window open with the name as typed and says why.
        */
        void keepOpenWhileRefused (juce::AlertWindow& window)
        {
            auto& field = *window.getTextEditor ("name");
            field.setExplicitFocusOrder (1);

            // Return is the Save button's shortcut key, so it also goes through this replaced
            // click handler.
            for (auto* child : window.getChildren())
                if (auto* save = dynamic_cast<juce::TextButton*> (child); save != nullptr && save->getName() == "Save")
                    save->onClick = [&window, &field]
                    {
                        // The name is trimmed here as handleName trims it, so the check judges the
                        // same name that is saved.
                        if (const auto problem = PresetManager::describeNameProblem (field.getText().trim()); problem.isNotEmpty())
                        {
                            window.setMessage (problem);
                            field.grabKeyboardFocus();
                            return;
                        }

                        // Result 1 makes the completion in show read the name and go on to
                        // handleName.
                        window.exitModalState (1);
                    };
        }

        void handleName (SafeComponent owner, PresetManager& presets, const juce::String& text, const SavedCallback& onSaved)
        {
            const auto name = text.trim();

            if (owner == nullptr)
                return;

            // The current preset is saved over without asking, unless its file changed since.
            const auto isCurrent = name == presets.getCurrentPresetName();

            // A new name saves at once, and so does the current preset while its file is
            // unchanged; an existing other name, or the current one changed on disk, is asked
            // about first.
            if (! presets.findPreset (name).has_value() || (isCurrent && ! presets.hasChangedOnDisk()))
            {
                save (owner, presets, name, onSaved);
                return;
            }

            const auto question = isCurrent ? name.quoted() + " was changed on disk since it was loaded here. Replace it?"
                                            : "A preset named " + name.quoted() + " already exists. Replace it?";
            // The copied safe pointer lets save check again, when the user answers later, whether
            // the owner still exists; presets is held by reference and must outlive the question.
            askBeforeReplacing ("Replace Preset", question, owner,
                                [owner, &presets, name, onSaved] { save (owner, presets, name, onSaved); });
        }
    }

    juce::AlertWindow& show (juce::Component& associatedComponent, PresetManager& presets, std::function<void (const juce::String&)> onSaved)
    {
        // The completion keeps this shared holder, so the look-and-feel stays alive as long as the
        // window can use it.
        auto lookAndFeel = getSharedLookAndFeel();
        auto* window = new juce::AlertWindow ("Save Preset", "Enter preset name:", juce::MessageBoxIconType::NoIcon, &associatedComponent);

        if (&window->getLookAndFeel() != &lookAndFeel->lookAndFeel)
            window->setLookAndFeel (&lookAndFeel->lookAndFeel);

        const auto current = presets.getCurrentPresetName();
        // The init preset's name is not offered, so the field starts empty.
        window->addTextEditor ("name", current == PresetManager::initName ? juce::String() : current);
        window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        keepOpenWhileRefused (*window);

        const auto completion = [window, owner = SafeComponent (&associatedComponent), &presets,
                                 onSaved = std::move (onSaved), lookAndFeel] (int result)
        {
            if (result == 1)
                handleName (owner, presets, window->getTextEditorContents ("name"), onSaved);

            // The look-and-feel is detached on every result, before the window deletes itself and
            // the holder is released.
            window->setLookAndFeel (nullptr);
        };

        // The window deletes itself when dismissed, so the returned reference is valid only until
        // then.
        window->enterModalState (true, juce::ModalCallbackFunction::create (completion), true);

        // What is typed goes into the name, also once the window gets the system's focus later.
        auto& field = *window->getTextEditor ("name");
        // A field not yet showing still gets typing later, since its focus order puts it first.
        if (field.isShowing())
            field.grabKeyboardFocus();

        return *window;
    }

    // Result 0 makes the completion skip saving and only detach the look-and-feel.
    void dismiss (juce::AlertWindow& dialog)
    {
        dialog.setVisible (false);
        dialog.exitModalState (0);
    }
}
