#include "HostHome.h"
#include "HostInput.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

// The editor opens and closes again and again while the audio thread processes blocks, as when
// a user flips the plug-in window during playback: every opening registers its views with the
// audio road and every closing removes them, without a crash, a stall or a changed signal.
TEST (HostedPluginEditor, ConcurrencyOpensAndClosesManyTimesWhileAudioRuns)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    PluginHost host;
    auto plugin = host.createInstance (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<float> worst { 0.0f };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (juce::int64 position = 0; running.load(); position += blockSize)
        {
            HostInput::fill (buffer, position, sampleRate);
            plugin->processBlock (buffer, midi);
            worst.store (juce::jmax (worst.load(), HostInput::maxDifference (buffer, position, sampleRate)));
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    for (int opening = 0; opening < 20; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        juce::DocumentWindow window ("Quarvane", juce::Colours::black, juce::DocumentWindow::closeButton);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        window.clearContentComponent();
        editor.reset();
    }

    const auto blocksWhileOpening = blocks.load();
    running.store (false);
    audio.join();

    EXPECT_GT (blocksWhileOpening, 20) << "the audio thread kept running";
    EXPECT_LT (worst.load(), 1.0e-5f) << "the listening chain handed the input through";
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}

// The editor opens in a host window at the smallest and largest size and at UI scales 0.5, 1
// and 2, as the user settings left them; the window is the unscaled size times the scale. Each
// case has a home of its own: the plug-in's writer may still be storing the size the last
// editor left in the last case's file.
TEST (HostedPluginEditor, OpensAtEveryScaleAndAtTheSmallestAndLargestSize)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarvane-host-home-" + juce::Uuid().toString());
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ASSERT_TRUE (writePluginSettings (home));

    PluginHost host;
    auto plugin = host.createInstance();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    struct Case
    {
        const char* scale;
        int width, height, expectedWidth, expectedHeight;
    };

    int caseNumber = 0;

    for (const auto& c : { Case { "0.5", 1100, 600, 550, 300 }, Case { "1", 2200, 1200, 2200, 1200 },
                           Case { "2", 1100, 600, 2200, 1200 }, Case { "2", 2200, 1200, 4400, 2400 } })
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << ", " << c.width << " x " << c.height);

        const auto caseHome = home.getChildFile ("case" + juce::String (++caseNumber));
        ::setenv ("HOME", caseHome.getFullPathName().toRawUTF8(), 1);
        ASSERT_TRUE (writePluginSettings (caseHome, { { "uiScale", c.scale }, { "editorWidth", juce::String (c.width) },
                                                      { "editorHeight", juce::String (c.height) } }));

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        juce::DocumentWindow window ("Quarvane", juce::Colours::black, juce::DocumentWindow::closeButton);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        EXPECT_EQ (editor->getWidth(), c.expectedWidth);
        EXPECT_EQ (editor->getHeight(), c.expectedHeight);

        window.clearContentComponent();
        editor.reset();
    }

    plugin->releaseResources();
    plugin.reset();
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
}
