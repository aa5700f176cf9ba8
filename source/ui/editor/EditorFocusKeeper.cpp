#include "ui/editor/EditorFocusKeeper.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    bool isInAnEditor (juce::Component& component)
    {
        return dynamic_cast<juce::AudioProcessorEditor*> (&component) != nullptr
               || component.findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr;
    }
}

EditorFocusKeeper::EditorFocusKeeper (juce::Component& editorToKeep, juce::Component& contentOfEditor)
    : editor (editorToKeep), content (contentOfEditor)
{
    content.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

EditorFocusKeeper::~EditorFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    content.removeMouseListener (this);
}

bool EditorFocusKeeper::isInOwnWindow (const juce::Component& component) const
{
    return component.getTopLevelComponent() == editor.getTopLevelComponent();
}

void EditorFocusKeeper::takeNoteOf (juce::Component* focused)
{
    if (focused == nullptr)
        return;

    if (isInOwnWindow (*focused))
    {
        focusWasOwn = true;
    }
    else if (isInAnEditor (*focused))
    {
        // Another instance's window: what opens from it is not this editor's.
        focusWasOwn = false;
        ownDialogHadFocus = false;
        focusInOwnDialog = nullptr;
    }
    else if (focusWasOwn)
    {
        focusInOwnDialog = focused;
        ownDialogHadFocus = true;
    }
}

void EditorFocusKeeper::noteFieldInEdit()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (dynamic_cast<juce::TextEditor*> (focused) != nullptr && content.isParentOf (focused))
        fieldInEdit = focused;
}

// A field takes the focus on the press (a text editor) or on the release (a value box).
void EditorFocusKeeper::mouseDown (const juce::MouseEvent&) { noteFieldInEdit(); }
void EditorFocusKeeper::mouseUp (const juce::MouseEvent&)   { noteFieldInEdit(); }

void EditorFocusKeeper::focusMoved()
{
    takeNoteOf (juce::Component::getCurrentlyFocusedComponent());

    // A field that loses the focus is told so, and the content with it.
    if (! content.hasKeyboardFocus (true))
        fieldInEdit = nullptr;
}

void EditorFocusKeeper::editorGainedFocus()
{
    takeNoteOf (&editor);

    // The editor got the focus while a field still had it, without the field being told: the
    // window got the system's focus after the click that gave it to the field.
    if (auto* field = fieldInEdit.getComponent(); field != nullptr && field->isShowing())
        field->grabKeyboardFocus();
}

void EditorFocusKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    takeNoteOf (focusedComponent);

    if (focusedComponent != nullptr && ! isInOwnWindow (*focusedComponent))
        return;

    // A dialog or alert window of the editor's own that had the focus and has gone leaves it
    // with nobody, and no window manager need hand it back; one still open lost it to another
    // program, which keeps it.
    const auto ownDialogClosed = ownDialogHadFocus && (focusInOwnDialog == nullptr || ! focusInOwnDialog->isShowing());
    ownDialogHadFocus = false;

    if (! editor.isShowing() || editor.hasKeyboardFocus (true) || editor.isCurrentlyBlockedByAnotherModalComponent())
        return;

    // The window takes the focus itself when it becomes active (on the first start, when a window
    // manager hands it back), and an edit that ended or a panel that closed leaves it with no
    // component while the window has the system's focus: the keys would reach nothing the
    // editor sees.
    const auto* peer = editor.getPeer();
    const auto windowIsActive = peer != nullptr && peer->isFocused();

    if (focusedComponent == editor.getTopLevelComponent() || (focusedComponent == nullptr && (windowIsActive || ownDialogClosed)))
        editor.grabKeyboardFocus();
}
