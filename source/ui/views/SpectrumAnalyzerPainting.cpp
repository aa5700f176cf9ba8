/*
 * Paints the spectrum analyser from two cached images plus overlays that are redrawn on every
 * paint. A grid image is rendered when it is missing or when its render scale changes. A layer
 * image holds the curves, peak-hold lines, reference lines and target curve, and is rebuilt only
 * when marked dirty or when its format or size no longer match. When the layer's scale matches the
 * grid's, the grid and sub-bass glow are baked into an opaque layer; otherwise they are drawn
 * directly and a transparent layer goes on top. The probe, band highlights, hover readout and
 * piano key are then drawn over both images in component units.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/PixelScale.h"
#include "ui/views/FrequencyBands.h"
#include "ui/views/HoverReadout.h"
#include "ui/views/PianoStrip.h"
#include "ui/views/ReferenceLineLayer.h"

#include <cmath>

namespace
{
    const juce::Colour subBassGlowColour { 0xffff4400 };
    const juce::Colour rejectColour { 0xffe05a4f };

    // Clamps a proportion to 0 .. 1 and maps it to an 8-bit alpha: 0.4 gives 102, and 0.8 at
    // brightness 1.5 gives 1.2, which clamps to 255.
    juce::uint8 alphaOf (float proportion) noexcept
    {
        return static_cast<juce::uint8> (juce::roundToInt (juce::jlimit (0.0f, 1.0f, proportion) * 255.0f));
    }
}

//==============================================================================
SpectrumAnalyzer::CurveColours SpectrumAnalyzer::curveColours() const noexcept
{
    // With the sidechain shown as main, the reference pair takes the main slots and the usual pair
    // takes the ghost slots.
    if (sidechainAsMain)
        return { referencePrimaryColour, referenceSecondaryColour, primaryColour, secondaryColour };

    return { primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour };
}

float SpectrumAnalyzer::getLayerScale() const
{
    // Without high-DPI drawing the display's density is left out, never the UI scale: at display
    // scale 1 the layer is copied pixel for pixel at every UI scale.
    const auto scale = PixelScale::of (*this);
    return highDpi ? scale : scale / getDisplayScale();
}

bool SpectrumAnalyzer::layerSharesGridScale() const
{
    // Scales within 0.01 of each other count as equal, so a tiny rounding difference does not
    // force separate grid and layer images.
    return std::abs (getLayerScale() - gridRenderScale) <= 0.01f;
}

void SpectrumAnalyzer::ensureGridImage()
{
    // A new grid also dirties the layer, because a composed layer holds a copy of the old grid.
    if (gridImage.isNull() || updateRenderScale (gridRenderScale))
    {
        renderGridImage();
        markLayerDirty();
    }
}

//==============================================================================
void SpectrumAnalyzer::paintContent (juce::Graphics& g)
{
    ensureGridImage();

    // With nothing to draw into, the layer is dropped so that a later paint builds a fresh one,
    // and only the background shows.
    if (gridImage.isNull() || getWidth() < 1 || getHeight() < 1)
    {
        layerImage = {};
        g.fillAll (backgroundColour);
        return;
    }

    // When the layer shares the grid's resolution it is one opaque frame: grid, glow and curves.
    // Otherwise the grid is copied and the layer, with its own resolution, drawn over it.
    const auto composed = layerSharesGridScale();
    const auto scale = getLayerScale();
    const auto size = PixelScale::imageBounds (getWidth(), getHeight(), scale);
    const auto width = size.getWidth(), height = size.getHeight();
    // A composed frame covers every pixel with the grid and needs no alpha; a layer drawn over the
    // grid does.
    const auto format = composed ? juce::Image::RGB : juce::Image::ARGB;

    if (layerDirty || layerImage.isNull() || layerImage.getFormat() != format
        || layerImage.getWidth() != width || layerImage.getHeight() != height)
    {
        // A new transparent image starts cleared, and an opaque one is fully overwritten by the
        // grid copy; an ARGB image of the right size is reused after clearing.
        if (layerImage.getFormat() != format || layerImage.getWidth() != width || layerImage.getHeight() != height)
            layerImage = juce::Image (format, width, height, ! composed);
        else if (! composed)
            layerImage.clear (layerImage.getBounds());

        // Set before drawing, because layerPixels, plotToLayer and the fills read layerRenderScale
        // while this layer is being built.
        layerRenderScale = scale;
        juce::Graphics layer (layerImage);

        if (composed)
        {
            // Copying at pixel 0,0 is correct only because composed means the grid and layer share
            // one scale.
            layer.drawImageAt (gridImage, 0, 0);
            // The glow is in component units and is scaled into layer pixels here; the saved state
            // drops that transform before the curves, which apply their own through plotToLayer.
            const juce::Graphics::ScopedSaveState inComponentUnits (layer);
            layer.addTransform (juce::AffineTransform::scale (scale));
            drawSubBassGlow (layer);
        }

        renderLayers (layer);
        layerDirty = false;
    }

    if (! composed)
    {
        PixelScale::drawImage (g, gridImage, gridRenderScale);
        // Drawn under the layer so that the curves stay on top of the glow.
        drawSubBassGlow (g);
    }

    PixelScale::drawImage (g, layerImage, layerRenderScale);
    // These overlays follow the mouse and the probe, so they are drawn on every paint over the
    // cached layer instead of being baked into it.
    drawProbe (g);
    drawBandHighlights (g);
    drawHoverReadout (g);

    if (pianoKeyboard && hoverVisible)
        PianoStrip::drawHoveredKey (g, getPianoStripBounds(), frequencyAxis, hoverFrequencyHz,
                                    juce::Colour (ThemePalette::controlBlue));
}

juce::Rectangle<int> SpectrumAnalyzer::layerPixels (CurvePathBuilder::Lane lane) const noexcept
{
    // The pixels whose centres lie inside the lane, so that two lanes share no pixel.
    const auto edge = [scale = layerRenderScale] (float position)
    {
        // At scale 2 with plotX 10.3, 10.3 × 2 − 0.5 = 20.1 rounds up to 21, so pixel 20 (centre
        // 20.5, left of 20.6) is excluded.
        return static_cast<int> (std::ceil (position * scale - 0.5f));
    };

    const auto left = edge (plotX), top = edge (plotY + lane.top);
    // Width and height come from differences of edges, so two lanes meeting at one boundary join
    // with no gap and no overlap.
    return { left, top, edge (plotX + lane.width) - left, edge (plotY + lane.top + lane.height) - top };
}

juce::AffineTransform SpectrumAnalyzer::plotToLayer() const noexcept
{
    // Maps plot-relative path coordinates to layer pixels: first offset by the plot origin, then
    // scale, so a point x becomes (x + plotX) × scale.
    return juce::AffineTransform::translation (plotX, plotY).scaled (layerRenderScale);
}

void SpectrumAnalyzer::renderLayers (juce::Graphics& g)
{
    if (plotWidth <= 0.0f || plotHeight <= 0.0f)
        return;

    // Clips to the whole plot as one lane, so no layer draws outside it.
    g.reduceClipRegion (layerPixels ({ plotWidth, plotHeight, 0.0f }));

    // curveOrder sets the stacking: each later id paints over the earlier ones.
    for (const auto layerId : curveOrder.getOrder())
        drawLayer (g, layerId);
}

void SpectrumAnalyzer::drawLayer (juce::Graphics& g, int layerId)
{
    const auto colours = curveColours();
    // Primary curves are confined to the primary lane and secondary curves to the secondary lane.
    const auto upper = layerPixels (primaryLane()), lower = layerPixels (secondaryLane());

    switch (layerId)
    {
        case CurveOrder::ghost:
            if (ghostVisible && ! ghostPrimaryPath.isEmpty())
            {
                // Secondary first, so the primary ghost lies over it.
                if (secondaryVisible)
                    drawGhostCurve (g, ghostSecondaryPath, colours.ghostSecondary, lower);

                if (primaryVisible)
                    drawGhostCurve (g, ghostPrimaryPath, colours.ghostPrimary, upper);
            }
            break;

        case CurveOrder::primary:
            if (primaryVisible)
                drawCurve (g, primaryPath, colours.mainPrimary, upper);
            break;

        case CurveOrder::secondary:
            if (secondaryVisible)
                drawCurve (g, secondaryPath, colours.mainSecondary, lower);
            break;

        case CurveOrder::peakHold:
            if (! peakHold.enabled)
                break;

            // Ghost peaks go under the main peaks, and within each pair the primary is drawn last.
            if (ghostVisible)
            {
                if (secondaryVisible)
                    drawPeaks (peakHold.ghostSecondaryPath, peakStrokes.ghostSecondary, colours.ghostSecondary, lower);

                if (primaryVisible)
                    drawPeaks (peakHold.ghostPrimaryPath, peakStrokes.ghostPrimary, colours.ghostPrimary, upper);
            }

            if (secondaryVisible)
                drawPeaks (peakHold.mainSecondaryPath, peakStrokes.mainSecondary, colours.mainSecondary, lower);

            if (primaryVisible)
                drawPeaks (peakHold.mainPrimaryPath, peakStrokes.mainPrimary, colours.mainPrimary, upper);
            break;

        case CurveOrder::referenceLines:
        {
            // Reference lines are drawn in component units, so they are scaled into layer pixels
            // inside a saved state.
            const juce::Graphics::ScopedSaveState inComponentUnits (g);
            g.addTransform (juce::AffineTransform::scale (layerRenderScale));
            ReferenceLineLayer::draw (g, getPlotBounds(), frequencyAxis, getSlope(), splitSpectrum,
                                      { referenceLines, referenceLineCount });
            break;
        }

        case CurveOrder::targetCurve:
            if (targetCurve.valid && targetCurveVisible)
                drawTargetCurve (g);
            break;

        default:
            break;
    }
}

// The stroke is layerRenderScale pixels wide, which is one component unit; the lane clip keeps a
// curve from crossing into the other lane.
void SpectrumAnalyzer::strokeInLane (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (lane);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (layerRenderScale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  plotToLayer());
}

void SpectrumAnalyzer::drawCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane)
{
    if (path.isEmpty())
        return;

    // Brightness above 1 also brightens the colour; below 1 it only lowers the alpha.
    const auto brightColour = colour.withMultipliedBrightness (std::max (brightness, 1.0f));

    // fillMode 2 gives a solid fill at half alpha and 1 gives a ramp at 0.3; any other value draws
    // no fill.
    if (fillMode == 2)
        curveFill.fillSolid (fillTarget (lane), path, brightColour.withAlpha (alphaOf (0.5f * brightness)));
    else if (fillMode == 1)
        curveFill.fillRamp (fillTarget (lane), path, brightColour.withAlpha (alphaOf (0.3f * brightness)));

    // For example, alpha 200 at brightness 1.5 gives 300, which is capped at 255; at brightness
    // 0.5 it gives 100.
    const auto strokeAlpha = std::min (juce::roundToInt (static_cast<float> (colour.getAlpha()) * brightness), 255);
    strokeInLane (g, path, brightColour.withAlpha (static_cast<juce::uint8> (strokeAlpha)), lane);
}

CurveFill::Target SpectrumAnalyzer::fillTarget (juce::Rectangle<int> lane)
{
    // Fills write straight into layerImage rather than through a Graphics, so they depend on
    // layerRenderScale already being set for this layer.
    return { layerImage, layerRenderScale, getPlotBounds(), lane };
}

void SpectrumAnalyzer::drawPeaks (const juce::Path& path, CurveStroke& stroke, juce::Colour colour, juce::Rectangle<int> lane)
{
    if (path.isEmpty())
        return;

    // The stroke also draws directly into layerImage; its colour is moved 45% toward white so the
    // peaks stand apart from the curve.
    stroke.draw (layerImage, path, { plotToLayer(), layerRenderScale, lane },
                 colour.interpolatedWith (juce::Colours::white, 0.45f)
                       .withMultipliedBrightness (std::max (brightness, 1.0f))
                       .withAlpha (alphaOf (0.8f * brightness)));
}

void SpectrumAnalyzer::drawGhostCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane)
{
    // Ghost curves use fixed faint alphas and ignore brightness.
    curveFill.fillSolid (fillTarget (lane), path, colour.withAlpha (static_cast<juce::uint8> (0x14)));
    strokeInLane (g, path, colour.withAlpha (static_cast<juce::uint8> (0x59)), lane);
}

void SpectrumAnalyzer::drawTargetCurve (juce::Graphics& g)
{
    // The image covers the plot's pixels of the layer, so it is copied 1:1.
    const auto plot = layerPixels ({ plotWidth, plotHeight, 0.0f });

    if (plot.isEmpty())
        return;

    const auto colours = curveColours();
    // The key holds the colours and visibility that shape the cached image; a change to any of
    // them forces a rebuild.
    const TargetCurve::ImageKey key { colours.ghostPrimary, colours.ghostSecondary, primaryVisible, secondaryVisible };
    const auto& old = targetCurve.imageKey;
    const auto keyChanged = key.primaryColour != old.primaryColour || key.secondaryColour != old.secondaryColour
                         || key.primaryVisible != old.primaryVisible || key.secondaryVisible != old.secondaryVisible;

    // The image is rebuilt only when the dashes, the key, the scale or the plot's pixel size
    // change; otherwise the cached copy is reused.
    if (targetCurve.imageDirty || keyChanged || targetImageScale != layerRenderScale
        || targetImage.getWidth() != plot.getWidth() || targetImage.getHeight() != plot.getHeight())
    {
        targetImage = juce::Image (juce::Image::ARGB, plot.getWidth(), plot.getHeight(), true);
        juce::Graphics image (targetImage);
        // Shifts layer pixels by the plot's pixel origin, so image pixel 0,0 is the plot's
        // top-left layer pixel.
        const auto toImage = plotToLayer().translated (static_cast<float> (-plot.getX()), static_cast<float> (-plot.getY()));

        const auto drawDashes = [&] (const juce::Path& dashed, juce::Colour colour, CurvePathBuilder::Lane lane)
        {
            const juce::Graphics::ScopedSaveState saved (image);
            // The lane clip is moved into image coordinates the same way.
            image.reduceClipRegion (layerPixels (lane) - plot.getPosition());
            image.setColour (colour.withAlpha (0.7f));
            image.fillPath (dashed, toImage);
        };

        // Secondary first, so the primary dashes lie on top.
        if (secondaryVisible)
            drawDashes (targetCurve.secondaryDashed, key.secondaryColour, secondaryLane());

        if (primaryVisible)
            drawDashes (targetCurve.primaryDashed, key.primaryColour, primaryLane());

        // The key and scale are recorded only after a rebuild, so the next call compares against
        // what the image actually shows.
        targetCurve.imageKey = key;
        targetCurve.imageDirty = false;
        targetImageScale = layerRenderScale;
    }

    g.drawImageAt (targetImage, plot.getX(), plot.getY());
}

void SpectrumAnalyzer::drawSubBassGlow (juce::Graphics& g) const
{
    // Nothing is drawn when shownGlow gives zero or less, or when the plot has no height.
    if (shownGlow (subBassLevel) <= 0.0f || plotHeight <= 0.0f)
        return;

    // For a 600-wide plot at level 0.5, the glow is 54 units wide with alpha 0.225, fading to
    // transparent at its right edge.
    const auto glowWidth = plotWidth * 0.18f * subBassLevel;
    const auto colour = subBassGlowColour.withAlpha (0.45f * subBassLevel);
    g.setGradientFill ({ colour, plotX, 0.0f, colour.withAlpha (0.0f), plotX + glowWidth, 0.0f, false });
    g.fillRect (juce::Rectangle<float> (plotX, plotY, glowWidth, plotHeight));
}

//==============================================================================
void SpectrumAnalyzer::drawProbe (juce::Graphics& g) const
{
    if (! probe.active || probe.bandPath.isEmpty())
        return;

    // The probe is drawn live in component units, over the layer.
    const auto plot = getPlotBounds();

    {
        // The response may reach past the plot whatever the level range; it stays inside.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plot.getSmallestIntegerContainer());
        const auto toPlot = juce::AffineTransform::translation (plotX, plotY);
        g.setColour (probe.colour.withAlpha (static_cast<juce::uint8> (0x26)));
        g.fillPath (probe.bandPath, toPlot);
        g.setColour (probe.colour.withAlpha (static_cast<juce::uint8> (0xcc)));
        g.strokePath (probe.bandPath, juce::PathStrokeType (1.5f), toPlot);
    }

    // The label box is 16 tall with its bottom 6 above the 0 dB line, centred on the probe
    // frequency; constrainedWithin slides it back inside the plot near the edges.
    const auto labelWidth = static_cast<float> (probe.labelWidth);
    const auto centreX = frequencyAxis.positionForFrequency (probe.frequencyHz, plotWidth) + plotX;
    const auto zeroDbY = frequencyAxis.positionForLevel (0.0f, plotY, plotHeight);
    const auto box = juce::Rectangle<float> (centreX - labelWidth / 2.0f, zeroDbY - 22.0f, labelWidth, 16.0f)
                         .constrainedWithin (plot);

    g.setColour (backgroundColour.withAlpha (static_cast<juce::uint8> (0xbf)));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (probe.colour);
    g.setFont (getMonoBoldFont (12.0f));
    g.drawText (probe.label, box, juce::Justification::centred, true);
}

void SpectrumAnalyzer::drawBandHighlights (juce::Graphics& g) const
{
    const auto xOf = [this] (float f) { return frequencyAxis.positionForFrequency (f, plotWidth) + plotX; };
    const auto clampHz = [this] (float f) { return juce::jlimit (frequencyAxis.minHz, frequencyAxis.maxHz, f); };

    // The hover hint is a strip 16 tall at the top, shown only while no band is being auditioned.
    if (bandHints && hoveredBand >= 0 && auditionBand < 0)
    {
        const auto& band = frequencyBands[static_cast<size_t> (hoveredBand)];
        const auto x1 = xOf (clampHz (band.lowHz)), x2 = xOf (clampHz (band.highHz));
        g.setColour (juce::Colour (ThemePalette::controlBlue).withAlpha (static_cast<juce::uint8> (0x2e)));
        g.fillRect (juce::Rectangle<float> (x1, 3.0f, x2 - x1, 16.0f));
    }

    if (auditionBand < 0)
        return;

    // Edges are clamped to the axis; if lo >= hi, the band is empty or entirely outside the axis,
    // and nothing is drawn.
    const auto lo = clampHz (auditionLowHz), hi = clampHz (auditionHighHz);

    if (lo >= hi)
        return;

    const auto colour = auditionReject ? rejectColour : juce::Colour (ThemePalette::controlBlue);
    const auto x1 = xOf (lo), x2 = xOf (hi);
    // The tint fades from the top of the plot to transparent at the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (static_cast<juce::uint8> (0x26)), plotY,
                                                       colour.withAlpha (static_cast<juce::uint8> (0)), plotY + plotHeight));
    g.fillRect (juce::Rectangle<float> (x1, plotY, x2 - x1, plotHeight));

    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x99)));

    for (const auto edgeHz : { auditionLowHz, auditionHighHz })
    {
        // An edge at or beyond either axis limit gets no line; only edges strictly inside the axis
        // range are marked.
        if (edgeHz <= frequencyAxis.minHz || edgeHz >= frequencyAxis.maxHz)
            continue;

        const auto x = xOf (edgeHz);

        // Rejected bands get dashed edges; passed bands get a solid line one unit wide, snapped to
        // a whole unit.
        if (auditionReject)
        {
            const float dashes[] { 4.0f, 3.0f };
            g.drawDashedLine ({ x, plotY, x, plotY + plotHeight }, dashes, 2, 1.0f);
        }
        else
        {
            g.fillRect (juce::Rectangle<float> (std::floor (x), plotY, 1.0f, plotHeight));
        }
    }
}

void SpectrumAnalyzer::drawHoverReadout (juce::Graphics& g) const
{
    if (! hoverVisible)
        return;

    g.setColour (juce::Colour (ThemePalette::textMuted).withAlpha (static_cast<juce::uint8> (0x66)));
    g.fillRect (juce::Rectangle<float> (std::floor (hoverX), plotY, 1.0f, plotHeight));

    // In split view each half shows the full level range.
    const auto laneHeight = splitSpectrum ? plotHeight / 2.0f : plotHeight;

    if (splitSpectrum)
    {
        // The hover level is marked at the same dB in both halves, so both lanes show it.
        for (const auto laneTop : { plotY, plotY + laneHeight })
            g.fillRect (juce::Rectangle<float> (plotX, std::floor (frequencyAxis.positionForLevel (hoverDb, laneTop, laneHeight)),
                                                plotWidth, 1.0f));
    }
    else
    {
        g.fillRect (juce::Rectangle<float> (plotX, std::floor (hoverY), plotWidth, 1.0f));
    }

    if (! showTooltip)
        return;

    const auto colours = curveColours();
    const auto& input = analysis.getMainInput();
    // The nearest FFT bin to the hover frequency: at 48000 Hz with size 8192, 1000 Hz gives
    // 170.67, which rounds to bin 171; the result is clamped to the bin range.
    const auto binWidth = sampleRate / analysis.getFftSize();
    const auto bin = juce::jlimit (0, analysis.getNumBins() - 1, juce::roundToInt (hoverFrequencyHz / binWidth));

    const auto drawDot = [&] (const std::vector<float>& curve, float laneTop, juce::Colour colour)
    {
        // A curve shorter than the bin gets no dot.
        if (static_cast<size_t> (bin) >= curve.size())
            return;

        // A non-finite level reads as the floor, and the dot is clamped into its lane.
        const auto level = std::isfinite (curve[static_cast<size_t> (bin)]) ? curve[static_cast<size_t> (bin)] : frequencyAxis.minDb;
        const auto y = juce::jlimit (laneTop, laneTop + laneHeight, frequencyAxis.positionForLevel (level, laneTop, laneHeight));
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xe6)));
        g.fillEllipse (hoverX - 3.0f, y - 3.0f, 6.0f, 6.0f);
    };

    if (primaryVisible)
        drawDot (input.analysisPrimary, plotY, colours.mainPrimary);

    if (secondaryVisible)
        drawDot (input.analysisSecondary, splitSpectrum ? plotY + laneHeight : plotY, colours.mainSecondary);

    const juce::String lines[] { HoverReadout::frequencyText (hoverFrequencyHz), HoverReadout::levelText (hoverDb),
                                 HoverReadout::noteName (hoverFrequencyHz) };
    const auto font = getMonoFont (14.0f);
    const auto lineHeight = std::ceil (font.getHeight());
    auto widest = 0.0f;

    for (const auto& line : lines)
        widest = std::max (widest, font.getStringWidthFloat (line));

    // The box is at least 146 wide; a wider line widens it, keeping 10 units of padding on each
    // side.
    const auto boxWidth = std::max (146.0f, widest + 20.0f);
    const auto boxHeight = 3.0f * lineHeight + 26.0f;
    // The box sits 12 to the right of the cursor and flips to the left if it would pass the plot's
    // right edge; both axes are then clamped into the plot, above the cursor where there is room.
    auto x = hoverX + 12.0f;

    if (x + boxWidth > plotX + plotWidth)
        x = hoverX - boxWidth - 12.0f;

    x = std::max (plotX, std::min (x, plotX + plotWidth - boxWidth));
    const auto y = std::max (plotY, std::min (hoverY - boxHeight - 8.0f, plotY + plotHeight - boxHeight));
    const juce::Rectangle<float> box (x, y, boxWidth, boxHeight);

    g.setColour (backgroundColour.withAlpha (static_cast<juce::uint8> (0xe6)));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (ThemePalette::outline).withAlpha (static_cast<juce::uint8> (0x80)));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    g.setFont (font);
    const auto textX = std::floor (x) + 10.0f;
    // At the minimum width the text area is 146 − 20 = 126.
    const auto textWidth = boxWidth > 146.0f ? widest : 126.0f;
    // Rows are lineHeight + 4 tall, starting 7 in, which leaves 7 below the last row in the box of
    // 3 × lineHeight + 26.
    const float lineTops[] { y + 7.0f, y + lineHeight + 11.0f, y + 7.0f + 2.0f * (lineHeight + 4.0f) };
    const juce::uint32 lineColours[] { ThemePalette::textSecondary, ThemePalette::textSecondary, ThemePalette::accentGreen };

    for (size_t i = 0; i < 3; ++i)
    {
        g.setColour (juce::Colour (lineColours[i]));
        g.drawText (lines[i], juce::Rectangle<float> (textX, lineTops[i], textWidth, lineHeight + 4.0f),
                    juce::Justification::centredLeft, true);
    }
}
