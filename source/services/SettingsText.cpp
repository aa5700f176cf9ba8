#include "services/SettingsText.h"

#include "services/Utf8Text.h"

#include <cstring>
#include <unordered_map>

namespace SettingsText
{

namespace
{
    const char* const fileTag = "PROPERTIES";
    const char* const valueTag = "VALUE";
    const char* const nameAttribute = "name";
    const char* const valueAttribute = "val";

    /** Appends the text as the inside of a double-quoted attribute; false when it takes more
        references than the reader admits. Bytes that are no UTF-8 (a string built from raw
        bytes may hold them) become U+FFFD, so the file stays readable.
    */
    bool appendEscaped (std::string& out, const juce::String& text)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
        const auto length = text.getNumBytesAsUTF8();
        int references = 0;

        for (std::size_t i = 0; i < length;)
        {
            const auto c = bytes[i];

            if (c >= 0x80)
            {
                const auto n = Utf8Text::sequenceLength (bytes, length, i);
                out.append (n > 0 ? reinterpret_cast<const char*> (bytes + i) : "\xef\xbf\xbd", n > 0 ? n : 3);
                i += n > 0 ? n : 1;
                continue;
            }

            // '>' may stand in an attribute as it is.
            const auto escaped = c == '&' || c == '<' || c == '"' || c < 0x20;

            if (escaped && ++references > maxReferencesPerValue)
                return false;

            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '"')
                out += "&quot;";
            else if (c < 0x20)
                out.append ("&#").append (std::to_string (c)).append (";");
            else
                out += static_cast<char> (c);

            ++i;
        }

        return true;
    }

    /** A value's text: the XML of a child element where an older file holds one, else the
        value attribute.
    */
    juce::String valueOf (const juce::XmlElement& value)
    {
        if (const auto* child = value.getFirstChildElement())
            return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        return value.getStringAttribute (valueAttribute);
    }
}

std::optional<Entries> parse (const void* data, std::size_t size)
{
    static const unsigned char byteOrderMark[] { 0xef, 0xbb, 0xbf };
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (size == 0)
        return Entries {};

    if (size > maxBytes || bytes == nullptr)
        return std::nullopt;

    if (size >= 3 && std::memcmp (bytes, byteOrderMark, 3) == 0)
    {
        bytes += 3;
        size -= 3;
    }

    if (! XmlMarkupGate::admitsHandEdited (bytes, size))
        return std::nullopt;

    juce::XmlDocument document (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (size)));
    const auto root = document.getDocumentElement();

    if (root == nullptr || document.getLastParseError().isNotEmpty() || ! root->hasTagName (fileTag))
        return std::nullopt;

    Entries entries;
    std::unordered_map<juce::String, std::size_t> places;
    int count = 0;

    for (const auto* value : root->getChildWithTagNameIterator (valueTag))
    {
        if (++count > maxKeys)
            return std::nullopt;

        const auto name = value->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        if (const auto [place, added] = places.emplace (name, entries.size()); added)
            entries.emplace_back (name, valueOf (*value));
        else
            entries[place->second].second = valueOf (*value);
    }

    return entries;
}

std::optional<std::string> format (const Entries& entries)
{
    if (entries.size() > static_cast<std::size_t> (maxKeys))
        return std::nullopt;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<" + std::string (fileTag) + ">\n";

    for (const auto& [name, value] : entries)
    {
        if (name.isEmpty())
            continue;

        out.append ("  <").append (valueTag).append (" ").append (nameAttribute).append ("=\"");

        if (! appendEscaped (out, name))
            return std::nullopt;

        out.append ("\" ").append (valueAttribute).append ("=\"");

        if (! appendEscaped (out, value) || out.size() > maxBytes)
            return std::nullopt;

        out.append ("\"/>\n");
    }

    out.append ("</").append (fileTag).append (">\n");
    return out.size() <= maxBytes ? std::optional<std::string> (std::move (out)) : std::nullopt;
}

} // namespace SettingsText
