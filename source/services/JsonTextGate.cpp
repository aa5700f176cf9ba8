#include "services/JsonTextGate.h"

namespace JsonTextGate
{

namespace
{
    constexpr int maxDigits = 18;
    constexpr int maxExponentDigits = 9;
    // After a minus sign and a character the parser takes for a digit worth up to 2^21, twelve
    // more digits stay below 2^63.
    constexpr int maxDigitsAfterStrayCharacter = 12;

    bool isDigit (char c) noexcept             { return c >= '0' && c <= '9'; }
    bool isWhitespace (char c) noexcept        { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isContinuationByte (char c) noexcept  { return (static_cast<unsigned char> (c) & 0xc0) == 0x80; }
}

bool isSafeToParse (const char* text, std::size_t size, int maxBrackets)
{
    int brackets = 0, digitRun = 0, digitLimit = maxDigits;
    bool afterMinus = false;

    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = text[i];

        if (isDigit (c))
        {
            afterMinus = false;

            if (++digitRun > digitLimit)
                return false;

            continue;
        }

        digitRun = 0;

        if (isContinuationByte (c))
            continue;   // the rest of a character the checks below have seen

        if (afterMinus && ! isWhitespace (c))
        {
            // The parser reads this character, however many bytes it takes, as the first digit.
            afterMinus = false;
            digitLimit = maxDigitsAfterStrayCharacter;
            continue;
        }

        if (c == '-')
            afterMinus = true;

        if (c == 'e' || c == 'E')
            digitLimit = maxExponentDigits;
        else if (c != '+' && c != '-' && ! afterMinus)
            digitLimit = maxDigits;

        if ((c == '[' || c == '{') && ++brackets > maxBrackets)
            return false;
    }

    return true;
}

}
