/*
 * Keeps the running maximum of four level curves, the primary and secondary curves of the main and
 * the ghost input, plus four paths built from them. resize() sets every curve to a common starting
 * value. updateMain() and updateGhost() then lift each bin to the new level wherever that level is
 * higher, through raise(). The paths are emptied separately by clearPaths().
 */
#include "ui/views/PeakHold.h"

#include <algorithm>

namespace
{
    bool raise (std::vector<float>& held, const std::vector<float>& levels, int count)
    {
        // The loop bound is the smallest of count (a negative count counts as 0), the held size
        // and the levels size, so an oversized count or a short vector never reads or writes past
        // either end.
        const auto n = std::min ({ static_cast<size_t> (std::max (count, 0)), held.size(), levels.size() });
        bool rose = false;

        for (size_t i = 0; i < n; ++i)
        {
            if (levels[i] > held[i])
            {
                held[i] = levels[i];
                rose = true;
            }
        }

        return rose;
    }
}

void PeakHold::resize (int numBins, float value)
{
    for (auto* peaks : { &mainPrimary, &mainSecondary, &ghostPrimary, &ghostSecondary })
        peaks->assign (static_cast<size_t> (std::max (numBins, 0)), value);
}

bool PeakHold::updateMain (const std::vector<float>& primary, const std::vector<float>& secondary, int count)
{
    const bool primaryRose = raise (mainPrimary, primary, count);
    // The secondary raise sits on the left of the ||, so it runs even when the primary rose; with
    // the operands swapped, short-circuiting would skip the secondary update whenever primaryRose
    // is true.
    return raise (mainSecondary, secondary, count) || primaryRose;
}

bool PeakHold::updateGhost (const std::vector<float>& primary, const std::vector<float>& secondary, int count)
{
    const bool primaryRose = raise (ghostPrimary, primary, count);
    return raise (ghostSecondary, secondary, count) || primaryRose;
}

void PeakHold::clearPaths()
{
    for (auto* path : { &mainPrimaryPath, &mainSecondaryPath, &ghostPrimaryPath, &ghostSecondaryPath })
        path->clear();
}
