#pragma once

#include "ui/views/ScopeGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Draws the oscilloscope's traces into its trace image, one pixel column at a time: each
    column summarises the window frames it covers by their minimum and maximum, so redrawing a
    range of new frames costs one pass over those frames only.
*/
namespace ScopeTraceColumns
{
    /** One trace: its samples, its hues (for spectral colouring) and how it is drawn. */
    struct Trace
    {
        const std::vector<float>* samples = nullptr;
        const std::vector<float>* hues = nullptr;
        juce::Colour colour;
        float alphaFactor = 1.0f;
        bool visible = true;
        bool secondary = false;
    };

    /** What every column shares. Trace ids: 0 ghost (never drawn here), 1 primary, 2 secondary. */
    struct Scene
    {
        Trace primary, secondary;
        std::vector<int> order { 0, 1, 2 };
        ScopeGeometry::VisibleFrames visible { 0, 0 };
        int windowFrames = 0;
        bool split = false;
        bool spectral = false;
        float verticalScale = 0.75f;
        float brightness = 1.0f;
    };

    /** The columns of a W px wide image that show window frames first .. last - 1, as a range
        of columns (empty when there is nothing to draw).
    */
    juce::Range<int> columnsOf (int first, int last, const ScopeGeometry::VisibleFrames& visible, int imageWidth) noexcept;

    /** Clears and redraws the columns that show frames first .. last - 1. */
    void render (juce::Image& image, const Scene& scene, int first, int last);

    /** Clears the image from the column of `frame` to its right edge (the end of a host loop). */
    void clearFrom (juce::Image& image, int frame, const ScopeGeometry::VisibleFrames& visible);

    /** A trace colour at a brightness: above 1 brighter, below 1 more transparent. */
    juce::Colour shade (juce::Colour colour, float alphaFactor, float brightness) noexcept;

    /** The colour of a hue at a brightness, as spectral colouring draws it. */
    juce::Colour hueShade (float hue, float alphaFactor, float brightness) noexcept;
}
