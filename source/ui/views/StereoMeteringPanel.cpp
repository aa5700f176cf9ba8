/*
 * Draws three stacked meters of a stereo signal from the shared history: a persistent, fading
 * goniometer picture, a smoothed correlation value and per-octave width bars. Each call of
 * processNewSamples plots the goniometer and measures correlation over the newest shownFrames
 * frames. It then copies the new frames, with unusable ones zeroed, into the octave band analyser,
 * and updates the widths only when every new frame was usable. The goniometer lives in an
 * offscreen image that is washed with translucent background on each plot, so older dots fade.
 * resized() lays out the sections and rebuilds that image, and paintContent draws the image, the
 * bars and a frame layer over them.
 */
#include "ui/views/StereoMeteringPanel.h"

#include "ui/kit/HintManager.h"
#include "ui/kit/PixelScale.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int sectionTitleHeight = 20;
    constexpr int correlationHeight = 62;
    constexpr int belowGoniometer = 158;   // correlation and width sections together
    constexpr int smallestGoniometer = 60;
    // Only every fourth frame is plotted as a dot.
    constexpr int dotStride = 4;
    // Each plot blends the image about 15% toward the background, so a dot keeps about 0.851^n of
    // its contrast after n plots, near 9% after 15.
    constexpr float fadeAlpha = 38.0f / 255.0f;
    constexpr juce::uint32 negativeRed = 0xffcc4444;

    /** Blends a 3 x 3 dot into the image: full weight at the centre, less at the edges, none
        outside the image.
    */
    void addDot (juce::Image::BitmapData& pixels, int x, int y, juce::Colour ink)
    {
        // Blended with interpolatedWith, the centre takes the ink fully and the edges partly;
        // repeated dots on one spot build toward full ink.
        static constexpr float weights[3][3] { { 0.15f, 0.45f, 0.15f }, { 0.45f, 1.0f, 0.45f }, { 0.15f, 0.45f, 0.15f } };

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const int px = x + dx, py = y + dy; px >= 0 && py >= 0 && px < pixels.width && py < pixels.height)
                    pixels.setPixelColour (px, py, pixels.getPixelColour (px, py).interpolatedWith (ink, weights[dy + 1][dx + 1]));
    }
}

// Ten octave centres, 31.5 Hz to 16 kHz, for the band analyser; bandLabels names them in the same
// order.
const std::array<float, StereoMeteringPanel::numBands> StereoMeteringPanel::bandCentres {
    31.5f, 63.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f
};

const std::array<const char*, StereoMeteringPanel::numBands> StereoMeteringPanel::bandLabels {
    "31", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"
};

// takeNewFrames writes up to count frames into these scratch buffers, and count is capped at the
// history length.
StereoMeteringPanel::StereoMeteringPanel()
    : AudioVisualizerBase (queueCapacity, queueCapacity),   // every frame a tick brings stays in the history
      measurableLeft (static_cast<size_t> (queueCapacity)),
      measurableRight (static_cast<size_t> (queueCapacity))
{
    // Uses the sample rate in force now; sampleRateChanged() prepares the analyser again for a new
    // one.
    bandEnergies.prepare (sampleRate, bandCentres);
}

StereoMeteringPanel::~StereoMeteringPanel()
{
    // The timer is stopped first so no callback runs while the panel is being destroyed; the hint
    // is withdrawn so it does not outlive the panel.
    stopTimer();
    hintToken.release();
}

// Rotates left/right into mid up and side sideways: left 1, right 0 lands up and to the left, and
// equal channels land straight up. A full-scale mono sample reaches 0.88 of the half-width above
// the centre; in a 200 px image that is y 100 - 88 = 12.
juce::Point<float> StereoMeteringPanel::goniometerPoint (float left, float right, int imageWidth, int imageHeight) noexcept
{
    const auto cx = static_cast<float> (imageWidth) * 0.5f;
    const auto cy = static_cast<float> (imageHeight) * 0.5f;
    const auto scale = cx * 0.88f;
    const auto side = (left - right) * 0.5f;
    const auto mid = (left + right) * 0.5f;
    return { cx - side * scale, cy - mid * scale };
}

//==============================================================================
void StereoMeteringPanel::processNewSamples (int numNewFrames)
{
    // With no new frames, nothing is plotted or faded, so the picture and the meters hold.
    if (numNewFrames == 0)
        return;

    plotGoniometer();
    measureCorrelation();

    // takeNewFrames always feeds the analyser; a batch that needed zeroing only skips the width
    // update.
    if (takeNewFrames (numNewFrames))
        updateWidths();
}

void StereoMeteringPanel::sampleRateChanged()
{
    bandEnergies.prepare (sampleRate, bandCentres);
}

// Maps i from 0 to shownFrames - 1 onto the newest shownFrames frames, oldest first; adding length
// keeps the operand of % non-negative. With length 100, write position 5 and shownFrames 10, i 0
// gives (5 - 10 + 0 + 100) % 100 = 95.
int StereoMeteringPanel::shownIndex (int i) const noexcept
{
    const int length = fifo.getHistoryLength();
    return (fifo.getHistoryWritePosition() - shownFrames + i + length) % length;
}

void StereoMeteringPanel::plotGoniometer()
{
    if (! goniometerImage.isValid())
        return;

    const auto background = juce::Colour (ThemePalette::background);

    // When the theme's background differs from the one the image was painted with, the image is
    // cleared fully so no trace of the old colour remains.
    if (background.getARGB() != imageBackground)
    {
        goniometerImage.clear (goniometerImage.getBounds(), background);
        imageBackground = background.getARGB();
    }

    // The fade wash; the temporary Graphics ends with this statement, before the bitmap below is
    // locked for direct pixel access.
    juce::Graphics (goniometerImage).fillAll (background.withAlpha (fadeAlpha));

    const auto* left = fifo.getHistory (0);
    const auto* right = fifo.getHistory (1);
    const int w = goniometerImage.getWidth(), h = goniometerImage.getHeight();
    const auto ink = juce::Colour (ThemePalette::accentGreen);
    juce::Image::BitmapData pixels (goniometerImage, juce::Image::BitmapData::readWrite);

    for (int i = 0; i < shownFrames; i += dotStride)
    {
        const int index = shownIndex (i);
        const auto p = goniometerPoint (left[index], right[index], w, h);

        // Points whose dot would miss the image (or that are not numbers) are skipped before
        // they are rounded to pixels.
        if (! (p.x > -1.5f && p.x < static_cast<float> (w) + 0.5f && p.y > -1.5f && p.y < static_cast<float> (h) + 0.5f))
            continue;

        // A point at x -1.4 rounds to -1, so only the right column of its dot lands, in column 0.
        addDot (pixels, juce::roundToInt (p.x), juce::roundToInt (p.y), ink);
    }
}

void StereoMeteringPanel::measureCorrelation()
{
    const auto* left = fifo.getHistory (0);
    const auto* right = fifo.getHistory (1);
    // Sums are kept in double across up to shownFrames products.
    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;

    for (int i = 0; i < shownFrames; ++i)
    {
        const int index = shownIndex (i);
        const double l = left[index], r = right[index];
        sumLR += l * r;
        sumLL += l * l;
        sumRR += r * r;
    }

    // A non-finite sum, from a NaN or infinite sample or from overflow, leaves the correlation as
    // it was.
    if (! std::isfinite (sumLR + sumLL + sumRR))
        return;

    const auto denominator = std::sqrt (sumLL * sumRR);
    // When either channel is near silence the product falls under 1e-10 and the value reads 0
    // instead of dividing by almost nothing.
    const auto r = denominator < 1e-10 ? 0.0 : juce::jlimit (-1.0, 1.0, sumLR / denominator);
    // A one-pole smoother: a steady value of 1 from 0 reads 0.15 after one call and 0.2775 after
    // two.
    correlation = correlation * 0.85f + static_cast<float> (r) * 0.15f;
}

bool StereoMeteringPanel::takeNewFrames (int numNewFrames)
{
    const auto* left = fifo.getHistory (0);
    const auto* right = fifo.getHistory (1);
    const int length = fifo.getHistoryLength();
    const int count = juce::jmin (numNewFrames, length);
    // Adding length keeps first + i non-negative, so the % below stays within the ring.
    const int first = fifo.getHistoryWritePosition() - count + length;
    bool measurable = true;

    // The analysis squares the frames: one whose square float cannot hold goes in as silence.
    for (int i = 0; i < count; ++i)
    {
        const int index = (first + i) % length;
        const float l = left[index], r = right[index];
        // A frame is zeroed on both channels when either square overflows: a sample of 2e19
        // squares to 4e38, beyond the float maximum of about 3.4e38.
        const bool fine = std::isfinite (l * l) && std::isfinite (r * r);
        measurable = measurable && fine;
        measurableLeft[static_cast<size_t> (i)] = fine ? l : 0.0f;
        measurableRight[static_cast<size_t> (i)] = fine ? r : 0.0f;
    }

    bandEnergies.push (measurableLeft.data(), measurableRight.data(), count);
    return measurable;
}

// When the analyser has no new measurement the widths hold. Otherwise each band's width is its
// side share of mid plus side energy (0 for mono, 0.5 for equal mid and side, 1 for side only),
// eased in with weight 0.2.
void StereoMeteringPanel::updateWidths()
{
    OctaveBandEnergies::Energies energies;

    if (! bandEnergies.measure (energies))
        return;

    double loudest = 0.0;

    for (size_t band = 0; band < width.size(); ++band)
        loudest = std::max (loudest, energies.mid[band] + energies.side[band]);

    // The floor lies widthFloorDb below the loudest band's energy; a widthFloorDb of 60 would put
    // it at a millionth.
    const auto floorEnergy = loudest * std::pow (10.0, -widthFloorDb / 10.0);

    for (size_t band = 0; band < width.size(); ++band)
    {
        // A band far below the loudest holds next to nothing of its own: it shows no width.
        const auto energy = energies.mid[band] + energies.side[band];
        // The strict comparison also keeps a band of zero energy from being divided when every
        // band is silent and the floor is 0.
        const auto w = energy > floorEnergy ? energies.side[band] / energy : 0.0;
        width[band] = width[band] * 0.8f + static_cast<float> (w) * 0.2f;
    }
}

//==============================================================================
void StereoMeteringPanel::mouseEnter (const juce::MouseEvent&)
{
    // The token is kept so that mouseExit or the destructor can withdraw the hint.
    if (hintManager != nullptr)
        hintToken = hintManager->pushHint ("DRAG", "Divider to resize  |  Goniometer  |  Correlation  |  Width");
}

void StereoMeteringPanel::mouseExit (const juce::MouseEvent&)
{
    hintToken.release();
}

void StereoMeteringPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The goniometer section takes the height left over after 158 px for the two lower sections,
    // capped at the width, but never less than 60, even when that pushes the lower sections past
    // the bottom. At 200 x 500 it is min(200, 342) = 200; at a height of 180 it is 60, leaving a
    // width section 58 px high.
    const int g = h - belowGoniometer < smallestGoniometer ? smallestGoniometer : juce::jmin (w, h - belowGoniometer);

    layout.goniometerSection = { 0, 0, w, juce::jmin (h, g) };
    layout.correlationSection = { 0, g, w, juce::jmin (juce::jmax (h - g, 0), correlationHeight) };
    layout.widthSection = { 0, g + correlationHeight, w, juce::jmax (h - g - correlationHeight, 0) };

    // The square fits under the section title and within the width, at least 1 px. At 200 x 500, d
    // = min(180, 200) = 180, placed at x 10 and y 20.
    const int d = juce::jmax (1, juce::jmin (g - sectionTitleHeight, w));
    layout.goniometer = { (w - d) / 2,
                          sectionTitleHeight + (juce::jmax (layout.goniometerSection.getHeight() - sectionTitleHeight, 0) - d) / 2,
                          d, d };

    updateGoniometerImage();
}

// The image is rebuilt only when there is none yet, or the square's size or the render scale has
// changed. The old picture is stretched into the new one so the trails survive a resize, and the
// background it was filled with is recorded so plotGoniometer does not clear it again.
void StereoMeteringPanel::updateGoniometerImage()
{
    const int d = layout.goniometer.getWidth();
    auto scale = imageScale;
    const bool scaleChanged = updateRenderScale (scale);

    if (d <= 0 || (goniometerImage.isValid() && d == imageSize && ! scaleChanged))
        return;

    const auto background = juce::Colour (ThemePalette::background);
    auto image = makeScaledImage (d, d, scale);

    {
        juce::Graphics g (image);
        g.fillAll (background);

        if (goniometerImage.isValid())
            g.drawImage (goniometerImage, image.getBounds().toFloat());
    }

    goniometerImage = image;
    imageSize = d;
    imageScale = scale;
    imageBackground = background.getARGB();
}

//==============================================================================
void StereoMeteringPanel::paintContent (juce::Graphics& g)
{
    // Repeated on every paint, so a scale change reported by updateRenderScale rebuilds the image
    // without waiting for resized().
    updateGoniometerImage();

    g.fillAll (juce::Colour (ThemePalette::background));
    PixelScale::drawImage (g, goniometerImage, imageScale, layout.goniometer.getPosition().toFloat());
    paintCorrelationBar (g);
    paintWidthBars (g);
    frameLayer.draw (g, getWidth(), getHeight(), [this] (juce::Graphics& layer) { paintFrame (layer); });

    g.setColour (juce::Colour (ThemePalette::textSecondary));
    g.setFont (getMonoFont (14.0f));
    // The value is drawn in the bar's left half, clear of the centre line.
    g.drawText (toFixedDecimals (correlation, 2), getCorrelationReadout(), juce::Justification::centred, false);
}

juce::Rectangle<float> StereoMeteringPanel::getCorrelationReadout() const noexcept
{
    constexpr float tickClearance = 3.0f;
    const auto bar = getCorrelationBar();
    // The readout ends 3 px before the centre line, which paintFrame draws at the rounded centre:
    // a bar at x 4 and 192 px wide gives 100 - 4 - 3 = 93 px.
    return bar.withWidth (juce::jmax (std::floor (bar.getCentreX()) - bar.getX() - tickClearance, 0.0f));
}

juce::Rectangle<float> StereoMeteringPanel::getCorrelationBar() const noexcept
{
    const auto section = layout.correlationSection;
    // The section splits into a title row t, a label row m at the bottom and the bar between them,
    // 4 px in from each side with 2 px above and below. At a height of 62 the bar is 62 - 20 - 20
    // - 4 = 18 px high, starting 22 px down; shorter sections lose the title row first, then the
    // label row.
    const int t = juce::jmin (section.getHeight(), sectionTitleHeight);
    const int m = juce::jmin (section.getHeight() - t, sectionTitleHeight);
    return { static_cast<float> (section.getX() + 4), static_cast<float> (section.getY() + t + 2),
             static_cast<float> (section.getWidth() > 8 ? section.getWidth() - 8 : 0),
             static_cast<float> (juce::jmax (section.getHeight() - t - m - 4, 0)) };
}

juce::Rectangle<int> StereoMeteringPanel::getWidthBars() const noexcept
{
    const auto section = layout.widthSection;
    const int t = juce::jmin (section.getHeight(), sectionTitleHeight);
    const int m = juce::jmin (section.getHeight() - t, sectionTitleHeight);
    // The same split as the correlation bar, at full width; the 4 px inset is added where the bars
    // are drawn.
    return { section.getX(), section.getY() + t, section.getWidth(), juce::jmax (section.getHeight() - t - m, 0) };
}

void StereoMeteringPanel::paintCorrelationBar (juce::Graphics& g) const
{
    // Values within 0.01 of 0 draw no bar, only the centre line from the frame.
    if (std::abs (correlation) <= 0.01f)
        return;

    const auto bar = getCorrelationBar();
    const auto colour = juce::Colour (correlation >= 0.0f ? ThemePalette::accentGreen : negativeRed);
    const auto centre = bar.getX() + bar.getWidth() * 0.5f;
    // Maps -1 .. 1 onto the bar: 0.5 on a bar at x 4, 192 px wide, lands at 4 + 1.5 × 0.5 × 192 =
    // 148.
    const auto position = bar.getX() + (correlation + 1.0f) * 0.5f * bar.getWidth();

    // Fading in from the centre toward the value, where a line marks it.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.0f), centre, bar.getY(),
                                             colour.withAlpha (static_cast<juce::uint8> (0x4c)), position, bar.getY(), false));
    g.fillRect (bar.withLeft (juce::jmin (centre, position)).withRight (juce::jmax (centre, position)));
    g.setColour (colour);
    g.fillRect (position - 0.5f, bar.getY(), 1.0f, bar.getHeight());
}

void StereoMeteringPanel::paintWidthBars (juce::Graphics& g) const
{
    const auto bars = getWidthBars();
    const int slot = bandSlotWidth();
    const auto bottom = static_cast<float> (bars.getBottom());

    for (int band = 0; band < numBands; ++band)
    {
        // The colour runs from green at width 0 to yellow at width 1.
        const auto amount = juce::jlimit (0.0f, 1.0f, width[static_cast<size_t> (band)]);
        const auto colour = juce::Colour (ThemePalette::accentGreen).interpolatedWith (juce::Colour (ThemePalette::accentYellow), amount);
        const auto filled = static_cast<float> (bars.getHeight()) * amount;

        // Bars half a pixel high or less are skipped.
        if (filled <= 0.5f)
            continue;

        // Fading out from the top of the column to the bottom of the bar, under a cap line.
        const juce::Rectangle<float> column (static_cast<float> (bars.getX() + 4 + band * slot + 1), bottom - filled,
                                             static_cast<float> (slot - 2), filled);
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (static_cast<juce::uint8> (0x4c)), 0.0f, column.getY(),
                                                 colour.withAlpha (0.0f), 0.0f, bottom, false));
        g.fillRect (column);
        g.setColour (colour);
        g.fillRect (column.withHeight (1.0f));
    }
}

int StereoMeteringPanel::bandSlotWidth() const noexcept
{
    const int w = layout.widthSection.getWidth();
    // A section 8 px wide or less gives slots of 0, and every bar then has no width.
    return w > 8 ? (w - 8) / numBands : 0;
}

void StereoMeteringPanel::paintFrame (juce::Graphics& g) const
{
    const auto muted = juce::Colour (ThemePalette::textMuted);
    // Each section ends with a one-pixel outline line across the panel's full width, along its
    // last row.
    const auto separator = [&g, this] (juce::Rectangle<int> section)
    {
        g.setColour (juce::Colour (ThemePalette::outline));
        g.fillRect (0, section.getBottom() - 1, getWidth(), 1);
    };

    g.setFont (getMonoFont (14.0f));

    // Goniometer: title, axes, circle and labels over the picture.
    const auto square = layout.goniometer;
    const auto area = square.toFloat();
    const auto centre = area.getCentre();
    g.setColour (muted);
    g.drawText ("Goniometer", layout.goniometerSection.getX(), layout.goniometerSection.getY(), getWidth(), sectionTitleHeight,
                juce::Justification::centred, false);

    g.setColour (juce::Colour (ThemePalette::border).withAlpha (static_cast<juce::uint8> (0x99)));
    g.drawLine (centre.x, area.getY(), centre.x, area.getBottom(), 0.5f);
    g.drawLine (area.getX(), centre.y, area.getRight(), centre.y, 0.5f);
    // The circle's radius is 0.9 of the half-width, just beyond the 0.88 that a full-scale mono
    // sample reaches in goniometerPoint.
    const auto radius = 0.9f * area.getWidth() * 0.5f;
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 0.5f);

    const int x = square.getX(), y = square.getY(), d = square.getWidth();
    const int middle = juce::roundToInt (centre.y);
    g.setColour (muted);
    // The letters follow goniometerPoint: mid at the top, side at the bottom, left and right at
    // the sides.
    g.drawText ("M", x, y - 6, d, 18, juce::Justification::centred, false);
    g.drawText ("L", x - 6, middle - 9, 18, 18, juce::Justification::centred, false);
    g.drawText ("R", x + d - 12, middle - 9, 18, 18, juce::Justification::centred, false);
    g.drawText ("S", x, y + d - 18, d, 18, juce::Justification::centred, false);
    separator (layout.goniometerSection);

    // Correlation: title, centre line and scale labels.
    const auto section = layout.correlationSection;
    const int t = juce::jmin (section.getHeight(), sectionTitleHeight);
    const int m = juce::jmin (section.getHeight() - t, sectionTitleHeight);
    const int row = section.getBottom() - m;
    const auto bar = getCorrelationBar();
    g.setColour (muted);
    g.drawText ("Correlation", section.getX(), section.getY(), section.getWidth(), t, juce::Justification::centred, false);
    // The centre line sits on the rounded centre, which getCorrelationReadout stays 3 px clear of.
    g.fillRect (static_cast<float> (juce::roundToInt (bar.getCentreX())), bar.getY(), 1.0f, bar.getHeight());
    g.drawText ("-1", section.getX(), row, 16, m, juce::Justification::centredLeft, false);
    g.drawText ("0", section.getX(), row, section.getWidth(), m, juce::Justification::centred, false);
    g.drawText ("+1", section.getRight() - 16, row, 16, m, juce::Justification::centredRight, false);
    separator (section);

    // Width: title and the labels of every other band.
    const auto widthSection = layout.widthSection;
    const auto bars = getWidthBars();
    const int slot = bandSlotWidth();
    g.setColour (muted);
    g.drawText ("Width / Octave", widthSection.getX(), widthSection.getY() + 2, widthSection.getWidth(),
                juce::jmax (juce::jmin (widthSection.getHeight(), sectionTitleHeight) - 2, 0), juce::Justification::centred, false);

    // Only even bands are labelled; each label is two slots wide, so it is centred on the boundary
    // between its band and the next.
    for (int band = 0; band < numBands; band += 2)
        g.drawText (bandLabels[static_cast<size_t> (band)], bars.getX() + 4 + band * slot, bars.getBottom(), 2 * slot, sectionTitleHeight,
                    juce::Justification::centred, false);
}
