#include "services/JsonTextGate.h"
#include "services/UpdateChecker.h"
#include "services/VersionDocument.h"
#include "support/BoundedTexts.h"
#include "support/HostileJson.h"

#include <gtest/gtest.h>

namespace
{
    juce::String read (const std::string& body)
    {
        return VersionDocument::readVersion (body.data(), body.size());
    }
}

TEST (VersionDocument, TakesOnlyADottedNumberFromAJsonObject)
{
    const struct { std::string body; const char* expected; } cases[] {
        { R"({"version": "1.3.0"})",                             "1.3.0" },
        { R"({"notes": {"text": "x"}, "version": "2.0", "x": 1})", "2.0" },
        { R"({"version": "7"})",                                 "7" },
        { R"({"version": "1234567890.1234567890.1234567890"})",  "1234567890.1234567890.1234567890" }, // 32 characters
        { R"({"version": "1234567890.1234567890.12345678901"})", "" },  // 33
        { R"({"version": 1.3})",                                 "" },  // a number, not a text
        { R"({"version": ""})",                                  "" },
        { R"({"version": "1.3.0-beta"})",                        "" },
        { R"({"version": "1..3"})",                              "" },
        { R"({"version": ".1"})",                                "" },
        { R"({"version": "1."})",                                "" },
        { R"({"version": " 1.3"})",                              "" },
        { R"({"version": "1.3\n<script>"})",                     "" },
        { R"({"release": "1.3.0"})",                             "" },
        { R"(["1.3.0"])",                                        "" },
        { R"("1.3.0")",                                          "" },
        { R"({"version": "1.3.0")",                              "" },  // cut short
        { "<html>502 Bad Gateway</html>",                        "" },
        { "",                                                    "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.body), juce::String (c.expected)) << c.body;
}

TEST (VersionDocument, RefusesLongDeepOrMalformedBodiesWhole)
{
    const std::string document = R"({"version": "1.3.0"})";

    const auto padded = [&] (size_t size) { return document + std::string (size - document.size(), ' '); };
    EXPECT_EQ (read (padded (VersionDocument::maxBodyBytes)), "1.3.0");
    EXPECT_EQ (read (padded (VersionDocument::maxBodyBytes + 1)), "");

    // JUCE's parser recurses once per array or object: a body that nests many is refused before
    // it is parsed.
    const auto withArrays = [&] (int count)
    {
        return R"({"version": "1.3.0", "x": )" + std::string (static_cast<size_t> (count), '[')
               + std::string (static_cast<size_t> (count), ']') + "}";
    };
    EXPECT_EQ (read (withArrays (JsonTextGate::maxDepth - 1)), "1.3.0");
    EXPECT_EQ (read (withArrays (60000)), "");
    EXPECT_EQ (read (R"({"version": "1.3.0", "x": ")" + std::string (60000, '[') + R"("})"), "1.3.0");  // only a string

    EXPECT_EQ (read ("{\"version\": \"1.3.0\", \"x\": \"\xff\xfe\"}"), "");  // not UTF-8

    // Bytes hidden past a zero byte are checked too.
    const char zeroInside[] = "{\"version\": \"1.3.0\", \"x\": -\0\xb1\xb1}";
    EXPECT_EQ (read (std::string (zeroInside, sizeof (zeroInside) - 1)), "");

    // JUCE reads a number's digits into a 64-bit integer and its exponent into an int: longer
    // runs would overflow them.
    const struct { const char* number; bool taken; } numbers[] {
        { "123456789012345678", true },
        { "1234567890123456789", false },
        { "12345678901234567890.5", false },
        { "-1.5e123456789", true },
        { "\"12345678901234567890\"", true },   // a string, which the parser reads as one
        { "5e9999999310", false },
        { "5E-1234567890", false },
    };

    for (const auto& n : numbers)
        EXPECT_EQ (read (R"({"version": "1.3.0", "x": )" + std::string (n.number) + "}"),
                   n.taken ? "1.3.0" : "") << n.number;
}

TEST (VersionDocument, BodiesAtEachBoundAreReadAndPastItRefused)
{
    // Two names of its own: "version" and "x".
    const struct { const char* what; juce::String x; bool read; } cases[] {
        { "members at the bound", BoundedTexts::object (JsonTextGate::maxMembers), true },
        { "one member past it",   BoundedTexts::object (JsonTextGate::maxMembers + 1), false },
        { "names at the bound",   BoundedTexts::objects (JsonTextGate::maxNames - 2), true },
        { "one name past it",     BoundedTexts::objects (JsonTextGate::maxNames - 1), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (("{\"version\": \"1.3.0\", \"x\": " + c.x + "}").toStdString()), c.read ? "1.3.0" : "") << c.what;
}

TEST (VersionComparison, ComparesPartByPartAsNumbers)
{
    const struct { const char* a; const char* b; int expected; } cases[] {
        { "1.2.10", "1.2.9",  1 },
        { "1.2.9",  "1.2.10", -1 },
        { "1.2",    "1.2.0",  0 },
        { "1.3",    "1.2.9",  1 },
        { "",       "0",      0 },
        { "2.0b",   "2.0",    0 },
        { "1.2.2",  "1.2.2",  0 },
        { "01.2",   "1.2",    0 },
        { "1..2",   "1.0.2",  0 },
        { "1.3",    "1.10",   -1 },
        // Parts beyond int's range still compare by their value.
        { "1.99999999999999999999", "1.2",                    1 },
        { "1.99999999999999999999", "1.100000000000000000000", -1 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (UpdateChecker::compareVersions (c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ (UpdateChecker::compareVersions (c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

// Number forms outside the grammar and texts cut after a sign are refused, from an exactly sized
// block: no overflow and no read past the text (the sanitizer build reports either).
TEST (VersionDocument, RefusesHostileNumbersWithoutReadingPastTheBody)
{
    for (const auto& text : HostileJson::texts())
    {
        const auto body = HostileJson::exactCopy (text);
        EXPECT_EQ (VersionDocument::readVersion (body.get(), text.size()), "") << text;
    }
}
