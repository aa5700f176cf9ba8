/*
 * Writes the state through copyXmlToBinary and keeps the result only when it fits maxStateBytes
 * and readStateXml takes it back. Otherwise it tries again with only KnownStateContent::of the
 * state, and reports false in that case.
 */
#include "processor/HostStateWriter.h"

#include "processor/HostStateValidation.h"
#include "processor/KnownStateContent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    bool writeIfReadBack (const juce::ValueTree& state, juce::MemoryBlock& destData)
    {
        const auto xml = state.createXml();

        if (xml == nullptr)
            return false;

        juce::MemoryBlock written;
        juce::AudioProcessor::copyXmlToBinary (*xml, written);
        if (written.getSize() > static_cast<size_t> (HostStateValidation::maxStateBytes)
            || HostStateValidation::readStateXml (written.getData(), static_cast<int> (written.getSize())) == nullptr)
            return false;

        destData = std::move (written);
        return true;
    }
}

namespace HostStateWriter
{
    bool write (const juce::ValueTree& state, juce::MemoryBlock& destData)
    {
        if (writeIfReadBack (state, destData))
            return true;

        // The fallback's own result is ignored. If it fails as well, destData is left unchanged,
        // and false is returned either way.
        writeIfReadBack (KnownStateContent::of (state), destData);
        return false;
    }
}
