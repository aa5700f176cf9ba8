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

    /** True when the text (or number) is one finite number and nothing else. */
    bool isFiniteNumber (const juce::var& value);

    /** True when every parameter entry of a saved "Parameters" tree carries a finite number as
        its value. A host state that fails this is refused as a whole, so a damaged state can
        never put NaN or a made-up value into a parameter.
    */
    bool hasValidParameterValues (const juce::ValueTree& parameterState);
}
