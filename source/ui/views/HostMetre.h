#pragma once

#include <cstdint>

/** The host's metre for a block, as the host gave it (nothing checked yet): its time signature,
    where the bar that holds the block's start begins, in quarter notes, and that bar's number
    from the timeline's start (-1 when the host does not say). A host that gives no time
    signature leaves 4/4; one that gives no bar start leaves bars from the timeline's start.
*/
struct HostMetre
{
    int numerator = 4, denominator = 4;
    double lastBarStartPpq = 0.0;
    std::int64_t barCount = -1;
};
