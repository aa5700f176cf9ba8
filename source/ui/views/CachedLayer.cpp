/*
 * Keeps one image of a view's static layer. It repaints that image only when the area, the
 * context's physical pixel scale, the theme index or the background colour differs from what the
 * image was painted for.
 */
#include "ui/views/CachedLayer.h"

#include "ui/kit/PixelScale.h"
#include "ui/kit/ThemePalette.h"

#include <cmath>

void CachedLayer::draw (juce::Graphics& g, int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const bool current = image.isValid() && width == layerWidth && height == layerHeight
                         && std::abs (scale - layerScale) <= 0.01f
                         && ThemePalette::themeIndex == layerTheme && ThemePalette::background == layerBackground;

    if (! current)
    {
        const auto size = PixelScale::imageBounds (width, height, scale);
        image = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        juce::Graphics layer (image);
        // Scaling by the image's actual size over the logical size, not by scale itself, lets the
        // painting fill the image even where imageBounds rounds its sides.
        layer.addTransform (juce::AffineTransform::scale (static_cast<float> (image.getWidth()) / static_cast<float> (width),
                                                          static_cast<float> (image.getHeight()) / static_cast<float> (height)));
        paint (layer);

        layerWidth = width;
        layerHeight = height;
        layerScale = scale;
        layerTheme = ThemePalette::themeIndex;
        layerBackground = ThemePalette::background;
    }

    PixelScale::drawImage (g, image, layerScale);
}
