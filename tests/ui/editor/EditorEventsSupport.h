#pragma once

#include "EditorTestSupport.h"

#include <memory>

// An editor in a window on the (virtual) desktop, driven through its window's peer as a person
// drives it: mouse moves and clicks land on whatever lies under the pointer, keys go to the
// component that has the keyboard focus and travel up from there.
namespace EditorTest
{
    struct EditorOnScreen : EditorFixture
    {
        ~EditorOnScreen() override
        {
            juce::ModifierKeys::currentModifiers = {};
            window.reset();
        }

        /** Opens the editor in a window; the editor has the focus, as a host gives it. */
        QuarvaneAudioProcessorEditor& show()
        {
            window.reset();
            auto& e = open();
            window = std::make_unique<KitTest::OnDesktop> (e);
            EXPECT_TRUE (takeFocus (e));
            return e;
        }

        /** Gives the component the keyboard focus, asking again while the display hands it to
            another window (tests run side by side on one display).
        */
        static bool takeFocus (juce::Component& c)
        {
            return KitTest::runUntil ([&c]
            {
                if (! c.hasKeyboardFocus (false))
                    c.grabKeyboardFocus();

                return c.hasKeyboardFocus (false);
            });
        }

        /** Closes the window, then the editor. */
        void closeEditor()
        {
            window.reset();
            editor.reset();
        }

        juce::ComponentPeer& peer() const { return *editor->getPeer(); }

        /** A point of a component in the window's coordinates. */
        juce::Point<float> inWindow (juce::Component& c, juce::Point<float> local) const
        {
            return peer().getComponent().getLocalPoint (&c, local);
        }

        void mouse (juce::Point<float> at, juce::ModifierKeys modifiers)
        {
            eventTime += 1000; // far apart, so that no two clicks make a double click
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, modifiers,
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     eventTime);
        }

        /** The pointer moves to a point of the component, no button held. */
        void hover (juce::Component& c, juce::Point<float> local)
        {
            mouse (inWindow (c, local), {});
        }

        /** A left click at a point of the component (its centre by default). */
        void click (juce::Component& c, std::optional<juce::Point<float>> local = {})
        {
            const auto at = inWindow (c, local.value_or (c.getLocalBounds().toFloat().getCentre()));
            mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            mouse (at, {});
        }

        /** A key typed into the window; returns whether anything in it used the key. */
        bool type (int keyCode, juce::ModifierKeys modifiers = {}, juce::juce_wchar character = 0)
        {
            return peer().handleKeyPress (juce::KeyPress (keyCode, modifiers, character));
        }

        /** The preference panel (opened by a click on the header's SETTINGS pill unless it is
            open), showing a page chosen by a click on its tab pill.
        */
        PreferencePanel& openSettingsPage (int page)
        {
            auto* panel = editor->getPanels().getPreferencePanel();

            if (panel == nullptr || ! panel->isVisible())
            {
                click (*editor->getHeaderBar().findChildWithID ("quarvane.settingsPill"));
                panel = editor->getPanels().getPreferencePanel();
            }

            if (panel == nullptr)
                throw std::runtime_error ("no preference panel");

            click (panel->getTabPill (page));
            return *panel;
        }

        void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

        std::unique_ptr<KitTest::OnDesktop> window;
        juce::int64 eventTime = juce::Time::currentTimeMillis();
    };
}
