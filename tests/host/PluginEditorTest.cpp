#include "PluginHost.h"

#include <gtest/gtest.h>

// Run under Xvfb: the plug-in's editor is embedded into a real window of the host, the message
// loop runs for a while, and the host deletes the editor before the instance, as hosts do.
TEST (HostedPluginEditor, OpensInAHostWindowAndClosesAgain)
{
    PluginHost host;
    auto plugin = host.createInstance();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (48000.0, 512);

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (testing::Message() << "opening " << opening);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (plugin->getActiveEditor(), editor.get());

        {
            juce::DocumentWindow window ("Quarvane", juce::Colours::black, juce::DocumentWindow::closeButton);
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

            EXPECT_TRUE (window.isOnDesktop());
            EXPECT_GT (editor->getWidth(), 0);
            EXPECT_GT (editor->getHeight(), 0);

            window.clearContentComponent();
        }

        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }

    plugin->releaseResources();
}
