#pragma once

#include "ui/views/ISpectrumControls.h"

#include <functional>

/** Stands in for the spectrum's controls: keeps what it is told, and answers a target-curve
    load with the result the test chooses.
*/
struct FakeSpectrumControls : ISpectrumControls
{
    bool primaryVisible = true, secondaryVisible = true, ghostVisible = true, frozen = false;
    int channelMode = 0;
    bool sidechainPresent = false, sidechainAsMain = false;
    bool peakHold = false, targetVisible = false, targetLoaded = false, loadSucceeds = true, loadCancelled = false;
    int saves = 0;

    void setPrimaryVisible (bool v) override    { primaryVisible = v; }
    void setSecondaryVisible (bool v) override  { secondaryVisible = v; }
    void setGhostVisible (bool v) override      { ghostVisible = v; }
    void setFrozen (bool v) override            { frozen = v; }
    bool isFrozen() const override              { return frozen; }
    void setChannelMode (int mode) override     { channelMode = mode; }
    void setSidechainPresent (bool v) override  { sidechainPresent = v; }
    void setSidechainAsMain (bool v) override   { sidechainAsMain = v; }

    void setPeakHold (bool v) override          { peakHold = v; }
    bool isPeakHold() const override            { return peakHold; }
    void notifyAudition (bool, float, float, bool) override {}
    void saveTargetCurve() override             { ++saves; }

    /** A cancelled load keeps the curve; one that fails clears it, as the spectrum does. */
    void loadTargetCurve (std::function<void (bool)> onDone) override
    {
        if (! loadCancelled)
            targetLoaded = loadSucceeds;

        if (onDone)
            onDone (loadSucceeds && ! loadCancelled);
    }

    void clearTargetCurve() override            { targetLoaded = false; }
    bool hasTargetCurve() const override        { return targetLoaded; }
    void setTargetCurveVisible (bool v) override { targetVisible = v; }
    bool isTargetCurveVisible() const override  { return targetVisible; }
};
