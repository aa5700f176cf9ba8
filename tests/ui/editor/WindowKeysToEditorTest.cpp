#include "ui/editor/WindowKeysToEditor.h"

#include <gtest/gtest.h>

namespace
{
    struct KeyTaker : juce::Component
    {
        KeyTaker() { setWantsKeyboardFocus (true); }
        bool keyPressed (const juce::KeyPress&) override { ++keys; return true; }

        int keys = 0;
    };

    /** A window on the desktop holding an editor that takes every key, as the standalone's does. */
    struct WindowWithEditor
    {
        WindowWithEditor()
        {
            window.setBounds (0, 0, 200, 100);
            window.addAndMakeVisible (editor);
            editor.setBounds (window.getLocalBounds());
            window.addToDesktop (0);
            window.setVisible (true);
            keys.listenTo (&window);
        }

        ~WindowWithEditor() { window.removeFromDesktop(); }

        /** A key as the window's peer receives it from the system. */
        bool press() { return window.getPeer()->handleKeyPress (juce::KeyPress ('v')); }

        juce::Component window;
        KeyTaker editor;
        WindowKeysToEditor keys { editor };
    };
}

// The first key after the window becomes active can arrive before the editor has taken the
// focus: it reaches the window itself, and must still reach the editor.
TEST (WindowKeysToEditor, AKeyReachingTheWindowBeforeTheEditorHasTheFocusGoesToTheEditor)
{
    WindowWithEditor shown;
    ASSERT_FALSE (shown.editor.hasKeyboardFocus (true));

    EXPECT_TRUE (shown.press());
    EXPECT_EQ (shown.editor.keys, 1);
}
