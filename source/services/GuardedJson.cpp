#include "services/GuardedJson.h"

#include <cstring>
#include <limits>

namespace GuardedJson
{

namespace
{
    constexpr int maxIntegerDigits = 18;
    constexpr int maxExponentDigits = 9;
    constexpr int unlimitedDigits = std::numeric_limits<int>::max();

    bool isSafeToParse (const char* text, size_t size, int maxBrackets)
    {
        int brackets = 0, digitRun = 0, digitLimit = maxIntegerDigits;

        for (size_t i = 0; i < size; ++i)
        {
            const auto c = text[i];

            if (c >= '0' && c <= '9')
            {
                if (++digitRun > digitLimit)
                    return false;

                continue;
            }

            digitRun = 0;

            if (c == 'e' || c == 'E')
                digitLimit = maxExponentDigits;
            else if (c == '.')
                digitLimit = unlimitedDigits;
            else if (c != '+' && c != '-')
                digitLimit = maxIntegerDigits;

            if ((c == '[' || c == '{') && ++brackets > maxBrackets)
                return false;
        }

        return true;
    }
}

juce::var parse (const void* data, size_t size, int maxBrackets)
{
    const auto* text = static_cast<const char*> (data);

    // The UTF-8 check stops at a zero byte, which no JSON text holds: refuse it first, so that the
    // whole text is checked and the parser sees exactly the characters checked here.
    if (size == 0 || size > static_cast<size_t> (std::numeric_limits<int>::max())
        || std::memchr (text, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size))
        || ! isSafeToParse (text, size, maxBrackets))
        return {};

    juce::var document;

    if (juce::JSON::parse (juce::String::fromUTF8 (text, static_cast<int> (size)), document).failed())
        return {};

    return document;
}

} // namespace GuardedJson
