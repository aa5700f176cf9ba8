#pragma once

#include <cstddef>

/** The check that a text from outside (a download, a file the user picked) makes before it goes
    to JUCE's JSON parser, which trusts its input in three ways:

    - it recurses once per array or object, with no limit;
    - it reads a number's digits into a 64-bit integer that overflows past 18 of them, and the
      exponent into an int that overflows past 9;
    - after a minus sign it takes whatever character follows as the first digit, worth its code
      point less '0' (up to about 1.1 million), and goes on multiplying by ten.

    The counts run over the whole text, strings included, so that they hold whatever a malformed
    text makes the parser take for a string or a number.
*/
namespace JsonTextGate
{
    /** Whether the parser can read the text (UTF-8, size bytes) without overflowing anything or
        recursing into more than maxBrackets arrays and objects.
    */
    bool isSafeToParse (const char* text, std::size_t size, int maxBrackets);
}
