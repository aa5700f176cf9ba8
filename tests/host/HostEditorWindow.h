#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** An instance's editor embedded in a window of the host and shown, as a host opens it; the
    window closes and the editor goes, before the instance, when this goes. Run under Xvfb.
*/
struct HostEditorWindow
{
    explicit HostEditorWindow (juce::AudioPluginInstance& plugin);
    ~HostEditorWindow();

    HostEditorWindow (const HostEditorWindow&) = delete;
    HostEditorWindow& operator= (const HostEditorWindow&) = delete;

    /** Runs the host's message loop for a while, so that the editor opens and settles. */
    static void settle();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window { "Quarvane", juce::Colours::black, juce::DocumentWindow::closeButton };
};
