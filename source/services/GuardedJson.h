#pragma once

#include <juce_core/juce_core.h>

/** JUCE's JSON parser, run only on text it can take safely.

    JUCE's parser recurses once per array or object with no limit, reads a number's integer digits
    into a 64-bit integer that overflows past 18 of them and its exponent into an int that
    overflows past 9. Text from outside (a file, a web server) is therefore checked first: it must
    be valid UTF-8 without zero bytes, open at most the given number of arrays and objects in all
    (which bounds the nesting depth) and hold no digit run longer than those limits. The checks
    count over the whole text, strings included, so that they hold whatever a malformed text makes
    the parser take for a string; digits after a decimal point are not limited, since the parser
    reads them without overflow.
*/
namespace GuardedJson
{
    /** The parsed value, or a void var when the bytes fail the checks or are no valid JSON. */
    juce::var parse (const void* data, size_t size, int maxBrackets);
}
