#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace HostStateValidation
{
    /** The largest host state read, as for a preset file: the program's own are a few kilobytes. */
    constexpr int maxStateBytes = 1024 * 1024;

    /** Reads the XML of a state written by juce::AudioProcessor::copyXmlToBinary: at most
        maxStateBytes in all, the magic, a stored length that is positive and within the data,
        text that passes the markup gate (see isPlainMarkup), and XML that parses without error.
        Anything else, a truncated state included, gives nullptr.
    */
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

    /** Parses XML text that passes the markup gate (see isPlainMarkup), without text inside
        elements. Anything else gives nullptr before JUCE's parser sees it. The same gate serves
        every XML file this program reads back, presets included.
    */
    std::unique_ptr<juce::XmlElement> parsePlainXml (const void* text, size_t length);

    /** True for text that passes the markup gate (XmlMarkupGate) without text inside elements:
        well-formed XML of the kind JUCE's writer produces for a plug-in state or preset, nested
        at most XmlMarkupGate::maxDepth elements deep. Only such text may reach JUCE's XML
        reader, which trusts its input.
    */
    bool isPlainMarkup (const void* text, size_t sizeInBytes);

    /** True when the number, or the text of DecimalNumber's bounded form, is finite within a
        float's range.
    */
    bool isFiniteNumber (const juce::var& value);

    /** A stored switch (a display property, say) as JUCE converts a var to bool: a number that is
        not zero, text that starts with such an integer, "true" or "yes". Text is read without
        JUCE's conversion, which overflows on the text of the lowest int.
    */
    bool toBool (const juce::var& value);

    /** A stored channel mode as the editor's footer takes it: the number limited to 0 .. 3 (Mid/Side,
        Left/Right, Tonal/Transient, Mono sum); anything that is not a finite number reads as 0.
    */
    int readChannelMode (const juce::var& value);

    /** The state's "version" as the integer its text starts with (0 when it has none), read
        without JUCE's conversion, which overflows on the text of the lowest int.
    */
    int readVersion (const juce::ValueTree& state);

    /** True when every parameter entry of a saved "Parameters" tree carries a finite number as
        its value. A host state that fails this is refused as a whole, so a damaged state can
        never put NaN or a made-up value into a parameter.
    */
    bool hasValidParameterValues (const juce::ValueTree& parameterState);

    /** A copy of a saved "Parameters" tree that is safe to hand to replaceState: invalid when
        hasValidParameterValues fails, and with the test-signal switch off, since a restored
        state or a loaded preset never starts the test signal. testSignalWasOn tells whether the
        saved tree had it on.
    */
    juce::ValueTree prepareParameterState (const juce::ValueTree& parameterState, bool& testSignalWasOn);
}
