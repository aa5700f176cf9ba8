#include "services/SettingsText.h"

#include "services/Utf8Text.h"

#include <algorithm>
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

    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<" + std::string (fileTag) + ">\n";
    const std::string footer = "</" + std::string (fileTag) + ">\n";

    bool isBlank (unsigned char c) noexcept { return c == '\t' || c == '\n' || c == '\r'; }

    /** The references that an attribute holding a text needs, counted as the reader counts them:
        '&', '<' and every control character but the blanks always, and the quote of the two that
        the text holds fewer of. Tabs, line ends and carriage returns may stand in an attribute as
        they are: JUCE's reader keeps them.
    */
    struct References
    {
        int ampersands = 0, angles = 0, controls = 0, doubleQuotes = 0, singleQuotes = 0, blanks = 0;

        void count (unsigned char c) noexcept
        {
            ampersands += c == '&' ? 1 : 0;
            angles += c == '<' ? 1 : 0;
            controls += c < 0x20 && ! isBlank (c) ? 1 : 0;
            doubleQuotes += c == '"' ? 1 : 0;
            singleQuotes += c == '\'' ? 1 : 0;
            blanks += isBlank (c) ? 1 : 0;
        }

        int needed() const noexcept { return ampersands + angles + controls + std::min (doubleQuotes, singleQuotes); }
        char quote() const noexcept { return singleQuotes < doubleQuotes ? '\'' : '"'; }

        /** Blanks too are written as references while that keeps within the bound, so that a
            reader that turns them into spaces (as XML's rules have it) reads them back as well.
        */
        bool blanksAsReferences() const noexcept { return needed() + blanks <= maxReferencesPerValue; }
    };

    const unsigned char* bytesOf (const juce::String& text) noexcept
    {
        return reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    }

    References referencesOf (const juce::String& text) noexcept
    {
        References references;
        const auto* bytes = bytesOf (text);

        for (std::size_t i = 0, length = text.getNumBytesAsUTF8(); i < length; ++i)
            references.count (bytes[i]);

        return references;
    }

    /** Appends the text as an attribute's quoted value; false when it takes more references than
        the reader admits. Bytes that are no UTF-8 (a string built from raw bytes may hold them)
        become U+FFFD, so the file stays readable.
    */
    bool appendQuoted (std::string& out, const juce::String& text)
    {
        const auto references = referencesOf (text);

        if (references.needed() > maxReferencesPerValue)
            return false;

        const auto quote = references.quote();
        const auto blanksAsReferences = references.blanksAsReferences();
        const auto* bytes = bytesOf (text);
        const auto length = text.getNumBytesAsUTF8();
        out += quote;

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

            // '>' and the other quote may stand in an attribute as they are. A character
            // reference is as short as the named entities or shorter.
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == static_cast<unsigned char> (quote) || (c < 0x20 && (blanksAsReferences || ! isBlank (c))))
                out.append ("&#").append (std::to_string (c)).append (";");
            else
                out += static_cast<char> (c);

            ++i;
        }

        out += quote;
        return true;
    }

    /** Appends one key's line; false when its name or value takes more references than the
        reader admits.
    */
    bool appendEntry (std::string& out, const juce::String& name, const juce::String& value)
    {
        out.append ("  <").append (valueTag).append (" ").append (nameAttribute).append ("=");

        if (! appendQuoted (out, name))
            return false;

        out.append (" ").append (valueAttribute).append ("=");

        if (! appendQuoted (out, value))
            return false;

        out.append ("/>\n");
        return true;
    }

    /** The longest beginning of a text that the writer can write within the references the
        reader admits (never a part of a character: only ASCII ones take references).
    */
    juce::String cutToReferences (const juce::String& text)
    {
        References references;
        const auto* bytes = bytesOf (text);

        for (std::size_t i = 0, length = text.getNumBytesAsUTF8(); i < length; ++i)
        {
            references.count (bytes[i]);

            if (references.needed() > maxReferencesPerValue)
                return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (i));
        }

        return text;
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

    /** The keys as the writer can write them back: each value cut to the references the reader
        admits, and a key that would take the written text past maxBytes left out.
    */
    Entries writable (const Entries& read)
    {
        Entries entries;
        auto size = header.size() + footer.size();
        std::string line;

        for (const auto& [name, value] : read)
        {
            const auto cut = cutToReferences (value);
            line.clear();

            if (appendEntry (line, name, cut) && size + line.size() <= maxBytes)
            {
                size += line.size();
                entries.emplace_back (name, cut);
            }
        }

        return entries;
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

    // A value beyond the references one value may hold is cut here, before JUCE's reader, which
    // copies the value whole for each reference.
    const auto admitted = XmlMarkupGate::admitHandEditedCut (bytes, size);

    if (! admitted.has_value())
        return std::nullopt;

    juce::XmlDocument document (juce::String::fromUTF8 (admitted->data(), static_cast<int> (admitted->size())));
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

    return writable (entries);
}

std::optional<std::string> format (const Entries& entries)
{
    if (entries.size() > static_cast<std::size_t> (maxKeys))
        return std::nullopt;

    auto out = header;

    for (const auto& [name, value] : entries)
        if (name.isNotEmpty() && (! appendEntry (out, name, value) || out.size() > maxBytes))
            return std::nullopt;

    out.append (footer);
    return out.size() <= maxBytes ? std::optional<std::string> (std::move (out)) : std::nullopt;
}

} // namespace SettingsText
