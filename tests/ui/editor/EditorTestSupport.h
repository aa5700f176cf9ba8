#pragma once

#include "processor/QuarvaneAudioProcessor.h"
#include "services/TemporaryUserHome.h"
#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include "ui/kit/KitTestSupport.h"

#include <memory>

// Helpers for the editor tests: a processor with its editor over a fresh user home.
namespace EditorTest
{
    /** A processor whose editor the test opens (after writing any settings it wants read). */
    struct EditorFixture : KitTest::KitFixture
    {
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        std::unique_ptr<QuarvaneAudioProcessorEditor> editor;

        ~EditorFixture() override
        {
            editor.reset();
        }

        QuarvaneAudioProcessorEditor& open()
        {
            editor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (processor.createEditor()));
            return *editor;
        }

    };

    /** The bounds of a component in the coordinates of an ancestor. */
    inline juce::Rectangle<int> boundsIn (const juce::Component& ancestor, const juce::Component& c)
    {
        return ancestor.getLocalArea (&c, c.getLocalBounds());
    }
}
