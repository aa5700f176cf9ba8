#include "ui/views/WaterfallPicture.h"

#include <cmath>

bool WaterfallPicture::setSize (int width, int height, juce::Colour background)
{
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);

    if (width == storedWidth && height == storedHeight)
        return false;

    if (width == 0 || height == 0)
    {
        image = {};
        storedValues.clear();
        storedWidth = storedHeight = 0;
        writeRow = 0;
        return true;
    }

    storedWidth = width;
    storedHeight = height;
    image = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    storedValues.resize ((size_t) width * (size_t) height);
    clear (background);
    return true;
}

void WaterfallPicture::clear (juce::Colour background)
{
    if (image.isValid())
        image.clear (image.getBounds(), background);

    std::fill (storedValues.begin(), storedValues.end(), -1.0f);
    writeRow = 0;
}

bool WaterfallPicture::storageMatches() const noexcept
{
    return image.isValid() && image.getWidth() == storedWidth && image.getHeight() == storedHeight
        && storedValues.size() == (size_t) storedWidth * (size_t) storedHeight;
}

void WaterfallPicture::addRow (const std::vector<float>& levels, float minDb, float maxDb, float brightness,
                               const WaterfallColourMaps::Table& colours)
{
    if (! storageMatches() || levels.size() != (size_t) storedWidth)
        return;

    writeRow = (writeRow + storedHeight - 1) % storedHeight;

    const float range = maxDb - minDb;
    const float gain = range > 0.0f ? brightness / range : 0.0f;
    auto* values = storedValues.data() + (size_t) storedWidth * (size_t) writeRow;
    const juce::Image::BitmapData pixels (image, 0, writeRow, storedWidth, 1, juce::Image::BitmapData::writeOnly);

    for (int x = 0; x < storedWidth; ++x)
    {
        const float t = (levels[(size_t) x] - minDb) * gain;
        const float value = std::isfinite (t) ? juce::jlimit (0.0f, 1.0f, t) : 0.0f;
        values[x] = value;
        pixels.setPixelColour (x, 0, colours[(size_t) WaterfallColourMaps::indexFor (value)]);
    }
}

void WaterfallPicture::recolour (const WaterfallColourMaps::Table& colours, juce::Colour background)
{
    if (! storageMatches())
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto* value = storedValues.data();

    for (int y = 0; y < storedHeight; ++y)
        for (int x = 0; x < storedWidth; ++x, ++value)
            pixels.setPixelColour (x, y, *value < 0.0f ? background : colours[(size_t) WaterfallColourMaps::indexFor (*value)]);
}

void WaterfallPicture::draw (juce::Graphics& g, int x, int y) const
{
    if (! image.isValid())
        return;

    const int older = storedHeight - writeRow;
    g.drawImage (image, x, y, storedWidth, older, 0, writeRow, storedWidth, older);

    if (writeRow > 0)
        g.drawImage (image, x, y + older, storedWidth, writeRow, 0, 0, storedWidth, writeRow);
}

float WaterfallPicture::getValue (int x, int age) const noexcept
{
    if (! storageMatches() || x < 0 || x >= storedWidth || age < 0 || age >= storedHeight)
        return -1.0f;

    return storedValues[(size_t) storedWidth * (size_t) ((writeRow + age) % storedHeight) + (size_t) x];
}
