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

    /** Whether text may stand inside elements: JUCE writes it for text elements (a settings value
        that is itself XML, say), never in a plug-in state or preset.
    */
    enum class TextContent { refused, admitted };

    /** True for well-formed UTF-8 text holding markup of the kind JUCE's XML writer produces: an
        optional leading declaration, then elements with quoted attributes, white space between
        tags (or text inside elements, when admitted), and only predefined entities or character
        references in values and text. parsePlainXml admits no text.

        Only such text may reach JUCE's XML reader, which trusts its input: it loops forever on a
        comment or processing instruction among an element's children, and reads past the end of
        its text on a malformed entity in character data.
    */
    bool isPlainMarkup (const void* text, size_t sizeInBytes, TextContent textContent);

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
