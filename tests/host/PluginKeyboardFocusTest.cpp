#include "HostEditorPlaces.h"
#include "HostHome.h"
#include "HostStateChunk.h"
#include "HostXInput.h"
#include "PluginHost.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

// Run under Xvfb, without a window manager. Each editor lies in a top-level window of the host,
// and a person's clicks and keys come through the X server: the plug-in's window gets the
// system's keyboard focus only from the click itself, as in a host, and every instance of the
// plug-in shares the one JUCE the plug-in brings.
namespace
{
    /** Runs the host's message loop until the outcome holds (false after a generous limit). */
    bool keyboardTestRunUntil (const std::function<bool()>& outcome)
    {
        for (int waited = 0; waited < 20000; waited += 10)
        {
            if (outcome())
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return outcome();
    }

    /** The "Display" element of the state the host saves now. */
    juce::XmlElement keyboardTestDisplayOf (juce::AudioPluginInstance& plugin)
    {
        const auto chunk = HostStateChunk::extract (PluginHost::saveState (plugin));
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        const auto* display = xml != nullptr ? xml->getChildByName ("Display") : nullptr;
        return display != nullptr ? *display : juce::XmlElement ("Display");
    }

    int keyboardTestViewOf (juce::AudioPluginInstance& plugin)
    {
        return keyboardTestDisplayOf (plugin).getIntAttribute ("viewMode", -1);
    }

    /** The display of the state the host saves now, without the view. */
    juce::String keyboardTestDisplayButTheView (juce::AudioPluginInstance& plugin)
    {
        auto display = keyboardTestDisplayOf (plugin);
        display.removeAttribute ("viewMode");
        return display.toString();
    }

    /** Waits until the plug-in has handled every message it had posted to itself (a text field
        reports its new text on a later message): a state that the host restores reaches the open
        editor on a message posted after them, and the editor then fills in what the state lacked.
    */
    bool keyboardTestPluginCaughtUp (juce::AudioPluginInstance& plugin)
    {
        const auto chunk = HostStateChunk::extract (PluginHost::saveState (plugin));
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (xml == nullptr || xml->getChildByName ("Display") == nullptr)
            return false;

        xml->getChildByName ("Display")->removeAttribute ("slope");
        juce::MemoryBlock lacking;
        juce::AudioProcessor::copyXmlToBinary (*xml, lacking);
        const auto state = HostStateChunk::wrap (lacking);
        plugin.setStateInformation (state.getData(), (int) state.getSize());

        return keyboardTestRunUntil ([&plugin] { return keyboardTestDisplayOf (plugin).hasAttribute ("slope"); });
    }

    /** Types the view key and waits until the instance shows another view. */
    bool keyboardTestViewKeyReaches (juce::AudioPluginInstance& plugin)
    {
        const auto view = keyboardTestViewOf (plugin);
        HostXInput::type ("v");
        return keyboardTestRunUntil ([&] { return keyboardTestViewOf (plugin) != view; });
    }

    /** A home of the test's own, with the plug-in's settings at their defaults. */
    struct KeyboardTestHome
    {
        KeyboardTestHome()
        {
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            writePluginSettings (folder);
        }

        ~KeyboardTestHome()
        {
            ::setenv ("HOME", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        /** A value of the plug-in's settings file, as stored. */
        juce::String setting (const juce::String& key) const
        {
            if (const auto xml = juce::parseXML (folder.getChildFile (".config/Pellucorde/Quarvane/Quarvane.settings")))
                for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                    if (value->getStringAttribute ("name") == key)
                        return value->getStringAttribute ("val");

            return {};
        }

        const juce::String previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("quarvane-host-keys-" + juce::Uuid().toString());
    };

    /** An instance's editor in a top-level window of the host, at a place of the screen. */
    struct KeyboardTestWindow
    {
        KeyboardTestWindow (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft)
            : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            window.setUsingNativeTitleBar (true);
            window.setContentNonOwned (editor.get(), true);
            window.setTopLeftPosition (topLeft);
            window.setVisible (true);
        }

        ~KeyboardTestWindow()
        {
            window.clearContentComponent();
            editor.reset();
        }

        /** A place of the editor, on the screen. */
        juce::Point<int> onScreen (juce::Point<int> place) const { return editor->localPointToGlobal (place); }

        /** Whether the system's keyboard focus lies in the plug-in's window, which JUCE's
            hosting embeds in a window of its own (not in the host's window for keys).
        */
        bool hasFocus()
        {
            for (auto* child : editor->getChildren())
                if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (child))
                    return HostXInput::focusIsBelow ((void*) (juce::pointer_sized_uint) embedded->getHostWindowID());

            return false;
        }

        /** Waits until the plug-in's window takes clicks: one on the spectrum's plot, while the
            focus is elsewhere, gives the window the focus.
        */
        bool takesClicks()
        {
            HostXInput::focusNoWindow();
            int waited = 0;

            return keyboardTestRunUntil ([this, &waited]
            {
                if (waited++ % 30 == 0)
                    HostXInput::click (onScreen (HostEditorPlaces::spectrumPlot));

                return hasFocus();
            });
        }

        /** A click on a place of the editor, and the plug-in's window taking the focus for it. */
        bool click (juce::Point<int> place)
        {
            HostXInput::click (onScreen (place));
            return keyboardTestRunUntil ([this] { return hasFocus(); });
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::DocumentWindow window { "Quarvane", juce::Colours::black, 0 };
    };
}

// In a host the plug-in's window gets the system's focus after the click that gave a text field
// the focus (here the person was in another program before). The field keeps it: what is typed
// lands in it, no letter or digit acts as a shortcut, and Return ends the edit. (The view key
// tells when the keys are the editor's; the rest of the display shows any other shortcut.)
TEST (HostedPluginKeyboard, AClickedTextFieldTakesTheTypingWhenTheWindowGetsTheFocusAfterTheClick)
{
    const KeyboardTestHome home;
    PluginHost host;
    auto plugin = host.createInstance();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    {
        KeyboardTestWindow shown (*plugin, { 100, 100 });
        ASSERT_NE (shown.editor, nullptr);
        ASSERT_EQ (shown.editor->getWidth(), 1100);
        ASSERT_TRUE (shown.takesClicks());

        struct Field
        {
            const char* name;
            juce::Point<int> place;
            const char* typed;
            const char* setting;
            const char* stored;
        };

        for (const auto& field : { Field { "label", HostEditorPlaces::firstLineLabel, "sdof12", "refLine0Label", "sdof12" },
                                   Field { "anchor value box", HostEditorPlaces::firstLineAnchorBox, "-12", "refLine0AnchorDb", "-12.0" } })
        {
            SCOPED_TRACE (field.name);
            ASSERT_TRUE (shown.click (HostEditorPlaces::settingsPill));
            ASSERT_TRUE (shown.click (HostEditorPlaces::guidelinesTab));

            // The editor has had the keys (and the plug-in has taken up everything before)...
            ASSERT_TRUE (keyboardTestViewKeyReaches (*plugin));
            const auto display = keyboardTestDisplayButTheView (*plugin);

            // ...when the person turns to another program and comes back with a click on the field.
            HostXInput::focusNoWindow();
            ASSERT_TRUE (shown.click (field.place));

            // What the field held goes (End, then Backspace), the new text comes in, Return ends.
            HostXInput::press (HostXInput::Key::end);
            HostXInput::press (HostXInput::Key::backspace, 8);
            HostXInput::type (field.typed);
            HostXInput::press (HostXInput::Key::returnKey);

            // A click on the panel's title reaches the plug-in after those keys (the window takes
            // the system's focus for it); then what they left for later has been done too.
            HostXInput::focusNoWindow();
            ASSERT_TRUE (shown.click (HostEditorPlaces::panelTitle));
            ASSERT_TRUE (keyboardTestPluginCaughtUp (*plugin));

            HostXInput::click (shown.onScreen (HostEditorPlaces::savePill));
            EXPECT_TRUE (keyboardTestRunUntil ([&] { return home.setting (field.setting) == field.stored; }))
                << "the field took what was typed: " << home.setting (field.setting);
            EXPECT_EQ (keyboardTestDisplayButTheView (*plugin), display) << "no key acted as a shortcut";
        }
    }

    plugin->releaseResources();
}

// Two instances' editors in one host: the person uses A, then B; the host closes B's window and
// opens it again. No key reaches A after B closed: a key typed while no window of the plug-in
// has been clicked reaches no editor, and once B is clicked the keys are B's.
TEST (HostedPluginKeyboard, KeysReachOnlyTheWindowUsedAfterAnotherInstanceClosesAndOpensAgain)
{
    const KeyboardTestHome home;
    PluginHost host;
    auto first = host.createInstance();
    auto second = host.createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    KeyboardTestWindow a (*first, { 100, 100 });
    auto b = std::make_unique<KeyboardTestWindow> (*second, juce::Point<int> (1300, 100));
    ASSERT_TRUE (a.takesClicks());
    ASSERT_TRUE (keyboardTestViewKeyReaches (*first)) << "A takes the keys while it is used";
    ASSERT_TRUE (b->takesClicks());
    ASSERT_TRUE (keyboardTestViewKeyReaches (*second)) << "B takes the keys while it is used";
    const auto viewOfA = keyboardTestViewOf (*first);

    b.reset();
    b = std::make_unique<KeyboardTestWindow> (*second, juce::Point<int> (1300, 100));
    ASSERT_TRUE (keyboardTestPluginCaughtUp (*first)) << "what the closing left to do is done";

    // The pointer rests where no window lies.
    HostXInput::moveTo ({ 4000, 2400 });
    HostXInput::type ("v");
    ASSERT_TRUE (b->takesClicks());
    EXPECT_TRUE (keyboardTestViewKeyReaches (*second)) << "the opened window takes the keys once clicked";
    EXPECT_EQ (keyboardTestViewOf (*first), viewOfA) << "no key reached A after B closed";
}
