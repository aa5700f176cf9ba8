#include "processor/HostStateValidation.h"

#include <cmath>
#include <limits>

namespace
{
    /** Parameters hold floats: a finite double beyond a float's range is as bad as infinity. */
    bool fitsAFloat (double number)
    {
        return std::isfinite (number) && std::abs (number) <= static_cast<double> (std::numeric_limits<float>::max());
    }

    /** Strict UTF-8: every lead byte is followed by exactly its continuation bytes. JUCE's XML
        reader trusts its input to be well formed and reads past the end of malformed text.
    */
    bool isWellFormedUtf8 (const juce::uint8* text, size_t length)
    {
        size_t i = 0;

        while (i < length)
        {
            const auto lead = text[i++];
            const int extra = lead < 0x80 ? 0
                            : (lead & 0xe0) == 0xc0 ? 1
                            : (lead & 0xf0) == 0xe0 ? 2
                            : (lead & 0xf8) == 0xf0 ? 3 : -1;

            if (extra < 0 || i + static_cast<size_t> (extra) > length)
                return false;

            for (int k = 0; k < extra; ++k)
                if ((text[i++] & 0xc0) != 0x80)
                    return false;
        }

        return true;
    }

    /** JUCE's XML reader loops forever on a processing instruction or a comment that sits
        among an element's children ahead of text, so only what its own writer produces gets
        through: at most the leading declaration, and no other "<?" or "<!" anywhere.
    */
    bool hasOnlyPlainMarkup (const juce::String& text)
    {
        auto body = text.trimStart();

        if (body.startsWith ("<?"))
        {
            const int end = body.indexOf ("?>");

            if (end < 0)
                return false;

            body = body.substring (end + 2);
        }

        return ! body.contains ("<?") && ! body.contains ("<!");
    }
}

namespace HostStateValidation
{
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356;   // "VC2!"
        constexpr int headerSize = 8;

        if (data == nullptr || sizeInBytes <= headerSize)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return nullptr;

        const auto storedLength = static_cast<juce::int64> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (storedLength <= 0 || storedLength > sizeInBytes - headerSize)
            return nullptr;

        if (! isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (bytes + headerSize), static_cast<size_t> (storedLength)))
            return nullptr;

        const auto text = juce::String::fromUTF8 (bytes + headerSize, static_cast<int> (storedLength));

        if (! hasOnlyPlainMarkup (text))
            return nullptr;

        juce::XmlDocument document (text);
        auto xml = document.getDocumentElement();

        if (document.getLastParseError().isNotEmpty())
            return nullptr;

        return xml;
    }

    bool isFiniteNumber (const juce::var& value)
    {
        if (value.isInt() || value.isInt64() || value.isBool())
            return true;

        if (value.isDouble())
            return fitsAFloat (static_cast<double> (value));

        if (! value.isString())
            return false;

        const auto text = value.toString().trim();

        if (text.isEmpty())
            return false;

        // JUCE's reader is independent of the C locale, as the host's locale may use a comma.
        auto position = text.getCharPointer();
        const double number = juce::CharacterFunctions::readDoubleValue (position);
        return position.isEmpty() && fitsAFloat (number);
    }

    bool hasValidParameterValues (const juce::ValueTree& parameterState)
    {
        static const juce::Identifier valueId ("value");

        for (const auto& child : parameterState)
            if (child.hasProperty (valueId) && ! isFiniteNumber (child.getProperty (valueId)))
                return false;

        return true;
    }
}
