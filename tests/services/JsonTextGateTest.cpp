#include "services/JsonTextGate.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
    bool safe (const std::string& text, int maxBrackets = 8)
    {
        return JsonTextGate::isSafeToParse (text.data(), text.size(), maxBrackets);
    }
}

// Whatever the gate lets through, JUCE's parser must read without overflowing (the sanitizer
// build reports any overflow); what it refuses is refused before the parser sees it.
TEST (JsonTextGate, LetsThroughOnlyWhatTheParserReadsSafely)
{
    const struct { std::string text; bool taken; } cases[] {
        { R"({"a": [1, 2.5, -3e-7, "x-y"], "b": {"c": -12345678901234567}})", true },
        { "123456789012345678", true },
        { "1234567890123456789", false },
        { "5e123456789", true },
        { "5e1234567890", false },
        // After a minus sign the parser takes the next character, whatever it is, for a digit.
        { "[-[111111011111101111.11111E", false },   // '[' reads as 43
        { "[-x123456789012]", true },
        { "[-x1234567890123]", false },
        { "[- \xe4\xb8\x80" "1234567890123]", false }, // a three-byte character, after a blank
        { R"({"name": "release-notes", "n": -5})", true },
        { "[[[[[[[[]]]]]]]]", true },
        { "[[[[[[[[[]]]]]]]]]", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (safe (c.text), c.taken) << c.text;

        if (c.taken)
        {
            juce::var parsed;
            (void) juce::JSON::parse (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()), parsed);
        }
    }
}
