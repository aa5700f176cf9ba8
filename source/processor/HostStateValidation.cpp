#include "processor/HostStateValidation.h"

#include "processor/ParameterIds.h"

#include <cmath>
#include <cstring>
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

    bool isXmlSpace (juce::uint8 c)        { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isDigit (juce::uint8 c)           { return c >= '0' && c <= '9'; }
    bool isHexDigit (juce::uint8 c)        { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    /** Length of the character reference or predefined entity that starts at text[i] ('&'),
        or 0 when it is neither.
    */
    size_t entityLength (const juce::uint8* text, size_t length, size_t i)
    {
        static const char* const named[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

        for (const auto* entity : named)
        {
            const auto n = std::strlen (entity);

            if (i + n <= length && std::memcmp (text + i, entity, n) == 0)
                return n;
        }

        size_t k = i + 1;

        if (k >= length || text[k] != '#')
            return 0;

        ++k;
        const bool hex = k < length && (text[k] == 'x' || text[k] == 'X');
        k += hex ? 1 : 0;

        const size_t firstDigit = k;

        while (k < length && k - firstDigit < 8 && (hex ? isHexDigit (text[k]) : isDigit (text[k])))
            ++k;

        return k > firstDigit && k < length && text[k] == ';' ? k + 1 - i : 0;
    }

    /** The markup half of HostStateValidation::isPlainMarkup (the text is known to be UTF-8). */
    bool hasOnlyPlainMarkup (const juce::uint8* text, size_t length, HostStateValidation::TextContent textContent)
    {
        const bool textAdmitted = textContent == HostStateValidation::TextContent::admitted;
        enum class Place { between, inTag, inQuote };
        auto place = Place::between;
        juce::uint8 quote = 0;
        bool firstTag = true;
        size_t tagStart = 0;
        int depth = 0;   // elements open around the current place

        // Skips a predefined entity or character reference at text[i]; false when there is none.
        const auto skipEntity = [text, length] (size_t& i)
        {
            const auto n = entityLength (text, length, i);
            i += n > 0 ? n - 1 : 0;
            return n > 0;
        };

        for (size_t i = 0; i < length; ++i)
        {
            const auto c = text[i];

            switch (place)
            {
                case Place::between:
                    if (c == '<')
                    {
                        const auto next = i + 1 < length ? text[i + 1] : 0;

                        if (next == '!' || (next == '?' && ! firstTag))
                            return false;

                        firstTag = false;
                        tagStart = i;
                        place = Place::inTag;
                    }
                    else if (depth == 0 || ! textAdmitted ? ! isXmlSpace (c) : (c == '&' && ! skipEntity (i)))
                    {
                        // Text belongs inside an element, as the content JUCE writes for a
                        // text element, with its entities written out in full.
                        return false;
                    }
                    break;

                case Place::inTag:
                    if (c == '"' || c == '\'')
                    {
                        quote = c;
                        place = Place::inQuote;
                    }
                    else if (c == '>')
                    {
                        const auto opening = text[tagStart + 1];
                        depth += opening == '/' ? -1 : (opening == '?' || text[i - 1] == '/') ? 0 : 1;

                        if (depth < 0)
                            return false;

                        place = Place::between;
                    }
                    else if (c == '<' || c == '&')
                    {
                        return false;
                    }
                    break;

                case Place::inQuote:
                    if (c == quote)
                        place = Place::inTag;
                    else if (c == '<' || (c == '&' && ! skipEntity (i)))
                        return false;
                    break;
            }
        }

        return place == Place::between && ! firstTag;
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

        return parsePlainXml (bytes + headerSize, static_cast<size_t> (storedLength));
    }

    std::unique_ptr<juce::XmlElement> parsePlainXml (const void* text, size_t length)
    {
        const auto* textBytes = static_cast<const juce::uint8*> (text);

        if (textBytes == nullptr || length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max()))
            return nullptr;

        if (! isPlainMarkup (textBytes, length, TextContent::refused))
            return nullptr;

        juce::XmlDocument document (juce::String::fromUTF8 (static_cast<const char*> (text), static_cast<int> (length)));
        auto xml = document.getDocumentElement();

        if (document.getLastParseError().isNotEmpty())
            return nullptr;

        return xml;
    }

    bool isPlainMarkup (const void* text, size_t sizeInBytes, TextContent textContent)
    {
        const auto* bytes = static_cast<const juce::uint8*> (text);
        return text != nullptr && isWellFormedUtf8 (bytes, sizeInBytes) && hasOnlyPlainMarkup (bytes, sizeInBytes, textContent);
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

    juce::ValueTree prepareParameterState (const juce::ValueTree& parameterState, bool& testSignalWasOn)
    {
        static const juce::Identifier idId ("id"), valueId ("value");
        testSignalWasOn = false;

        if (! parameterState.isValid() || ! hasValidParameterValues (parameterState))
            return {};

        auto copy = parameterState.createCopy();

        for (auto child : copy)
        {
            if (child.getProperty (idId).toString() == ParameterIds::testSignalEnable)
            {
                testSignalWasOn = testSignalWasOn || static_cast<float> (child.getProperty (valueId)) > 0.5f;
                child.setProperty (valueId, 0.0f, nullptr);
            }
        }

        return copy;
    }
}
