/*
 * Reads the latest version from a network body in three steps: a size bound, JsonTextGate's parse,
 * then a check that "version" is a string of dotted digits. Any failure yields an empty text.
 */
#include "services/VersionDocument.h"

#include "services/JsonTextGate.h"

namespace VersionDocument
{

juce::String readVersion (const void* body, size_t size)
{
    if (size > maxBodyBytes)
        return {};

    const auto document = JsonTextGate::parse (body, size);

    if (! document.isObject())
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

    // Must end on a digit, so "1." fails; "1..3" fails at its second point, and ".1" at its first.
    return previousWasDigit;
}

} // namespace VersionDocument
