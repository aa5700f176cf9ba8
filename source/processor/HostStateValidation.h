#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace HostStateValidation
{
    /** Reads the XML of a state written by juce::AudioProcessor::copyXmlToBinary: the magic, a
        stored length that is positive and within the data, well-formed UTF-8 text, markup of the kind
        JUCE writes (elements and quoted attributes only), and XML that parses without error.
        Anything else, a truncated state included, gives nullptr.
    */
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

    /** Parses XML text of the kind JUCE writes (see readStateXml): well-formed UTF-8, an optional
        leading declaration, elements with quoted attributes and plain entities. Anything else
        gives nullptr before JUCE's parser sees it. The same gate serves every XML file this
        program reads back, presets included.
    */
    std::unique_ptr<juce::XmlElement> parsePlainXml (const void* text, size_t length);

    /** True when the text (or number) is one finite number and nothing else. */
    bool isFiniteNumber (const juce::var& value);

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
