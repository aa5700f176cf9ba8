#pragma once

#include <cstddef>
#include <cstring>

/** A read position in a text of bytes that never reads past the text's end: the walk that the
    markup gate and the JSON gate share. A gate derives from it and moves position itself where
    its grammar needs more than these steps.
*/
class ByteCursor
{
public:
    using Byte = unsigned char;

    static bool isDigit (Byte c) noexcept  { return c >= '0' && c <= '9'; }

    /** Space, tab, CR or LF: the blanks of XML and of JSON alike. */
    static bool isBlank (Byte c) noexcept  { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

protected:
    ByteCursor (const Byte* textToRead, std::size_t textLength) noexcept
        : text (textToRead), length (textLength)
    {
    }

    /** The byte that far ahead of the position, or 0 past the end. */
    Byte peek (std::size_t ahead = 0) const noexcept
    {
        return position + ahead < length ? text[position + ahead] : 0;
    }

    bool startsWith (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);
        return position + n <= length && std::memcmp (text + position, prefix, n) == 0;
    }

    /** Moves past the byte when it is the one at the position. */
    bool take (Byte c) noexcept
    {
        if (peek() != c)
            return false;

        ++position;
        return true;
    }

    /** Moves past the bytes that the test holds for; returns how many. */
    template <typename Test>
    std::size_t skipWhile (Test test) noexcept
    {
        const auto start = position;

        while (position < length && test (text[position]))
            ++position;

        return position - start;
    }

    const Byte* const text;
    const std::size_t length;
    std::size_t position = 0;
};
