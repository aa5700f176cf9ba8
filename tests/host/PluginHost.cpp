/*
 * Scans the bundle once, at construction, into the list of types; createInstance builds every
 * instance from the first type found, and saveState reads the state block of any instance it is
 * given.
 */
#include "PluginHost.h"

PluginHost::PluginHost()
{
    format.findAllTypesForFile (types, getBundle().getFullPathName());
}

juce::File PluginHost::getBundle()
{
    return juce::File (QUARVANE_VST3_PATH);
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance (double sampleRate, int blockSize)
{
    // A bundle that scanned to nothing yields null.
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);
}

juce::MemoryBlock PluginHost::saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}
