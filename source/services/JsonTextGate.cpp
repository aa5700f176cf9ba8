/*
 * Walks the text once with a recursive-descent grammar that admits exactly the JSON the header
 * describes, and only then hands it to JUCE's parser. Grammar sits on ByteCursor for its position,
 * peeks and takes. value() dispatches on the first byte; container() handles objects and arrays
 * and calls back into value(); string(), number() and literal() consume the leaves. The value
 * count and the set of names run across the whole walk, so each text needs a Grammar of its own.
 */
#include "services/JsonTextGate.h"

#include "services/ByteCursor.h"
#include "services/DistinctNames.h"
#include "services/Utf8Text.h"

#include <cstring>
#include <limits>

namespace JsonTextGate
{

namespace
{
    using Byte = ByteCursor::Byte;

    bool isHexDigit (Byte c) noexcept   { return ByteCursor::isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    /** A recursive descent over the grammar; the recursion is bounded by maxDepth. */
    class Grammar : private ByteCursor
    {
    public:
        Grammar (const Byte* textToCheck, std::size_t textSize) : ByteCursor (textToCheck, textSize) {}

        // Blanks may surround the one value, but nothing else may: for "[1] [2]" the walk stops at
        // the second '[' and position is short of length.
        bool isOneJsonText()
        {
            skipBlanks();

            // The top level is depth 0, so the outermost array or object is depth 1.
            if (! value (0))
                return false;

            skipBlanks();
            return position == length;
        }

    private:
        void skipBlanks() noexcept              { skipWhile (isBlank); }
        std::size_t skipDigits() noexcept       { return skipWhile (isDigit); }

        bool value (int depth)
        {
            // Every value counts, containers included: "[1,2]" counts three.
            if (++values > maxValues)
                return false;

            // Any other first byte goes to number(), which refuses whatever is not a minus sign or
            // a digit.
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
            // Steps past the opening bracket.
            ++position;
            skipBlanks();

            // With maxDepth 32, thirty-two nested arrays pass and the thirty-third is refused.
            if (depth > maxDepth)
                return false;

            // An empty container such as "{}" or "[ ]".
            if (take (closing))
                return true;

            // count limits members only for objects; an array's length is bounded by maxValues
            // alone.
            for (int count = 1;; ++count)
            {
                skipBlanks();

                if (members)
                {
                    // The name noted is the span from its opening quote to its closing one, with
                    // escapes as written.
                    const auto nameStart = position;

                    if (count > maxMembers || peek() != '"' || ! string()
                        || ! names.note ({ reinterpret_cast<const char*> (text + nameStart), position - nameStart }))
                        return false;

                    skipBlanks();

                    if (! take (':'))
                        return false;

                    skipBlanks();
                }

                // A member's value keeps the container's depth; only its own brackets add one.
                if (! value (depth))
                    return false;

                skipBlanks();

                if (take (closing))
                    return true;

                // After a comma the loop wants another value, so "[1,]" is refused when number()
                // meets ']'.
                if (! take (','))
                    return false;
            }
        }

        bool literal (const char* word) noexcept
        {
            // Only the word itself is checked; "truex" fails later, when the caller finds 'x'
            // where it wants ',', a closing bracket or the end.
            if (! startsWith (word))
                return false;

            position += std::strlen (word);
            return true;
        }

        bool number() noexcept
        {
            take ('-');

            // A leading 0 stands alone: in "012" the number ends after 0 and the caller refuses
            // the '1'.
            if (! take ('0'))
            {
                // The count includes the first digit, so 18 integer digits pass and 19 are
                // refused.
                if (peek() < '1' || peek() > '9' || skipDigits() > static_cast<std::size_t> (maxIntegerDigits))
                    return false;
            }

            if (take ('.'))
            {
                const auto digits = skipDigits();

                // "1." is refused: a point needs at least one digit after it.
                if (digits == 0 || digits > static_cast<std::size_t> (maxFractionDigits))
                    return false;
            }

            if (take ('e') || take ('E'))
            {
                // At most one sign, and it is optional.
                if (! take ('+'))
                    take ('-');

                const auto digits = skipDigits();

                // "1e" is refused, as is an exponent of ten digits.
                if (digits == 0 || digits > static_cast<std::size_t> (maxExponentDigits))
                    return false;
            }

            return true;
        }

        bool string() noexcept
        {
            ++position;

            while (position < length)
            {
                const auto c = text[position];

                if (c == '"')
                {
                    ++position;
                    return true;
                }

                // Raw control characters must be written as escapes.
                if (c < 0x20)
                    return false;

                if (c == '\\')
                {
                    if (! escape())
                        return false;

                    continue;
                }

                // Any other byte starts a UTF-8 sequence, checked whole; zero means it is refused.
                const auto sequence = Utf8Text::sequenceLength (text, length, position);

                if (sequence == 0)
                    return false;

                position += sequence;
            }

            // The text ended before a closing quote.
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

            // strchr also finds the terminating zero of its set, so a zero byte would pass without
            // the first test.
            if (c == 0 || std::strchr ("\"\\/bfnrt", c) == nullptr)
                return false;

            position += 2;
            return true;
        }

        // One set for the whole text, so names are counted across all its objects.
        DistinctNames names { maxNames };
        int values = 0;
    };
}

bool isSafeToParse (const char* text, std::size_t size)
{
    // A fresh Grammar per call, so the value count and names start empty each time.
    return text != nullptr && Grammar (reinterpret_cast<const Byte*> (text), size).isOneJsonText();
}

juce::var parse (const void* text, std::size_t size)
{
    const auto* characters = static_cast<const char*> (text);

    // juce::String::fromUTF8 takes an int length, so larger texts are refused first.
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()) || ! isSafeToParse (characters, size))
        return {};

    juce::var document;

    // The gate admits a lone number or string such as "42", which JUCE's parser refuses; that
    // gives a void var here.
    if (juce::JSON::parse (juce::String::fromUTF8 (characters, static_cast<int> (size)), document).failed())
        return {};

    return document;
}

}
