#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

/** The spectrum's layout and its grid picture: background, band strip, frequency and level lines
    with their labels, the piano strip and the plot border.

    The plot leaves 40 px on the left for the level labels, 24 px on top (the band strip lies at
    y 3 .. 19), 22 px on the right and 26 px under the plot (and the piano strip) for the
    frequency labels.
*/
namespace SpectrumGrid
{
    constexpr float leftMargin = 40.0f;
    constexpr float topMargin = 24.0f;
    constexpr float rightMargin = 22.0f;
    constexpr float bottomMargin = 26.0f;
    constexpr float bandStripTop = 3.0f;
    constexpr float bandStripHeight = 16.0f;

    /** The plot rectangle of a view of the given size. */
    juce::Rectangle<float> plotFor (int width, int height, bool pianoKeyboard) noexcept;

    /** Everything the grid picture depends on. */
    struct Snapshot
    {
        juce::Rectangle<float> plot;
        FrequencyAxis axis;
        juce::Colour background, grid, bandLabel;
        int auditionBand = -1;
        bool bandHints = true;
        bool pianoKeyboard = false;
        bool splitSpectrum = false;
    };

    /** Paints the opaque grid picture in component coordinates. */
    void draw (juce::Graphics& g, const Snapshot& grid);

    /** The grid colour's alpha scaled for the minor frequency (0.72) and level (0.45) lines. */
    juce::Colour minorFrequencyLineColour (juce::Colour grid) noexcept;
    juce::Colour minorLevelLineColour (juce::Colour grid) noexcept;
}
