#pragma once

#include <juce_graphics/juce_graphics.h>

/** The spectrum's guidelines: up to six straight lines of a given tilt through a level at 1 kHz.

    Index i is valid while 0 <= i < getLineCount(); setters ignore an invalid index and getters
    then return neutral values (0, false, 0xff808080, an empty label).
*/
struct IReferenceLineSettings
{
    virtual ~IReferenceLineSettings() = default;

    virtual int getLineCount() const = 0;

    /** Clamped to 0 .. 6; slots taken into use or freed get the default line of their index. */
    virtual void setLineCount (int count) = 0;

    /** Returns the new line's index, or -1 when six lines are in use. */
    virtual int addLine() = 0;
    virtual void removeLine (int index) = 0;

    /** Clamped to -12 .. +12 dB per octave. */
    virtual void setLineSlope (int index, float dbPerOctave) = 0;
    virtual float getLineSlope (int index) const = 0;

    virtual void setLineEnabled (int index, bool enabled) = 0;
    virtual bool isLineEnabled (int index) const = 0;

    /** The line's level in dB at 1 kHz, taken as given. */
    virtual void setLineAnchorDb (int index, float db) = 0;
    virtual float getLineAnchorDb (int index) const = 0;

    virtual void setLineColour (int index, juce::Colour colour) = 0;
    virtual juce::Colour getLineColour (int index) const = 0;

    virtual void setLineLabel (int index, const juce::String& label) = 0;
    virtual juce::String getLineLabel (int index) const = 0;
};
