#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Finds the built Quarvane.vst3 and creates instances of it through JUCE's VST3 hosting, as a
    host does after scanning its plug-in folders.
*/
class PluginHost
{
public:
    PluginHost();

    /** The bundle in the build tree. */
    static juce::File getBundle();

    /** What scanning the bundle found: one description for a sound bundle. */
    const juce::OwnedArray<juce::PluginDescription>& getTypes() const noexcept { return types; }

    /** A new instance of the first type found, or null when it cannot be created. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);

    /** The instance's state, as a host saves it with a session. */
    static juce::MemoryBlock saveState (juce::AudioPluginInstance&);

    /** The index of the test signal's switch among the plug-in's parameters. */
    static constexpr int testSignalParameter = 6;

private:
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};
