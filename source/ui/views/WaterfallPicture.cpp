/*
 * Keeps a ring of rows of normalised levels, one value per logical pixel, and a device-scale RGB
 * image that mirrors them, so rows can be added, recoloured and drawn scrolled without moving
 * pixels. setSize and setDeviceScale rebuild the image through makeImage, whose column and row
 * maps tie logical pixels to blocks of device pixels; addRow stores a row at the new write
 * position and paints only that row through paintRow; draw splits the image at that position.
 * storageMatches guards each use against a missing or mismatched image.
 */
#include "ui/views/WaterfallPicture.h"

#include <algorithm>
#include <cmath>

bool WaterfallPicture::setSize (int width, int height, juce::Colour background)
{
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);

    if (width == storedWidth && height == storedHeight)
        return false;

    // A zero side zeroes both, so an empty picture has zero width, which makeImage treats as no
    // image.
    storedWidth = width == 0 || height == 0 ? 0 : width;
    storedHeight = width == 0 || height == 0 ? 0 : height;
    storedValues.assign ((size_t) storedWidth * (size_t) storedHeight, -1.0f);
    rowColours.resize ((size_t) storedWidth);
    makeImage();
    clear (background);
    return true;
}

void WaterfallPicture::setDeviceScale (float scale, const WaterfallColourMaps::Table& colours, juce::Colour background)
{
    // The negated comparison also rejects NaN; a change within 1 % keeps the image, so slight
    // scale jitter does not rebuild it.
    if (! (scale > 0.0f) || std::abs (scale - deviceScale) <= 0.01f * deviceScale)
        return;

    deviceScale = scale;
    makeImage();
    recolour (colours, background);
}

void WaterfallPicture::makeImage()
{
    if (storedWidth == 0)
    {
        image = {};
        columnOfDeviceColumn.clear();
        firstDeviceRow.clear();
        return;
    }

    const auto device = [this] (int logical) { return juce::roundToInt ((float) logical * deviceScale); };
    const int deviceWidth = juce::jmax (1, device (storedWidth));

    columnOfDeviceColumn.resize ((size_t) deviceWidth);
    for (int d = 0; d < deviceWidth; ++d)
        columnOfDeviceColumn[(size_t) d] = juce::jmin (storedWidth - 1, (int) (((float) d + 0.5f) / deviceScale));

    firstDeviceRow.resize ((size_t) storedHeight + 1);
    for (int row = 0; row <= storedHeight; ++row)
        firstDeviceRow[(size_t) row] = device (row);

    // firstDeviceRow.back() is the rounded full device height, so the logical rows tile the image
    // without gaps.
    image = juce::Image (juce::Image::RGB, deviceWidth, juce::jmax (1, firstDeviceRow.back()), false,
                         juce::SoftwareImageType());
}

void WaterfallPicture::clear (juce::Colour background)
{
    if (image.isValid())
        image.clear (image.getBounds(), background);

    std::fill (storedValues.begin(), storedValues.end(), -1.0f);
    writeRow = 0;
    rowsLikeNewest = 0;
}

bool WaterfallPicture::storageMatches() const noexcept
{
    return image.isValid() && storedWidth > 0
        && storedValues.size() == (size_t) storedWidth * (size_t) storedHeight
        && firstDeviceRow.size() == (size_t) storedHeight + 1;
}

void WaterfallPicture::paintRow (int row, const WaterfallColourMaps::Table& colours, juce::Colour background)
{
    const auto* values = storedValues.data() + (size_t) storedWidth * (size_t) row;

    for (size_t x = 0; x < rowColours.size(); ++x)
        rowColours[x] = values[x] < 0.0f ? background : colours[(size_t) WaterfallColourMaps::indexFor (values[x])];

    const int top = firstDeviceRow[(size_t) row];
    const int height = firstDeviceRow[(size_t) row + 1] - top;

    if (height <= 0)
        return;

    const juce::Image::BitmapData pixels (image, 0, top, image.getWidth(), height, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int d = 0; d < pixels.width; ++d)
            pixels.setPixelColour (d, y, rowColours[(size_t) columnOfDeviceColumn[(size_t) d]]);
}

bool WaterfallPicture::addRow (const std::vector<float>& levels, float minDb, float maxDb, float brightness,
                               const WaterfallColourMaps::Table& colours)
{
    if (! storageMatches() || levels.size() != (size_t) storedWidth)
        return false;

    const float range = maxDb - minDb;
    const float gain = range > 0.0f ? brightness / range : 0.0f;
    newRow.resize (levels.size());

    for (size_t x = 0; x < levels.size(); ++x)
    {
        const float t = (levels[x] - minDb) * gain;
        newRow[x] = std::isfinite (t) ? juce::jlimit (0.0f, 1.0f, t) : 0.0f;
    }

    auto* newest = storedValues.data() + (size_t) storedWidth * (size_t) writeRow;
    const auto likeNewest = rowsLikeNewest > 0 && std::equal (newRow.begin(), newRow.end(), newest);

    // Once identical rows fill every ring row, adding another would leave the picture the same, so
    // nothing is stored and false is returned.
    if (likeNewest && rowsLikeNewest >= storedHeight)
        return false;

    rowsLikeNewest = likeNewest ? rowsLikeNewest + 1 : 1;
    // Steps the write position back by one modulo the height, so the newest row sits at writeRow
    // and older rows follow it: with height 4, writeRow 0 becomes 3.
    writeRow = (writeRow + storedHeight - 1) % storedHeight;
    std::copy (newRow.begin(), newRow.end(), storedValues.data() + (size_t) storedWidth * (size_t) writeRow);
    paintRow (writeRow, colours, {}); // a new row has no empty pixels
    return true;
}

void WaterfallPicture::recolour (const WaterfallColourMaps::Table& colours, juce::Colour background)
{
    if (storageMatches())
        for (int row = 0; row < storedHeight; ++row)
            paintRow (row, colours, background);
}

void WaterfallPicture::draw (juce::Graphics& g, int x, int y) const
{
    if (! storageMatches())
        return;

    // The oldest rows follow the newest: ring rows writeRow .. end first, then 0 .. writeRow.
    const int boundary = firstDeviceRow[(size_t) writeRow];
    const int newerPart = image.getHeight() - boundary;
    const auto toLogical = juce::AffineTransform::scale (1.0f / deviceScale);

    g.drawImageTransformed (image.getClippedImage ({ 0, boundary, image.getWidth(), newerPart }),
                            toLogical.translated ((float) x, (float) y));

    if (boundary > 0)
        g.drawImageTransformed (image.getClippedImage ({ 0, 0, image.getWidth(), boundary }),
                                toLogical.translated ((float) x, (float) y + (float) newerPart / deviceScale));
}

float WaterfallPicture::getValue (int x, int age) const noexcept
{
    if (! storageMatches() || x < 0 || x >= storedWidth || age < 0 || age >= storedHeight)
        return -1.0f;

    // The row age steps below the newest sits age steps past writeRow in the ring: with height 4,
    // writeRow 3 and age 2, row (3 + 2) % 4 = 1 is read.
    return storedValues[(size_t) storedWidth * (size_t) ((writeRow + age) % storedHeight) + (size_t) x];
}
