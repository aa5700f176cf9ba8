#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** A picture of the parts of a view that do not change from tick to tick (scales, titles,
    labels), kept at the pixel scale of the context it is drawn into and made again only when
    the size, that scale or the theme changes.
*/
class CachedLayer
{
public:
    /** Draws the layer at the origin of a width x height area, first painting it with
        `paint` (in logical pixels, on a transparent image) when it is out of date.
    */
    void draw (juce::Graphics& g, int width, int height, const std::function<void (juce::Graphics&)>& paint);

private:
    juce::Image image;
    int layerWidth = 0, layerHeight = 0;
    float layerScale = 0.0f;
    int layerTheme = -1;
    juce::uint32 layerBackground = 0;
};
