/*
 * Hands key presses that land on a window itself over to the editor. listenTo moves the key
 * listener from the old window to the new one, and the destructor detaches it.
 */
#include "ui/editor/WindowKeysToEditor.h"

WindowKeysToEditor::WindowKeysToEditor (juce::Component& editorToServe)
    : editor (editorToServe)
{
}

WindowKeysToEditor::~WindowKeysToEditor()
{
    listenTo (nullptr);
}

void WindowKeysToEditor::listenTo (juce::Component* newWindow)
{
    // Same window as before: nothing changes, so the listener is never added twice.
    if (newWindow == window.getComponent())
        return;

    if (window != nullptr)
        window->removeKeyListener (this);

    window = newWindow;

    if (window != nullptr)
        window->addKeyListener (this);
}

bool WindowKeysToEditor::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    // Only keys from the window itself are taken, and only while the editor is showing, lacks
    // focus and isn't blocked by a modal. Returning false leaves every other key to other
    // handlers.
    if (originatingComponent != window.getComponent() || ! editor.isShowing() || editor.hasKeyboardFocus (true)
        || editor.isCurrentlyBlockedByAnotherModalComponent())
        return false;

    // Taking focus first sends later keys straight to the editor.
    editor.grabKeyboardFocus();
    return editor.keyPressed (key);
}
