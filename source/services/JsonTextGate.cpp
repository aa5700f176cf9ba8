#include "services/JsonTextGate.h"

#include "services/Utf8Text.h"

#include <cstring>
#include <limits>

namespace JsonTextGate
{

namespace
{
    using Byte = unsigned char;

    bool isDigit (Byte c) noexcept      { return c >= '0' && c <= '9'; }
    bool isBlank (Byte c) noexcept      { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isHexDigit (Byte c) noexcept   { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    /** A recursive descent over the grammar; the recursion is bounded by maxDepth. */
    class Grammar
    {
    public:
        Grammar (const Byte* textToCheck, std::size_t textSize) : text (textToCheck), size (textSize) {}

        bool isOneJsonText()
        {
            skipBlanks();

            if (! value (0))
                return false;

            skipBlanks();
            return position == size;
        }

    private:
        Byte peek (std::size_t ahead = 0) const noexcept
        {
            return position + ahead < size ? text[position + ahead] : 0;
        }

        bool take (Byte c) noexcept
        {
            if (peek() != c)
                return false;

            ++position;
            return true;
        }

        void skipBlanks() noexcept
        {
            while (position < size && isBlank (text[position]))
                ++position;
        }

        std::size_t skipDigits() noexcept
        {
            const auto start = position;

            while (position < size && isDigit (text[position]))
                ++position;

            return position - start;
        }

        bool value (int depth)
        {
            switch (peek())
            {
                case '{':   return container (depth + 1, '}', true);
                case '[':   return container (depth + 1, ']', false);
                case '"':   return string();
                case 't':   return literal ("true");
                case 'f':   return literal ("false");
                case 'n':   return literal ("null");
                default:    return number();
            }
        }

        /** An object (members are "name": value) or an array, at its opening bracket. */
        bool container (int depth, Byte closing, bool members)
        {
            ++position;
            skipBlanks();

            if (depth > maxDepth)
                return false;

            if (take (closing))
                return true;

            for (;;)
            {
                skipBlanks();

                if (members)
                {
                    if (peek() != '"' || ! string())
                        return false;

                    skipBlanks();

                    if (! take (':'))
                        return false;

                    skipBlanks();
                }

                if (! value (depth))
                    return false;

                skipBlanks();

                if (take (closing))
                    return true;

                if (! take (','))
                    return false;
            }
        }

        bool literal (const char* word) noexcept
        {
            const auto n = std::strlen (word);

            if (size - position < n || std::memcmp (text + position, word, n) != 0)
                return false;

            position += n;
            return true;
        }

        bool number() noexcept
        {
            take ('-');

            if (! take ('0'))
            {
                if (peek() < '1' || peek() > '9' || skipDigits() > static_cast<std::size_t> (maxIntegerDigits))
                    return false;
            }

            if (take ('.'))
            {
                const auto digits = skipDigits();

                if (digits == 0 || digits > static_cast<std::size_t> (maxFractionDigits))
                    return false;
            }

            if (take ('e') || take ('E'))
            {
                if (! take ('+'))
                    take ('-');

                const auto digits = skipDigits();

                if (digits == 0 || digits > static_cast<std::size_t> (maxExponentDigits))
                    return false;
            }

            return true;
        }

        bool string() noexcept
        {
            ++position;

            while (position < size)
            {
                const auto c = text[position];

                if (c == '"')
                {
                    ++position;
                    return true;
                }

                if (c < 0x20)
                    return false;

                if (c == '\\')
                {
                    if (! escape())
                        return false;

                    continue;
                }

                const auto length = Utf8Text::sequenceLength (text, size, position);

                if (length == 0)
                    return false;

                position += length;
            }

            return false;
        }

        /** An escape, at its backslash. */
        bool escape() noexcept
        {
            const auto c = peek (1);

            if (c == 'u')
            {
                for (std::size_t k = 2; k < 6; ++k)
                    if (! isHexDigit (peek (k)))
                        return false;

                position += 6;
                return true;
            }

            if (c == 0 || std::strchr ("\"\\/bfnrt", c) == nullptr)
                return false;

            position += 2;
            return true;
        }

        const Byte* text;
        const std::size_t size;
        std::size_t position = 0;
    };
}

bool isSafeToParse (const char* text, std::size_t size)
{
    return text != nullptr && Grammar (reinterpret_cast<const Byte*> (text), size).isOneJsonText();
}

juce::var parse (const void* text, std::size_t size)
{
    const auto* characters = static_cast<const char*> (text);

    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()) || ! isSafeToParse (characters, size))
        return {};

    juce::var document;

    if (juce::JSON::parse (juce::String::fromUTF8 (characters, static_cast<int> (size)), document).failed())
        return {};

    return document;
}

}
