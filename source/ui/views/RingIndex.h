#pragma once

/** The slot of a ring of length slots (length > 0) that index, counted on past either end of the
    ring, lands in: index modulo length, never negative.
*/
inline int ringIndex (int index, int length) noexcept
{
    const auto slot = index % length;
    return slot < 0 ? slot + length : slot;
}
