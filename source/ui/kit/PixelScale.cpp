/*
 * Computes device pixels per logical pixel for a component and draws images made at such a scale.
 * When an image's scale matches the graphics context's scale, drawImage takes a 1:1 copy path;
 * otherwise it resamples.
 */
#include "ui/kit/PixelScale.h"

#include <cmath>

float PixelScale::ofDisplay (const juce::Component& component)
{
    // The display is found from the component's screen bounds. A component lying off every display
    // falls back to scale 1.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds()))
        return static_cast<float> (display->scale);

    return 1.0f;
}

float PixelScale::of (const juce::Component& component)
{
    return juce::Component::getApproximateScaleFactorForComponent (&component) * ofDisplay (component);
}

juce::Rectangle<int> PixelScale::imageBounds (int width, int height, float scale) noexcept
{
    // For example, 100 x 40 at scale 1.5 gives 150 x 60. A zero size still yields 1 x 1, so an
    // image can always be created from the result.
    return { juce::jmax (1, juce::roundToInt (static_cast<float> (width) * scale)),
             juce::jmax (1, juce::roundToInt (static_cast<float> (height) * scale)) };
}

void PixelScale::drawImage (juce::Graphics& g, const juce::Image& image, float imageScale, juce::Point<float> origin)
{
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // When the scales differ by more than 0.01, the image cannot map pixel for pixel. It is then
    // scaled by 1 / imageScale with the context's current resampling quality.
    if (std::abs (contextScale - imageScale) > 0.01f)
    {
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / imageScale).translated (origin));
        return;
    }

    // The renderer copies pixels only for a whole-pixel offset, unless told not to resample.
    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Scaling by the context's own factor cancels it exactly, so each image pixel lands on one
    // device pixel.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / contextScale).translated (origin));
}
