#pragma once

/** The controls that the spectrum and the oscilloscope share: which curves show, freezing,
    the channel split and the sidechain. Message thread only.
*/
struct IVisualizerControls
{
    virtual ~IVisualizerControls() = default;

    virtual void setPrimaryVisible (bool visible) = 0;
    virtual void setSecondaryVisible (bool visible) = 0;
    virtual void setGhostVisible (bool visible) = 0;
    virtual void setFrozen (bool frozen) = 0;
    virtual bool isFrozen() const = 0;

    /** 0 Mid/Side, 1 Left/Right, 2 Tonal/Transient, 3 Mono sum; any other value means 0. */
    virtual void setChannelMode (int mode) = 0;

    virtual void setSidechainPresent (bool present) = 0;
    virtual void setSidechainAsMain (bool sidechainIsMain) = 0;
};
