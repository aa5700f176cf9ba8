#include "services/JsonTextGate.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
    bool admitted (const std::string& text)
    {
        return JsonTextGate::isSafeToParse (text.data(), text.size());
    }

    std::string nestedArrays (int depth)
    {
        return std::string (static_cast<size_t> (depth), '[') + std::string (static_cast<size_t> (depth), ']');
    }
}

// The gate admits RFC 8259's grammar and nothing else; whatever it admits, JUCE's parser must
// read without overflowing or reading past the text (the sanitizer build reports either).
TEST (JsonTextGate, AdmitsExactlyTheGrammarWithBoundedDigitRunsAndDepth)
{
    const struct { std::string text; bool taken; } cases[] {
        { R"({"a": [1, 2.5, -3e-7, "x-y"], "b": {"c": -12345678901234567}})", true },
        { " \t\r\n{ } \n", true },
        { "123456789012345678", true },          // the top level may be any value
        { "1234567890123456789", false },        // 19 digits overflow JUCE's 64-bit integer
        { "-123456789012345678", true },
        { "5e123456789", true },
        { "5e1234567890", false },               // 10 exponent digits overflow JUCE's int
        { "5E-000000001", true },
        { "[0.1234567890123456789012345678901234567890]", true },   // 40 fraction digits
        { "[0.12345678901234567890123456789012345678901]", false },
        { "[0.1234567890123456789012345, -0.00001234567789965729]", true },
        { "[0, -0, 0.0, 1E+2, 1e-2, 1e2]", true },
        // Numbers outside the grammar's form.
        { "[01]", false },
        { "[-]", false },
        { "[-", false },                          // ends after the minus sign
        { "-", false },
        { "[1.]", false },
        { "[.5]", false },
        { "[1e]", false },
        { "[+1]", false },
        { "[1.-1234567890123456789]", false },
        { "[-.1234567890123]", false },
        { "[- 1]", false },
        // After a minus sign JUCE's parser skips any blank and takes the next character for a digit.
        { "[-[111111011111101111.11111E", false },
        { "[-x123456789012]", false },
        { "[-\v" "a123456789012345678901234567890]", false },
        { "[-\f[12345678901234567890]", false },
        { "[- \xe4\xb8\x80" "1234567890123]", false },
        // Blanks are space, tab, CR and LF only.
        { "[1,\v2]", false },
        { "[1,\f2]", false },
        { "\xc2\xa0[]", false },
        // Strings: escapes, control characters and UTF-8.
        { R"(["a\"b\\c\/d\b\f\n\r\t\u00e9\uD83D\uDE00"])", true },
        { R"(["\a"])", false },
        { R"(["\x41"])", false },
        { R"(["\u12"])", false },
        { R"(["\u12G4"])", false },
        { "[\"tab\there\"]", false },
        { "[\"caf\xc3\xa9 \xe2\x96\xbe \xf0\x9f\x98\x80\"]", true },
        { "[\"\xff\xfe\"]", false },
        { "[\"\xc0\xaf\"]", false },               // overlong
        { "[\"\xed\xa0\x80\"]", false },           // a surrogate
        { "[\"\xf4\x90\x80\x80\"]", false },       // beyond U+10FFFF
        { "[\"\xe4\xb8\"]", false },               // cut short
        { "[\"12345678901234567890\"]", true },    // a string is only ever read as a string
        { std::string ("[\"a\0b\"]", 7), false },
        { std::string ("[1]\0", 4), false },
        // Literals and structure.
        { "[true, false, null]", true },
        { "[tru]", false },
        { "[True]", false },
        { "[1, ]", false },
        { "[1 2]", false },
        { R"({"a" 1})", false },
        { R"({a: 1})", false },
        { R"({"a": 1,})", false },
        { "['a']", false },
        { "[] []", false },
        { "[", false },
        { "", false },
        { "   ", false },
        { nestedArrays (JsonTextGate::maxDepth), true },
        { nestedArrays (JsonTextGate::maxDepth + 1), false },
        { "{\"a\": " + nestedArrays (JsonTextGate::maxDepth - 1) + "}", true },
        { "{\"a\": " + nestedArrays (JsonTextGate::maxDepth) + "}", false },
        { nestedArrays (100000), false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (admitted (c.text), c.taken) << c.text;

        if (c.taken)
        {
            juce::var parsed;
            (void) juce::JSON::parse (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()), parsed);
        }
    }
}

// The gate reads only the bytes it is given: a text that ends anywhere, with no terminating
// zero after it, is checked without a read past its end (the sanitizer build reports one).
TEST (JsonTextGate, ReadsNothingPastTheText)
{
    const std::string whole = R"({"a": [-1.5e-3, "x\u00e9\n", true, null, {"b": -0}], "c": "caf)" "\xc3\xa9" R"("})";

    for (size_t size = 0; size <= whole.size(); ++size)
    {
        const auto copy = std::make_unique<char[]> (size);
        std::copy_n (whole.data(), size, copy.get());
        EXPECT_EQ (JsonTextGate::isSafeToParse (copy.get(), size), size == whole.size()) << size;
        EXPECT_EQ (JsonTextGate::parse (copy.get(), size).isObject(), size == whole.size()) << size;
    }
}
