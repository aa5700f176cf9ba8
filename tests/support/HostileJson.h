#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

/** JSON texts that JUCE's parser, unguarded, reads with an overflow or past their end: number
    forms outside the grammar or with long digit runs, and texts cut after a sign or inside a
    number.
*/
namespace HostileJson
{
    /** Number forms, each a text that JUCE's parser would start reading as a number. */
    inline std::vector<std::string> numbers()
    {
        const std::string thirty (30, '7'), sixty (60, '8');
        return {
            "-\va" + thirty,                 // JUCE skips '\v' and '\f' after a minus sign,
            "-\fa" + thirty,                 // then takes the letter for a digit
            "-\f[" + std::string (20, '1'),
            "-[" + std::string (20, '1'),
            "-x" + thirty,
            std::string (19, '9'),
            thirty,
            "-" + thirty + "E" + sixty,
            thirty + "E" + sixty,
            "1e" + std::string (10, '9'),
            "1e-" + std::string (10, '9'),
            "0." + sixty,
            "1E+",
            "1.",
            "-",
        };
    }

    /** Whole texts, none of them JSON: each number form inside a version document that is
        otherwise sound, the same cut after the number, each form at the start of an array, and
        texts that end after a minus sign.
    */
    inline std::vector<std::string> texts()
    {
        std::vector<std::string> result;

        for (const auto& number : numbers())
        {
            const auto document = R"({"version": "1.3.0", "x": )" + number;
            result.push_back (document + "}");
            result.push_back (document);           // cut after the number
            result.push_back ("[" + number);        // and where the reader expects an array
        }

        result.push_back (R"({"version": "1.3.0", "x": -)");
        result.push_back ("[-");
        result.push_back ("-");
        return result;
    }

    /** A heap block of exactly the text's bytes, with no terminating zero after them. */
    inline std::unique_ptr<char[]> exactCopy (const std::string& text)
    {
        auto copy = std::make_unique<char[]> (text.size());
        std::copy (text.begin(), text.end(), copy.get());
        return copy;
    }
}
