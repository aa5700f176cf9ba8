#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Device pixels per logical pixel, and copies of images made at that density.

    A component's pixel scale is its own and its parents' transforms (the UI scale among them)
    times the scale of the display that holds it. An image drawn at that scale and copied with
    `drawImage` lands pixel for pixel on the screen: the software renderer's plain copy, not its
    resampling fill, which costs many times more per pixel.
*/
namespace PixelScale
{
    /** The scale of the display that holds the component's screen bounds; 1 when none does. */
    float ofDisplay (const juce::Component&);

    /** Device pixels per logical pixel of the component: UI scale times display scale. */
    float of (const juce::Component&);

    /** The size in pixels of a logical width x height at a scale (each side rounded, at least 1). */
    juce::Rectangle<int> imageBounds (int width, int height, float scale) noexcept;

    /** Draws an image made at imageScale with its top-left corner at a logical position. When
        imageScale is the context's own pixel scale (within 0.01), this copies the pixels 1:1
        with the corner rounded to the nearest device pixel; otherwise the image is resampled.
    */
    void drawImage (juce::Graphics&, const juce::Image&, float imageScale, juce::Point<float> origin = {});
}
