#pragma once

/** EBU R128 loudness readings of the listening output. -100 means that no value exists yet;
    the two ratios read 0 in that case. The getters are safe from any thread.
*/
class ILufsSource
{
public:
    virtual ~ILufsSource() = default;

    virtual float getMomentaryLufs() const = 0;
    virtual float getShortTermLufs() const = 0;
    virtual float getIntegratedLufs() const = 0;
    virtual float getShortTermPeakDb() const = 0;
    virtual float getPeakToShortTermRatio() const = 0;
    virtual float getShortTermPeakHeadroom() const = 0;
    virtual float getLoudnessRange() const = 0;
    virtual float getMaxMomentaryLufs() const = 0;
    virtual float getMaxShortTermLufs() const = 0;
    virtual float getMaxPeakDb() const = 0;
    virtual float getPeakToLoudnessRatio() const = 0;

    /** Copies the newest short-term values (LUFS), oldest first; returns how many were copied. */
    virtual int copyLufsHistory (float* destination, int count) const = 0;

    /** Asks the audio thread to start all measurements afresh at its next block. */
    virtual void requestLufsReset() = 0;
};
