#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Who has the keyboard focus in an editor's window and the dialogs the editor opened.

    The editor takes the focus for its shortcuts whenever its own window is active and no
    component of its own has it: when the window itself took it, when an edit ended or a panel
    closed while the window has the system's focus, and when a dialog or alert window of its own
    that had the focus closed (with or without a window manager to hand the focus back).

    A text field that a person clicked (or reached with Tab) keeps the focus. JUCE hands a
    window that gets the system's focus back to the component that had it when the window last
    lost it, without telling the field that had it meanwhile; in a host the system's focus
    arrives only after the click that gave a field the focus, so the editor gives such a field
    its focus back.

    Every instance of the plug-in in a host shares one JUCE: another instance's window is no
    window of this editor. A dialog or alert window counts as the editor's own when the focus
    came to it from the editor's window (or from another dialog of its own); another editor's
    window, the host's, and what opens from them never move the focus into this editor.
    Message thread only.
*/
class EditorFocusKeeper : private juce::FocusChangeListener,
                          private juce::MouseListener
{
public:
    /** The editor and the component that holds its controls and fields. */
    EditorFocusKeeper (juce::Component& editor, juce::Component& content);
    ~EditorFocusKeeper() override;

    /** From the editor's focusGained: a field robbed of the focus gets it back. */
    void editorGainedFocus();

    /** From the editor's focusLost and the content's focusOfChildComponentChanged. */
    void focusMoved();

    /** After Tab moved the focus to another text field. */
    void noteFieldInEdit();

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Whether the component is one of the editor's own or in its own window. */
    bool isInOwnWindow (const juce::Component&) const;
    void takeNoteOf (juce::Component* focused);

    juce::Component& editor;
    juce::Component& content;

    // The text field of the content that took the focus last, while it keeps it.
    juce::Component::SafePointer<juce::Component> fieldInEdit;

    // Whether the focus was last seen in the editor's window or a dialog of its own.
    bool focusWasOwn = false;

    // The component of a dialog or alert window of the editor's own that had the focus last.
    juce::Component::SafePointer<juce::Component> focusInOwnDialog;
    bool ownDialogHadFocus = false;
};
