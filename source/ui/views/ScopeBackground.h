#pragma once

#include <juce_graphics/juce_graphics.h>

/** The oscilloscope's still picture: the amplitude grid of one or two lanes, the clip lines of
    a full-scale sample, the time grid of the visible span (8 major and 32 minor steps per
    window) and the amplitude and time labels. Drawn in component coordinates.
*/
namespace ScopeBackground
{
    struct Layout
    {
        juce::Rectangle<float> plot;
        bool split = false;
        float verticalScale = 0.75f;
        float windowMs = 500.0f;        // the span the window covers
        float visibleStart = 0.0f;      // fraction of the window
        float zoom = 1.0f;
        juce::Colour gridColour;
    };

    void paint (juce::Graphics& g, const Layout& layout);

    /** "0", or v / verticalScale with two decimals. */
    juce::String amplitudeLabel (float v, float verticalScale);

    /** "1.5s" from one second on, else whole milliseconds: "125ms". */
    juce::String timeLabel (double ms);

    /** Every how many major lines a time label goes: round (2 / zoom), at least 1. */
    int timeLabelStep (float zoom) noexcept;
}
