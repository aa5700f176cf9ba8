#include "HostStateChunk.h"
#include "PluginHost.h"

#include "../support/ScopedHome.h"

#include <gtest/gtest.h>

// Run under Xvfb. The display state lives in the editor's controls while the editor is open:
// a state handed in by the host reaches them, and the state the host saves next is read back
// from them. Values the controls cannot show come back clamped, and the controls fill in every
// property the restored state lacked.
namespace
{
    /** The "Display" element of a state the host saved. */
    std::unique_ptr<juce::XmlElement> displayOf (const juce::MemoryBlock& hostState)
    {
        const auto chunk = HostStateChunk::extract (hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (xml == nullptr || xml->getChildByName ("Display") == nullptr)
            return {};

        return std::make_unique<juce::XmlElement> (*xml->getChildByName ("Display"));
    }

    /** The saved state with its Display element replaced by the given one. */
    juce::MemoryBlock withDisplay (const juce::MemoryBlock& hostState, const juce::XmlElement& display)
    {
        const auto chunk = HostStateChunk::extract (hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        xml->deleteAllChildElementsWithTagName ("Display");
        xml->addChildElement (new juce::XmlElement (display));

        juce::MemoryBlock newChunk;
        juce::AudioProcessor::copyXmlToBinary (*xml, newChunk);
        return HostStateChunk::wrap (newChunk);
    }

    /** An instance with its editor open in a window, as a host shows it. */
    struct OpenInstance
    {
        /** The state, when given, is restored before the editor opens. */
        explicit OpenInstance (PluginHost& host, const juce::MemoryBlock* state = nullptr) : plugin (host.createInstance())
        {
            if (plugin == nullptr)
                return;

            if (state != nullptr)
                plugin->setStateInformation (state->getData(), (int) state->getSize());

            editor.reset (plugin->createEditorIfNeeded());
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            settle();
        }

        ~OpenInstance()
        {
            window.clearContentComponent();
            editor.reset();
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (300); }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::DocumentWindow window { "Quarvane", juce::Colours::black, juce::DocumentWindow::closeButton };
    };
}

TEST (HostedPluginDisplayState, ReachesTheControlsAndComesBackFromThemInAFreshInstance)
{
    const ScopedHome home;
    PluginHost host;

    juce::XmlElement restored ("Display");
    restored.setAttribute ("channelMode", 7);
    restored.setAttribute ("fftOrder", 20);
    restored.setAttribute ("overlapFactor", 16);
    restored.setAttribute ("wtfColorScheme", 2);
    restored.setAttribute ("presetName", "From the host");

    juce::MemoryBlock saved;
    {
        OpenInstance first (host);
        ASSERT_NE (first.plugin, nullptr);
        ASSERT_NE (first.editor, nullptr);

        first.plugin->setStateInformation (nullptr, 0); // refused: nothing changes
        const auto handedIn = withDisplay (PluginHost::saveState (*first.plugin), restored);
        first.plugin->setStateInformation (handedIn.getData(), (int) handedIn.getSize());
        OpenInstance::settle();
        saved = PluginHost::saveState (*first.plugin);
    }

    const auto display = displayOf (saved);
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getIntAttribute ("channelMode"), 3);
    EXPECT_EQ (display->getIntAttribute ("fftOrder"), 14);
    EXPECT_EQ (display->getIntAttribute ("overlapFactor"), 16);
    EXPECT_EQ (display->getIntAttribute ("wtfColorScheme"), 2);
    EXPECT_EQ (display->getStringAttribute ("presetName"), "From the host");
    EXPECT_EQ (display->getNumAttributes(), 17) << display->toString();

    // A fresh instance, its editor opened after the restore, saves the same state again.
    OpenInstance second (host, &saved);
    ASSERT_NE (second.plugin, nullptr);

    const auto again = displayOf (PluginHost::saveState (*second.plugin));
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->isEquivalentTo (display.get(), false)) << again->toString() << "\nexpected\n" << display->toString();
}
