/*
 * Returns a null pointer or an editor unchanged, the nearest editor above any other component, and
 * otherwise the component itself.
 */
#include "ui/editor/AlertPlacement.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::Component* alertCentreFor (juce::Component* component)
{
    if (component == nullptr || dynamic_cast<juce::AudioProcessorEditor*> (component) != nullptr)
        return component;

    if (auto* editor = component->findParentComponentOfClass<juce::AudioProcessorEditor>())
        return editor;

    return component;
}
