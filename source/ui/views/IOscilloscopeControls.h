#pragma once

#include "ui/views/IVisualizerControls.h"

/** The oscilloscope's own controls. Setters clamp to the ranges given here. Message thread only. */
struct IOscilloscopeControls : IVisualizerControls
{
    /** Amplitude zoom, 0.1 .. 5. */
    virtual void setVerticalScale (float scale) = 0;
    virtual float getVerticalScale() const = 0;

    /** Index into the divisions "1/16" .. "8bar" (0 .. 7); clears the traces. */
    virtual void setTimeDivision (int division) = 0;
    virtual float getWindowLengthMs() const = 0;

    /** The host's tempo: the window length follows it clamped to 20 .. 1000 BPM, and the host's
        play position is converted at it as given. A value that is not finite is ignored. */
    virtual void setTempoBpm (double bpm) = 0;

    virtual void setSpectralColoring (bool enabled) = 0;
    virtual bool isSpectralColoring() const = 0;

    virtual void setSplitView (bool split) = 0;
    virtual bool isSplitView() const = 0;

    /** Trace brightness and opacity, 0 .. 2 (1 is the plain colour). */
    virtual void setBrightness (float brightness) = 0;
    virtual float getBrightness() const = 0;
};
