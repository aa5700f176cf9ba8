#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four curve colours of the spectrum: the main input's and the reference (sidechain) input's. */
struct IColorSettings
{
    virtual ~IColorSettings() = default;

    virtual void setPrimaryColour (juce::Colour colour) = 0;
    virtual void setSecondaryColour (juce::Colour colour) = 0;
    virtual void setReferencePrimaryColour (juce::Colour colour) = 0;
    virtual void setReferenceSecondaryColour (juce::Colour colour) = 0;

    virtual juce::Colour getPrimaryColour() const = 0;
    virtual juce::Colour getSecondaryColour() const = 0;
    virtual juce::Colour getReferencePrimaryColour() const = 0;
    virtual juce::Colour getReferenceSecondaryColour() const = 0;
};
