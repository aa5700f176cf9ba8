#include "services/Utf8Text.h"

namespace Utf8Text
{

std::size_t sequenceLength (const unsigned char* text, std::size_t length, std::size_t index) noexcept
{
    const auto lead = text[index];

    if (lead < 0x80)
        return 1;

    // The byte after the lead has a narrower range where a wider one would allow an overlong
    // form (E0, F0), a surrogate (ED) or a code point beyond U+10FFFF (F4).
    std::size_t size = 0;
    unsigned char low = 0x80, high = 0xbf;

    if (lead >= 0xc2 && lead <= 0xdf)       size = 2;
    else if (lead == 0xe0)                  { size = 3; low = 0xa0; }
    else if (lead == 0xed)                  { size = 3; high = 0x9f; }
    else if (lead >= 0xe1 && lead <= 0xef)  size = 3;
    else if (lead == 0xf0)                  { size = 4; low = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  size = 4;
    else if (lead == 0xf4)                  { size = 4; high = 0x8f; }
    else                                    return 0;

    if (length - index < size || text[index + 1] < low || text[index + 1] > high)
        return 0;

    for (std::size_t k = 2; k < size; ++k)
        if ((text[index + k] & 0xc0) != 0x80)
            return 0;

    return size;
}

bool isWellFormed (const unsigned char* text, std::size_t length) noexcept
{
    for (std::size_t i = 0; i < length;)
    {
        const auto size = sequenceLength (text, length, i);

        if (size == 0)
            return false;

        i += size;
    }

    return true;
}

} // namespace Utf8Text
