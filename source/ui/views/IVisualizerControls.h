#pragma once

/** The controls that the spectrum and the oscilloscope share: which curves show, freezing, the
    channel mode and the sidechain flags. Message thread only.
*/
struct IVisualizerControls
{
    virtual ~IVisualizerControls() = default;

    virtual void setPrimaryVisible (bool shouldShow) = 0;
    virtual void setSecondaryVisible (bool shouldShow) = 0;
    virtual void setGhostVisible (bool shouldShow) = 0;

    /** A frozen view keeps showing its last picture; analysis resumes at the next tick after
        unfreezing.
    */
    virtual void setFrozen (bool shouldFreeze) = 0;
    virtual bool isFrozen() const = 0;

    /** 0 Mid/Side, 1 Left/Right, 2 Tonal/Transient, 3 Mono sum; any other value reads as 0. */
    virtual void setChannelMode (int mode) = 0;

    /** Whether the sidechain delivers audio. */
    virtual void setSidechainPresent (bool present) = 0;

    /** The analysed input is the sidechain: the main and reference colours swap. */
    virtual void setSidechainAsMain (bool sidechainIsMain) = 0;
};
