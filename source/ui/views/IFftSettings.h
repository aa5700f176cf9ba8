#pragma once

/** The spectrum's analysis: transform size, overlap, smoothing, release and display tilt. */
struct IFftSettings
{
    virtual ~IFftSettings() = default;

    /** The transform size as a power of two (13 gives 8192 points), kept within 8 .. 14;
        rebuilds the analysis.
    */
    virtual void setFftOrder (int order) = 0;
    virtual int getFftOrder() const = 0;

    /** Clamped to 2 .. 16. */
    virtual void setOverlapFactor (int factor) = 0;
    virtual int getOverlapFactor() const = 0;

    /** 0 none, 1 .. 3 third-, sixth- and twelfth-octave; any other value keeps the one in force. */
    virtual void setSmoothingMode (int mode) = 0;
    virtual int getSmoothingMode() const = 0;

    /** The release of the curves, clamped to 0 .. 1 (0.95 when not finite). */
    virtual void setCurveDecay (float decay) = 0;
    virtual float getCurveDecay() const = 0;

    /** Display tilt in dB per octave around 1 kHz, clamped to -9 .. +9 (0 when not finite). */
    virtual void setSlope (float dbPerOctave) = 0;
    virtual float getSlope() const = 0;
};
