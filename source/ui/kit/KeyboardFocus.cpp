#include "ui/kit/KeyboardFocus.h"

#include <algorithm>
#include <vector>

namespace KeyboardFocus
{
    namespace
    {
        /** The editable label whose editor this is, or null. */
        juce::Label* valueBoxOf (juce::Component* field)
        {
            return field != nullptr ? dynamic_cast<juce::Label*> (field->getParentComponent()) : nullptr;
        }

        /** What stands for a place in the Tab order: a text field, or the value box (label) that
            edits with one.
        */
        bool isTabStop (juce::Component& component)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&component))
                return label->isEditable();

            return dynamic_cast<juce::TextEditor*> (&component) != nullptr && valueBoxOf (&component) == nullptr;
        }

        /** The child of root that holds the component, or null when root does not hold it. */
        juce::Component* partOf (juce::Component& root, juce::Component* component)
        {
            while (component != nullptr && component->getParentComponent() != &root)
                component = component->getParentComponent();

            return component;
        }

        void focusTabStop (juce::Component& stop)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&stop))
                label->showEditor();
            else
                stop.grabKeyboardFocus();
        }
    }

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

    bool moveAmongTextFields (juce::Component& root, bool forward)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* part = partOf (root, focused);

        if (part == nullptr || ! textFieldHasFocus())
            return false;

        juce::Component* current = focused;

        if (auto* label = valueBoxOf (focused))
            current = label;

        // JUCE's accessibility traverser lists every visible, enabled component in reading order.
        auto stops = juce::FocusTraverser().getAllComponents (part);
        stops.erase (std::remove_if (stops.begin(), stops.end(), [] (juce::Component* c) { return ! isTabStop (*c); }), stops.end());

        const auto at = std::find (stops.begin(), stops.end(), current);

        if (at == stops.end())
            return false;

        if (forward ? std::next (at) == stops.end() : at == stops.begin())
            return false;

        auto* next = forward ? *std::next (at) : *std::prev (at);

        // A value box being left keeps what was typed, as Return would.
        if (auto* label = valueBoxOf (focused))
            label->hideEditor (false);

        focusTabStop (*next);
        return true;
    }

    void endEditOnReturnAndEscape (juce::TextEditor& field)
    {
        field.onReturnKey = field.onEscapeKey = [&field] { field.giveAwayKeyboardFocus(); };
    }
}
