#pragma once

#include "ui/views/IVisualizerControls.h"

#include <functional>

/** The spectrum's own controls: peak hold, band audition reports and the target curve. */
struct ISpectrumControls : IVisualizerControls
{
    /** Switching peak hold either way starts the curves and peaks afresh. */
    virtual void setPeakHold (bool shouldHold) = 0;
    virtual bool isPeakHold() const = 0;

    /** Hands a band audition to the owner's onAuditionFilter, as a band click would. */
    virtual void notifyAudition (bool active, float frequencyHz, float q, bool reject) = 0;

    /** Saves the held peaks as a target-curve file chosen by the user. */
    virtual void saveTargetCurve() = 0;

    /** Asks for a target-curve file and shows it; onDone (when set) hears whether it loaded. */
    virtual void loadTargetCurve (std::function<void (bool)> onDone) = 0;

    virtual void clearTargetCurve() = 0;
    virtual bool hasTargetCurve() const = 0;

    virtual void setTargetCurveVisible (bool shouldShow) = 0;
    virtual bool isTargetCurveVisible() const = 0;
};
