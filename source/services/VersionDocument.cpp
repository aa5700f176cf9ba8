#include "services/VersionDocument.h"

#include <cstring>

namespace VersionDocument
{

namespace
{
    // JUCE's JSON parser recurses once per array or object with no limit, reads a number's digits
    // into a 64-bit integer that overflows past 18 of them, and its exponent into an int that
    // overflows past 9. The checks count over the whole text, strings included, so that they hold
    // whatever a malformed text makes the parser take for a string.
    constexpr int maxDigits = 18;
    constexpr int maxExponentDigits = 9;

    bool isSafeToParse (const char* text, size_t size)
    {
        int brackets = 0, digitRun = 0, digitLimit = maxDigits;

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
            else if (c != '+' && c != '-')
                digitLimit = maxDigits;

            if ((c == '[' || c == '{') && ++brackets > maxBrackets)
                return false;
        }

        return true;
    }
}

juce::String readVersion (const void* body, size_t size)
{
    const auto* text = static_cast<const char*> (body);

    // The UTF-8 check stops at a zero byte, which no JSON text holds: refuse it first, so that the
    // whole body is checked and the parser sees exactly the characters checked here.
    if (size == 0 || size > maxBodyBytes
        || std::memchr (text, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size))
        || ! isSafeToParse (text, size))
        return {};

    juce::var document;

    if (juce::JSON::parse (juce::String::fromUTF8 (text, static_cast<int> (size)), document).failed()
        || ! document.isObject())
        return {};

    const auto& version = document["version"];

    if (! version.isString() || ! isValidVersion (version.toString()))
        return {};

    return version.toString();
}

bool isValidVersion (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maxVersionLength)
        return false;

    bool previousWasDigit = false;

    for (const auto c : text)
    {
        if (c == '.')
        {
            if (! previousWasDigit)
                return false;

            previousWasDigit = false;
        }
        else if (c >= '0' && c <= '9')
        {
            previousWasDigit = true;
        }
        else
        {
            return false;
        }
    }

    return previousWasDigit;
}

} // namespace VersionDocument
