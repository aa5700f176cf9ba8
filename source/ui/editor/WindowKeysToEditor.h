#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keys that reach the standalone window itself go to the editor inside it.

    When the window becomes active, the editor takes the keyboard focus on JUCE's next focus
    callback; a key already on its way (a person's first key right after the window shows, on a
    loaded machine) would reach the window before that and go nowhere. Such a key, arriving while
    no component of the editor has the focus, is the editor's: it takes the focus and the key.
    A key the editor saw and declined goes on as before. Message thread only.
*/
class WindowKeysToEditor : private juce::KeyListener
{
public:
    explicit WindowKeysToEditor (juce::Component& editor);
    ~WindowKeysToEditor() override;

    /** Listens to this window from now on (null: none). */
    void listenTo (juce::Component* window);

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> window;
};
