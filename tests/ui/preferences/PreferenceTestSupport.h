#pragma once

#include "ui/editor/EditorTestSupport.h"
#include "ui/preferences/PreferencePanel.h"

#include <map>

// Helpers for the preference tests: an editor over a fresh user home whose SETTINGS pill opens
// the real panel on the real views.
namespace PreferenceTest
{
    /** The number a settings key holds on disk, or NaN when the key is absent. */
    inline double storedNumber (const TemporaryUserHome& home, const juce::String& key)
    {
        const auto text = home.readStoredValue (key);
        return text ? text->getDoubleValue() : std::nan ("");
    }

    /** A colour as the settings file stores it: its ARGB value as a signed decimal number. */
    inline juce::String storedInt (juce::uint32 argb)
    {
        return juce::String (static_cast<int> (argb));
    }

    struct PreferencesFixture : EditorTest::EditorFixture
    {
        /** Writes the settings file, then opens the editor, which reads it. */
        QuarvaneAudioProcessorEditor& openWith (const std::map<juce::String, juce::String>& stored)
        {
            home.writeStoredValues (stored);
            return open();
        }

        juce::Button& settingsPill()
        {
            return *dynamic_cast<juce::Button*> (editor->getHeaderBar().findChildWithID ("quarvane.settingsPill"));
        }

        /** Clicks SETTINGS as a person would and waits for the click to arrive; returns the open
            panel, or null when the click closed it.
        */
        PreferencePanel* clickSettings()
        {
            auto& panels = editor->getPanels();
            const auto* before = panels.getPreferencePanel();
            const auto wasOpen = before != nullptr && before->isVisible();
            settingsPill().triggerClick();
            EXPECT_TRUE (KitTest::runUntil ([&]
            {
                const auto* now = panels.getPreferencePanel();
                return wasOpen ? (now == nullptr || ! now->isVisible()) : (now != nullptr && now->isVisible());
            }));
            return wasOpen ? nullptr : panels.getPreferencePanel();
        }

        /** Runs the pending messages, among them the deletion of a closed panel. */
        static void settle()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        }

        double stored (const juce::String& key) const { return storedNumber (home, key); }
    };
}
