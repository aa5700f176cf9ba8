#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** The check that a text from outside (a download, a file the user picked) passes before it goes
    to JUCE's JSON parser, which trusts its input: it recurses once per array or object, reads an
    integer's digits into 64 bits and an exponent's into an int, takes whatever follows a minus
    sign (after skipping any blank, '\v' and '\f' included) for a digit, and reads past the end of
    a text that stops after a minus sign.

    So the gate admits exactly one JSON text of RFC 8259's grammar and nothing else:
    - blanks are space, tab, CR and LF only;
    - numbers are -? (0 | [1-9] digits) (. digits)? ((e|E) (+|-)? digits)?, with at most
      maxIntegerDigits digits before the point, maxFractionDigits after it and maxExponentDigits
      in the exponent;
    - strings hold well-formed UTF-8 with no control character, and only the escapes \" \\ \/
      \b \f \n \r \t and \u with four hex digits;
    - at most maxDepth arrays and objects stand inside one another;
    - an object holds at most maxMembers members: JUCE's parser adds a member after a look at
      each one before it. The program's own documents (a target curve, the version document)
      hold a dozen at most;
    - the members of all objects together have at most maxNames distinct names (see
      DistinctNames);
    - the text holds at most maxValues values (objects, arrays, strings, numbers and literals
      alike), so that JUCE's parser, which allocates for each, ends in bounded time: a target
      curve of the analyser's largest size holds some 16,400, one of the most bins a curve file
      may give some 131,100.
*/
namespace JsonTextGate
{
    constexpr int maxDepth = 32;
    constexpr int maxIntegerDigits = 18;
    constexpr int maxFractionDigits = 40;
    constexpr int maxExponentDigits = 9;
    constexpr int maxMembers = 64;
    constexpr int maxNames = 1024;
    constexpr int maxValues = 1 << 18;

    /** Whether the text (size bytes, no terminating zero needed) is one JSON text the gate admits. */
    bool isSafeToParse (const char* text, std::size_t size);

    /** The text parsed, or a void var when the gate refuses it or JUCE's parser does (which takes
        only an object or an array as the whole text).
    */
    juce::var parse (const void* text, std::size_t size);
}
