#pragma once

#include <juce_core/juce_core.h>

/** A host state made of the given text as it stands, as a damaged or hostile host might hand it:
    the form juce::AudioProcessor::copyXmlToBinary writes, around text JUCE's writer never made.
*/
inline juce::MemoryBlock stateFromText (const juce::String& text)
{
    juce::MemoryBlock block;
    const auto size = static_cast<juce::uint32> (text.getNumBytesAsUTF8());
    block.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian (size);
    block.append (&length, 4);
    block.append (text.toRawUTF8(), size + 1);
    return block;
}
