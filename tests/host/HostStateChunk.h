#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** JUCE's VST3 host saves an instance as XML that carries the plug-in component's own state
    (the "IComponent" chunk) in base 64. These reach into that chunk, so that a test can hand the
    plug-in exactly the bytes it wants, as a host restoring a damaged project would.
*/
namespace HostStateChunk
{
    /** The component chunk inside a state saved by the host, or an empty block. */
    juce::MemoryBlock extract (const juce::MemoryBlock& hostState);

    /** A host state that carries the given bytes as the component chunk (and nothing else). */
    juce::MemoryBlock wrap (const juce::MemoryBlock& componentChunk);

    /** The plug-in's own state ("PluginState") inside a state saved by the host, or null. */
    std::unique_ptr<juce::XmlElement> readPluginState (const juce::MemoryBlock& hostState);

    /** A host state that carries the given plug-in state, written as the plug-in writes it. */
    juce::MemoryBlock wrapPluginState (const juce::XmlElement& pluginState);
}
