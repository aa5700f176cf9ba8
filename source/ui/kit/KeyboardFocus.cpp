#include "ui/kit/KeyboardFocus.h"

namespace KeyboardFocus
{
    void keepOffControlsIn (juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
                continue;

            child->setWantsKeyboardFocus (false);
            keepOffControlsIn (*child);
        }
    }

    bool textFieldHasFocus()
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }

    std::unique_ptr<juce::ComponentTraverser> makeTraverserWithoutDefault()
    {
        struct WithoutDefault : juce::KeyboardFocusTraverser
        {
            juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
        };

        return std::make_unique<WithoutDefault>();
    }
}
