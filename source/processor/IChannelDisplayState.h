#pragma once

/** The channel mode and curve visibility that the footer sets and the host state keeps. */
class IChannelDisplayState
{
public:
    virtual ~IChannelDisplayState() = default;

    virtual void setChannelMode (int mode) = 0;
    virtual void setPrimaryVisible (bool visible) = 0;
    virtual bool isPrimaryVisible() const = 0;
    virtual void setSecondaryVisible (bool visible) = 0;
    virtual bool isSecondaryVisible() const = 0;
};
