#pragma once

#include "ui/views/FrequencyAxis.h"
#include "ui/views/ReferenceLine.h"

#include <juce_graphics/juce_graphics.h>

/** The spectrum's guideline layer: every enabled line stroked in each lane, and a legend of the
    labelled lines in the plot's top left corner, ordered as the lines stand at its left edge.

    A line's level at frequency f is (displaySlope + slope) x log2 (f / 1000) + anchorDb, so it
    passes through its anchor at 1 kHz and tilts with the display.
*/
namespace ReferenceLineLayer
{
    /** Points of each line, evenly spread across the plot. */
    constexpr int numPoints = 257;

    struct Lines
    {
        const ReferenceLineArray& lines;
        int count;
    };

    /** The level of a line at a frequency, with the display's tilt added. */
    float levelAt (const ReferenceLine& line, float frequencyHz, float displaySlope) noexcept;

    /** Draws the lines of each lane (two with split spectrum), then the legend. */
    void draw (juce::Graphics& g, juce::Rectangle<float> plot, const FrequencyAxis& axis,
               float displaySlope, bool splitSpectrum, Lines lines);

    /** The legend box of the k-th entry (0 at the top). */
    juce::Rectangle<float> legendBox (juce::Rectangle<float> plot, int k) noexcept;
}
