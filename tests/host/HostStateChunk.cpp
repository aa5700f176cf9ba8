/*
 * Moves bytes between the host's binary XML with a VST3PluginState root, its base-64 IComponent
 * text, and the plug-in's own binary XML inside that chunk; readPluginState and wrapPluginState
 * chain extract and wrap with JUCE's XML-to-binary helpers.
 */
#include "HostStateChunk.h"

namespace HostStateChunk
{
    static constexpr auto rootTag = "VST3PluginState";
    static constexpr auto componentTag = "IComponent";

    juce::MemoryBlock extract (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock chunk;

        // A state that is not JUCE binary XML, or has no IComponent child, yields an empty block.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (const auto* component = xml->getChildByName (componentTag))
                chunk.fromBase64Encoding (component->getAllSubText());

        return chunk;
    }

    juce::MemoryBlock wrap (const juce::MemoryBlock& componentChunk)
    {
        juce::XmlElement xml (rootTag);
        xml.createNewChildElement (componentTag)->addTextElement (componentChunk.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (xml, hostState);
        return hostState;
    }

    std::unique_ptr<juce::XmlElement> readPluginState (const juce::MemoryBlock& hostState)
    {
        const auto chunk = extract (hostState);
        // An empty or unreadable chunk gives null.
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    juce::MemoryBlock wrapPluginState (const juce::XmlElement& pluginState)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (pluginState, chunk);
        return wrap (chunk);
    }
}
