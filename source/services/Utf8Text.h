#pragma once

#include <cstddef>

/** Strict UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing beyond
    U+10FFFF, and every sequence whole. The readers of outside text check it first, because JUCE's
    readers trust their input to be well formed and read past the end of a cut sequence.
*/
namespace Utf8Text
{
    /** The number of bytes of the character that starts at text[index], or 0 when no well-formed
        character starts there (index must lie below length).
    */
    std::size_t sequenceLength (const unsigned char* text, std::size_t length, std::size_t index) noexcept;

    /** Whether the whole text is well-formed UTF-8 (zero bytes included, as characters). */
    bool isWellFormed (const unsigned char* text, std::size_t length) noexcept;
}
