#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Who takes the keyboard focus in the program's windows.

    As in a plug-in editor, the controls of the bars, views and panels take no keyboard focus:
    a click never arms Return or Space on a button, the arrows on a list or a combo box, and the
    keys stay with the editor (its shortcuts, then the host). Text fields are the exception: they
    take the focus when clicked, and while one has it every key is its own. A value box (the
    editable text of a slider) is a text field while it is being edited.
*/
namespace KeyboardFocus
{
    /** Every component below root, root itself left as it is, stops wanting the focus; text
        fields (juce::TextEditor, with what they hold) keep theirs.
    */
    void keepOffControlsIn (juce::Component& root);

    /** Whether the component that has the focus now is a text field. */
    bool textFieldHasFocus();

    /** For the root of a tree of controls: a click on a control that takes no focus hands it to
        the nearest ancestor that does (the editor), never to the first text field in sight.
    */
    std::unique_ptr<juce::ComponentTraverser> makeTraverserWithoutDefault();

    /** Tab in a text field: the focus moves to the next (or previous) text field or value box of
        the part of root that holds the focused field (a panel, a bar), in the order JUCE reads a
        form (top to bottom, left to right). A value box left this way keeps what was typed.
        Returns false, moving nothing, when no field follows in that direction: the caller then
        takes the focus itself, which ends the edit.
    */
    bool moveAmongTextFields (juce::Component& root, bool forward);

    /** Return and Escape in the field end its edit: it gives the focus away, and whoever looks
        after the focus (the editor) takes it back.
    */
    void endEditOnReturnAndEscape (juce::TextEditor& field);
}
