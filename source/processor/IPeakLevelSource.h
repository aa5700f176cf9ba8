#pragma once

/** The mid and side sample peaks of the last processed block, in dBFS (-100 when there is none). */
class IPeakLevelSource
{
public:
    virtual ~IPeakLevelSource() = default;

    virtual float getMidPeakDb() const = 0;
    virtual float getSidePeakDb() const = 0;
};
