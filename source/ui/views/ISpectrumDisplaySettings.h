#pragma once

#include "ui/views/IRangeSettings.h"

/** How the spectrum draws its curves, besides their range. */
struct ISpectrumDisplaySettings : IRangeSettings
{
    /** 0 no fill, 1 colour ramp, 2 solid; stored as given. */
    virtual void setFillMode (int mode) = 0;
    virtual int getFillMode() const = 0;

    virtual void setHighDpi (bool shouldDrawAtDeviceResolution) = 0;
    virtual bool isHighDpi() const = 0;

    virtual void setShowTooltip (bool shouldShow) = 0;
    virtual bool getShowTooltip() const = 0;

    virtual void setInterpolation (bool shouldEase) = 0;
    virtual bool getInterpolation() const = 0;

    virtual void setCurveSimplify (bool shouldSimplify) = 0;
    virtual bool getCurveSimplify() const = 0;

    /** Clamped to 0 .. 2. */
    virtual void setBrightness (float brightness) = 0;
    virtual float getBrightness() const = 0;

    /** 1 selects the linear frequency axis, any other value the logarithmic one. */
    virtual void setFrequencyScale (int linear) = 0;
    virtual bool isLinearFrequencyScale() const = 0;

    virtual void setSplitSpectrum (bool shouldSplit) = 0;
    virtual bool isSplitSpectrum() const = 0;
};
