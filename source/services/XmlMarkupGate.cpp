#include "services/XmlMarkupGate.h"

#include "services/ByteCursor.h"
#include "services/DistinctNames.h"
#include "services/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace XmlMarkupGate
{

namespace
{
    using Byte = ByteCursor::Byte;

    /** A range of bytes left out: [from, to). */
    struct Cut
    {
        std::size_t from, to;
    };

    bool isLetter (Byte c) noexcept         { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isNameStart (Byte c) noexcept      { return isLetter (c) || c == '_' || c == ':'; }
    bool isNameCharacter (Byte c) noexcept  { return isNameStart (c) || ByteCursor::isDigit (c) || c == '.' || c == '-'; }

    int hexDigitValue (Byte c) noexcept
    {
        if (ByteCursor::isDigit (c))    return c - '0';
        if (c >= 'a' && c <= 'f')       return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')       return c - 'A' + 10;
        return -1;
    }

    /** Length of the predefined entity or character reference that starts at text[i] ('&'), or
        0 when it is neither. A reference takes at most 6 hex or 7 decimal digits, which JUCE's
        reader sums without overflow, and names a code point it can hold.
    */
    std::size_t entityLength (const Byte* text, std::size_t length, std::size_t i)
    {
        static const char* const named[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

        for (const auto* entity : named)
        {
            const auto n = std::strlen (entity);

            if (i + n <= length && std::memcmp (text + i, entity, n) == 0)
                return n;
        }

        auto k = i + 1;

        if (k >= length || text[k] != '#')
            return 0;

        ++k;
        const bool hex = k < length && (text[k] == 'x' || text[k] == 'X');
        k += hex ? 1 : 0;

        const auto base = hex ? 16 : 10;
        const std::size_t maxDigits = hex ? 6 : 7;
        const auto firstDigit = k;
        long codePoint = 0;

        for (; k < length && k - firstDigit < maxDigits; ++k)
        {
            const auto digit = hex ? hexDigitValue (text[k]) : (ByteCursor::isDigit (text[k]) ? text[k] - '0' : -1);

            if (digit < 0)
                break;

            codePoint = codePoint * base + digit;
        }

        const bool validCodePoint = codePoint >= 1 && codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff);
        return k > firstDigit && k < length && text[k] == ';' && validCodePoint ? k + 1 - i : 0;
    }

    /** Walks the text once, element by element, with the open elements on a stack of its own. */
    class Scanner : private ByteCursor
    {
    public:
        /** cutsToNote, when given, receives a cut for each value or run of text beyond
            maxReferences references: the bytes from its first reference beyond them to its end.
            Without it, such a text is refused.
        */
        Scanner (const Byte* textToScan, std::size_t textLength, bool admitText, bool admitHandEdits = false,
                 std::vector<Cut>* cutsToNote = nullptr)
            : ByteCursor (textToScan, textLength), textAdmitted (admitText || admitHandEdits), handEdited (admitHandEdits),
              cuts (cutsToNote)
        {
        }

        bool admitsDocument()
        {
            if (startsWith ("<?xml") && ! declaration())
                return false;

            if (! miscellany() || (handEdited && startsWith ("<!DOCTYPE") && ! (documentType() && miscellany())))
                return false;

            if (! rootElement())
                return false;

            return miscellany() && position == length;
        }

    private:
        bool skipBlanks() noexcept
        {
            return skipWhile (isBlank) > 0;
        }

        std::string_view name() noexcept
        {
            const auto start = position;

            if (! isNameStart (peek()))
                return {};

            skipWhile (isNameCharacter);
            return { reinterpret_cast<const char*> (text + start), position - start };
        }

        /** The references of one value or run of text, and where a cut of it starts. */
        struct References
        {
            int count = 0;
            std::size_t cutFrom = 0;
        };

        /** One character of a value or of text: no '<', an entity written out in full (one more
            of the references, which stay within maxReferences, or from the first beyond them on
            are cut where cuts are taken), no control character but a blank.
        */
        bool plainCharacter (References& references) noexcept
        {
            const auto c = text[position];

            if (c == '&')
            {
                const auto n = entityLength (text, length, position);

                if (n == 0)
                    return false;

                if (++references.count == maxReferences + 1)
                    references.cutFrom = position;

                position += n;
                return references.count <= maxReferences || cuts != nullptr;
            }

            ++position;
            return c != '<' && (c >= 0x20 || isBlank (c));
        }

        /** Notes the cut of a value or run of text that ends here, when it went beyond the bound. */
        void noteCut (const References& references)
        {
            if (references.count > maxReferences)
                cuts->push_back ({ references.cutFrom, position });
        }

        bool quotedValue()
        {
            const auto quote = peek();

            if (quote != '"' && quote != '\'')
                return false;

            References references;

            for (++position; position < length && text[position] != quote;)
                if (! plainCharacter (references))
                    return false;

            noteCut (references);
            ++position;
            return position <= length;
        }

        /** The attributes of a tag, up to the '>', "/>" or "?>" that ends it. */
        bool attributes()
        {
            attributeNames.clear();

            for (;;)
            {
                const bool blankBefore = skipBlanks();
                const auto c = peek();

                if (c == '>' || c == '/' || c == '?')
                    break;

                const auto attributeName = name();

                if (! blankBefore || attributeName.empty())
                    return false;

                skipBlanks();

                if (peek() != '=')
                    return false;

                ++position;
                skipBlanks();

                if (! quotedValue() || attributeNames.size() >= static_cast<std::size_t> (maxAttributes)
                    || ! names.note (attributeName))
                    return false;

                attributeNames.push_back (attributeName);
            }

            std::sort (attributeNames.begin(), attributeNames.end());
            return std::adjacent_find (attributeNames.begin(), attributeNames.end()) == attributeNames.end();
        }

        bool declaration()
        {
            position += std::strlen ("<?xml");

            if (! isBlank (peek()) || ! attributes() || ! startsWith ("?>"))
                return false;

            position += 2;
            return true;
        }

        /** A tag at '<': an opening or empty-element tag, or the closing tag of the open element. */
        bool tag()
        {
            ++position;

            if (peek() == '/')
            {
                ++position;
                const auto closed = name();
                skipBlanks();

                if (closed.empty() || openElements.empty() || closed != openElements.back().name || peek() != '>')
                    return false;

                ++position;
                openElements.pop_back();
                return true;
            }

            const auto opened = name();

            if (opened.empty() || openElements.size() >= static_cast<std::size_t> (maxDepth) || ! names.note (opened)
                || ++elements > maxElements || ! attributes() || ! holdsElement())
                return false;

            if (startsWith ("/>"))
            {
                position += 2;
                return true;
            }

            if (peek() != '>')
                return false;

            ++position;
            openElements.push_back ({ opened });
            return true;
        }

        /** Marks the open element as holding an element; false when it holds text too. */
        bool holdsElement() noexcept
        {
            if (openElements.empty())
                return true;

            openElements.back().holdsElements = true;
            return ! openElements.back().holdsText;
        }

        /** What stands between two tags inside an element: blanks, or text where admitted, in
            an element that holds no element (JUCE's single-line writer follows a null pointer on
            an element after text whose own content is elements).
        */
        bool characterData()
        {
            References references;

            while (position < length && text[position] != '<')
            {
                if (skipBlanks())
                    continue;

                if (! textAdmitted || ! plainCharacter (references) || openElements.back().holdsElements)
                    return false;

                openElements.back().holdsText = true;
            }

            noteCut (references);
            return position < length;
        }

        bool rootElement()
        {
            if (peek() != '<')
                return false;

            do
            {
                if (! (peek() != '<' ? characterData() : handEdited && startsWith ("<!--") ? comment() : tag()))
                    return false;
            }
            while (! openElements.empty());

            return true;
        }

        //==============================================================================
        // What a hand-edited file may hold besides elements

        /** Blanks, and in a hand-edited file comments and processing instructions, before or
            after the root element.
        */
        bool miscellany()
        {
            for (;;)
            {
                skipBlanks();

                if (! handEdited || ! (startsWith ("<!--") || startsWith ("<?")))
                    return true;

                if (! (startsWith ("<!--") ? comment() : instruction()))
                    return false;
            }
        }

        /** Moves past everything up to and including the terminator; false when the text ends
            first or holds a control character but a blank on the way.
        */
        bool skipPast (std::string_view terminator) noexcept
        {
            const std::string_view rest (reinterpret_cast<const char*> (text + position), length - position);
            const auto end = rest.find (terminator);

            if (end == std::string_view::npos)
                return false;

            const auto body = rest.substr (0, end);

            if (std::any_of (body.begin(), body.end(), [] (char c) { return static_cast<Byte> (c) < 0x20 && ! isBlank (static_cast<Byte> (c)); }))
                return false;

            position += end + terminator.size();
            return true;
        }

        /** "<!--" up to the first "-->", as JUCE's reader takes it. */
        bool comment() noexcept
        {
            position += std::strlen ("<!--");
            return skipPast ("-->");
        }

        /** "<?" and a target other than "xml", then nothing or a blank and anything up to "?>". */
        bool instruction() noexcept
        {
            position += 2;
            const auto target = name();

            // "xml" in any case is reserved to the declaration at the very start.
            const auto isXml = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';

            if (target.empty() || isXml)
                return false;

            return startsWith ("?>") ? skipPast ("?>") : isBlank (peek()) && skipPast ("?>");
        }

        /** A quoted literal of a DOCTYPE's external identifier. JUCE's reader ends the DOCTYPE at
            the '>' that balances its '<', so neither may stand inside.
        */
        bool literal() noexcept
        {
            const auto quote = peek();

            if ((quote != '"' && quote != '\'') || ! take (quote))
                return false;

            skipWhile ([quote] (Byte c) { return c != quote && c != '<' && c != '>' && (c >= 0x20 || isBlank (c)); });
            return take (quote);
        }

        /** "<!DOCTYPE", a name, optionally SYSTEM "literal" or PUBLIC "literal" "literal", then
            '>': no internal subset, whose declarations JUCE's reader would act on.
        */
        bool documentType() noexcept
        {
            position += std::strlen ("<!DOCTYPE");

            if (! skipBlanks() || name().empty())
                return false;

            const bool blank = skipBlanks();
            const auto literals = ! blank ? 0 : startsWith ("SYSTEM") ? 1 : startsWith ("PUBLIC") ? 2 : 0;

            if (literals > 0)
            {
                position += std::strlen ("SYSTEM");

                for (int i = 0; i < literals; ++i)
                    if (! skipBlanks() || ! literal())
                        return false;

                skipBlanks();
            }

            return take ('>');
        }

        const bool textAdmitted, handEdited;
        std::vector<Cut>* const cuts;

        struct OpenElement
        {
            std::string_view name;
            bool holdsText = false, holdsElements = false;
        };

        std::vector<OpenElement> openElements;
        std::vector<std::string_view> attributeNames;
        DistinctNames names { maxNames };
        int elements = 0;
    };
}

bool admits (const unsigned char* text, std::size_t length, bool textAdmitted)
{
    return text != nullptr && Utf8Text::isWellFormed (text, length) && Scanner (text, length, textAdmitted).admitsDocument();
}

std::optional<std::string> admitHandEditedCut (const unsigned char* text, std::size_t length)
{
    std::vector<Cut> cuts;

    if (text == nullptr || ! Utf8Text::isWellFormed (text, length) || ! Scanner (text, length, true, true, &cuts).admitsDocument())
        return std::nullopt;

    std::string kept;
    kept.reserve (length);
    std::size_t from = 0;

    for (const auto& cut : cuts)
    {
        kept.append (reinterpret_cast<const char*> (text + from), cut.from - from);
        from = cut.to;
    }

    kept.append (reinterpret_cast<const char*> (text + from), length - from);
    return kept;
}

} // namespace XmlMarkupGate
