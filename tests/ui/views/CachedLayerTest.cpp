#include "ui/views/CachedLayer.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct CachedLayerTest : KitFixture
    {
        /** Draws the layer into a fresh image of the size at the scale; counts the paints. */
        juce::Image drawAt (int width, int height, float scale)
        {
            juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true,
                               juce::SoftwareImageType());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            layer.draw (g, width, height, [this] (juce::Graphics& l)
            {
                ++paints;
                l.fillAll (juce::Colour (ThemePalette::background));
                l.setColour (juce::Colours::white);
                l.fillRect (10, 10, 1, 1);
            });
            return image;
        }

        CachedLayer layer;
        int paints = 0;
    };
}

TEST_F (CachedLayerTest, PaintsAgainOnlyWhenSizeScaleOrThemeChange)
{
    useTheme (ThemePalette::dark);
    drawAt (40, 30, 1.0f);
    drawAt (40, 30, 1.0f);
    EXPECT_EQ (paints, 1);

    drawAt (41, 30, 1.0f);
    EXPECT_EQ (paints, 2);

    // At scale 2 the layer is made at twice the pixels and copied one to one: a one-pixel
    // square stays a sharp square of four pixels.
    const auto image = drawAt (41, 30, 2.0f);
    EXPECT_EQ (paints, 3);
    for (const auto& [x, y] : { std::pair { 20, 20 }, { 21, 21 } })
        EXPECT_TRUE (pixelIs (image, x, y, juce::Colours::white, 0));
    EXPECT_TRUE (pixelIs (image, 22, 21, juce::Colour (ThemePalette::background), 0));

    useTheme (ThemePalette::light);
    const auto light = drawAt (41, 30, 2.0f);
    EXPECT_EQ (paints, 4);
    EXPECT_TRUE (pixelIs (light, 0, 0, juce::Colour (ThemePalette::background), 0));
}
