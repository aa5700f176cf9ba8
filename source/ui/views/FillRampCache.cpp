/*
 * Returns a cached ramp when colour and size match either entry; otherwise overwrites the two
 * slots in turn and paints a vertical gradient over a cleared image.
 */
#include "ui/views/FillRampCache.h"

const juce::Image& FillRampCache::get (juce::Colour topColour, int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    for (auto& entry : entries)
        if (entry.colour == topColour && entry.image.getWidth() == width && entry.image.getHeight() == height)
            return entry.image;

    auto& entry = entries[nextToReplace];
    nextToReplace = (nextToReplace + 1) % entries.size();

    entry.colour = topColour;
    entry.image = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (entry.image);
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, topColour.withAlpha (0.0f), static_cast<float> (height)));
    g.fillAll();
    return entry.image;
}
