#pragma once

/** The level and frequency range of the spectrum. */
struct IRangeSettings
{
    virtual ~IRangeSettings() = default;

    /** The minimum is taken as given; the maximum is raised to at least minDb + 1. */
    virtual void setDbRange (float minDb, float maxDb) = 0;

    /** The minimum is raised to at least 1 Hz, the maximum to at least minHz + 1. */
    virtual void setFrequencyRange (float minHz, float maxHz) = 0;

    virtual float getMinDb() const = 0;
    virtual float getMaxDb() const = 0;
    /** The frequency range in effect: the minimum is never below one FFT bin. */
    virtual float getMinFrequency() const = 0;
    virtual float getMaxFrequency() const = 0;

    /** The frequency range as last set, before the analyser raised it to fit its bins. */
    virtual float getUserMinFrequency() const = 0;
    virtual float getUserMaxFrequency() const = 0;
};
