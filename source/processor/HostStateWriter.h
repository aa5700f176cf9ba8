#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Writes the host state in the form juce::AudioProcessor::copyXmlToBinary gives it, and only
    in a form that the program's own reader (HostStateValidation::readStateXml) takes back.

    A state restored from outside may keep content the program does not use, which JUCE's writer
    can make far longer than it was read (every character outside ASCII, every line end, becomes
    a character reference). When the whole state would not read back, it is written with only
    what the program reads (KnownStateContent), so a host never stores a project that reopens
    with every setting at its default.
*/
namespace HostStateWriter
{
    /** Replaces destData with the written state; leaves it as it is when no form reads back.
        Returns whether the state was written whole: false when it was written with only what the
        program reads, or not at all.
    */
    bool write (const juce::ValueTree& state, juce::MemoryBlock& destData);
}
