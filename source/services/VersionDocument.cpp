#include "services/VersionDocument.h"

#include "services/JsonTextGate.h"

#include <cstring>

namespace VersionDocument
{

juce::String readVersion (const void* body, size_t size)
{
    const auto* text = static_cast<const char*> (body);

    // The UTF-8 check stops at a zero byte, which no JSON text holds: refuse it first, so that the
    // whole body is checked and the parser sees exactly the characters checked here.
    if (size == 0 || size > maxBodyBytes
        || std::memchr (text, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size))
        || ! JsonTextGate::isSafeToParse (text, size, maxBrackets))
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
