#pragma once

#include "ui/kit/ThemePalette.h"
#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

/** The spectrum's right-button probe: a band-pass heard around the frequency under the pointer.

    The pointer's x gives the centre frequency, its height in the plot the Q: 10 at the top edge,
    0.5 at the bottom edge, linear in between.
*/
struct AuditionProbe
{
    bool active = false;
    float frequencyHz = 1000.0f;
    float q = 4.0f;                     // 0.5 .. 10 while active
    juce::Path bandPath;                // drawn response, in plot coordinates
    juce::Colour colour { ThemePalette::text }; // taken again whenever the spectrum applies the theme
    juce::String label;                 // the frequency text
    int labelWidth = 0;

    /** Starts the probe at a pointer position (in the component) over the plot. */
    void beginAt (juce::Point<float> position, juce::Rectangle<float> plot, const FrequencyAxis& axis);

    /** Follows the pointer while active: frequency, Q, label and drawn response. */
    void moveTo (juce::Point<float> position, juce::Rectangle<float> plot, const FrequencyAxis& axis);

    /** "2.5 kHz" from 1 kHz up, else whole hertz ("999 Hz"); the width of its box. */
    void updateLabel();

    /** The band-pass response as a closed path over a plot of width x height, 0 dB at the height
        of 0 dB on the level axis.
    */
    void buildBandPath (float width, float height, const FrequencyAxis& axis);

    /** The Q for a pointer height inside a plot of the given height. */
    static float qForHeight (float yInPlot, float plotHeight) noexcept;
};
