#include "ui/views/WaterfallView.h"

#include "ui/kit/ThemePalette.h"
#include "ui/views/AxisLabels.h"
#include "ui/views/RingIndex.h"
#include "ui/views/SpectrumInput.h"

#include <algorithm>
#include <cmath>

namespace
{

    /** The level of a plot column from a curve of one level per bin, given the bin positions of
        the column's left edge, centre and right edge. A column wider than a bin shows the
        strongest bin whose centre it holds (a tone's narrow peak never falls between columns);
        a narrower one interpolates between the two bins around its centre.
    */
    float columnLevel (const std::vector<float>& curve, double leftEdge, double centre, double rightEdge)
    {
        const int lastBin = (int) curve.size() - 1;

        if (rightEdge - leftEdge > 1.0)
        {
            const int last = juce::jmin ((int) std::floor (rightEdge), lastBin);
            const int first = juce::jlimit (0, last, (int) std::ceil (leftEdge));
            return *std::max_element (curve.begin() + first, curve.begin() + last + 1);
        }

        const int i = juce::jlimit (0, lastBin, (int) std::floor (centre));
        const float fraction = (float) juce::jlimit (0.0, 1.0, centre - i);
        const float lower = curve[(size_t) i];
        const float upper = curve[(size_t) juce::jmin (i + 1, lastBin)];
        return lower + (upper - lower) * fraction;
    }

    /** The faint lines under the labelled ones: their alpha is 0.72 of the grid colour's. */
    juce::Colour faintGridColour (juce::Colour grid)
    {
        return grid.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (grid.getAlpha() * 0.72f)));
    }
}

WaterfallView::WaterfallView()
    : AudioVisualizerBase (queueCapacity, initialHistoryLength)
{
    setOpaque (true);
    engine.setRelease (0.0f);
    colourTable = WaterfallColourMaps::buildTable (colourScheme);
    applyThemeColours();

    // Configured here whatever the defaults are: setFftOrder() skips an unchanged order.
    configureAnalysis (defaultFftOrder);
}

WaterfallView::~WaterfallView()
{
    stopTimer();
}

//==============================================================================
void WaterfallView::setFftOrder (int order)
{
    order = juce::jlimit (minFftOrder, maxFftOrder, order);

    if (order != fftOrder)
        configureAnalysis (order);
}

void WaterfallView::configureAnalysis (int order)
{
    fftOrder = order;
    fftSize = 1 << order;
    numBins = fftSize / 2 + 1;
    updateHopSize();

    engine.init (order, minDb);
    engine.setChannelMode (channelMode);
    engine.setSampleRate (sampleRate);
    reassignment.prepare (order, sampleRate, minDb);

    // Every window is the newest fftSize frames in arrival order, whatever one drain brings; the
    // queue keeps its capacity and only drops what waits in it.
    setHistoryLength (SpectrumInput::historyLengthFor (fftSize, fifo));
    resetFifo();
    hopAccumulator = 0;
    warmUpFrames = fftSize;

    const auto bins = (size_t) numBins;
    primaryCurve.assign (bins, minDb);
    secondaryCurve.assign (bins, minDb);
    tonalAverage.assign (bins, 0.0f);
    windowLeft.assign ((size_t) fftSize, 0.0f);
    windowRight.assign ((size_t) fftSize, 0.0f);

    updateFrequencyRange();
    clear();
}

void WaterfallView::setScrollSpeed (int newRowsPerSecond)
{
    rowsPerSecond = juce::jlimit (minRowsPerSecond, maxRowsPerSecond, newRowsPerSecond);
    updateHopSize();
    hopAccumulator = 0;
}

void WaterfallView::setColourScheme (int scheme)
{
    scheme = juce::jlimit (0, WaterfallColourMaps::numSchemes - 1, scheme);

    if (scheme == colourScheme)
        return;

    colourScheme = scheme;
    colourTable = WaterfallColourMaps::buildTable (scheme);
    picture.recolour (colourTable, backgroundColour);
    repaint();
}

void WaterfallView::setChannelMode (int mode)
{
    mode = (mode >= SpectrumEngine::leftRight && mode <= SpectrumEngine::monoSum) ? mode : SpectrumEngine::midSide;

    if (mode == channelMode)
        return;

    channelMode = mode;
    engine.setChannelMode (mode);
    tonalAverage.assign (tonalAverage.size(), 0.0f);
    clear();
}

void WaterfallView::setReassign (bool shouldReassign)
{
    if (shouldReassign == reassign)
        return;

    reassign = shouldReassign;
    clear();
}

void WaterfallView::setFrozen (bool shouldBeFrozen)
{
    frozen = shouldBeFrozen;
}

void WaterfallView::setBrightness (float newBrightness)
{
    if (! std::isfinite (newBrightness))
        return;

    brightness = juce::jlimit (0.0f, maxBrightness, newBrightness);
    repaint();
}

void WaterfallView::applyThemeColours()
{
    backgroundColour = juce::Colour (ThemePalette::background);
    labelColour = juce::Colour (ThemePalette::textMuted);
    gridColour = juce::Colour (ThemePalette::border).withAlpha ((juce::uint8) 0x80);
    clear();
}

void WaterfallView::clear()
{
    picture.clear (backgroundColour);
    repaint();
}

//==============================================================================
void WaterfallView::updateHopSize() noexcept
{
    const auto hop = std::lround (sampleRate / rowsPerSecond);
    hopSize = juce::jmax (1, (int) juce::jmin ((long) fftSize, hop));
}

void WaterfallView::updateFrequencyRange() noexcept
{
    const auto binWidth = (float) (sampleRate / fftSize);
    axis.minHz = juce::jmax (lowestFrequency, binWidth > 0.0f ? binWidth : lowestFrequency);
    axis.maxHz = highestFrequency;
    axis.log2Span = axis.maxHz > axis.minHz ? std::log2 (axis.maxHz / axis.minHz) : 0.0f;
    axis.minDb = minDb;
    axis.maxDb = maxDb;
    axis.scale = FrequencyAxis::logarithmic;
}

void WaterfallView::sampleRateChanged()
{
    // The history, the tonal average and the picture hold the old rate's frequencies: a new rate
    // starts the analysis afresh, with its warm-up.
    if (sampleRate != engine.getSampleRate())
        configureAnalysis (fftOrder);
}

void WaterfallView::tookUpAfterRest()
{
    // The history ends with the frames from before the rest: rows wait for a whole new window.
    hopAccumulator = 0;
    warmUpFrames = fftSize;
}

//==============================================================================
void WaterfallView::processNewSamples (int numNewFrames)
{
    if (frozen || ! isVisible() || numNewFrames <= 0)
        return;

    if (warmUpFrames > 0)
    {
        warmUpFrames = juce::jmax (0, warmUpFrames - numNewFrames);

        if (warmUpFrames > 0)
            return;
    }

    hopAccumulator += numNewFrames;

    if (hopAccumulator < hopSize)
        return;

    const int rows = hopAccumulator / hopSize;
    hopAccumulator %= hopSize;

    if (picture.isEmpty())
        return;

    // One spectrum per tick, however many hops have passed; at most four rows show it.
    computeRow();

    bool changed = false;

    for (int i = 0; i < juce::jmin (rows, maxRowsPerTick); ++i)
        changed = picture.addRow (rowValues, minDb, maxDb, brightness, colourTable) || changed;

    // A silence that has filled the picture leaves it as it is.
    needsRepaint = needsRepaint || changed;
}

void WaterfallView::copyNewestWindow() noexcept
{
    // The newest fftSize frames in arrival order; a sample that is not finite reads as silence,
    // so that it darkens no row and leaves nothing behind in the tonal average.
    const int length = fifo.getHistoryLength();
    int index = ringIndex (fifo.getHistoryWritePosition() - fftSize, length);
    const float* const left = fifo.getHistory (0);
    const float* const right = fifo.getHistory (1);

    for (size_t i = 0; i < windowLeft.size(); ++i)
    {
        windowLeft[i] = std::isfinite (left[index]) ? left[index] : 0.0f;
        windowRight[i] = std::isfinite (right[index]) ? right[index] : 0.0f;
        index = index + 1 < length ? index + 1 : 0;
    }
}

void WaterfallView::computeRow()
{
    rowValues.resize ((size_t) picture.getWidth());
    copyNewestWindow();

    if (reassign && channelMode != SpectrumEngine::tonalTransient)
        reassignment.computeRow (windowLeft.data(), windowRight.data(), channelMode, axis, rowValues);
    else
        computePlainRow();
}

void WaterfallView::computePlainRow()
{
    engine.processFrame (windowLeft.data(), windowRight.data(), fftSize, 0, primaryCurve, secondaryCurve, tonalAverage);

    std::fill (rowValues.begin(), rowValues.end(), minDb);
    const double binWidth = sampleRate / fftSize;

    if (binWidth <= 0.0)
        return;

    const auto width = (double) rowValues.size();

    // The bin position (fractional bin index) of a column position on the logarithmic axis.
    const auto binAt = [&] (double column)
    {
        return juce::jmin ((double) axis.maxHz, axis.minHz * std::exp2 (column / width * axis.log2Span)) / binWidth;
    };

    for (size_t j = 0; j < rowValues.size(); ++j)
        rowValues[j] = columnLevel (primaryCurve, binAt ((double) j - 0.5), binAt ((double) j), binAt ((double) j + 0.5));
}

//==============================================================================
void WaterfallView::resized()
{
    plotArea = { plotLeft, plotTop,
                 juce::jmax (0, getWidth() - plotLeft - plotRight),
                 juce::jmax (0, getHeight() - plotTop - plotBottom) };

    // A new size starts a new, empty picture: its rows would not fit the new columns.
    picture.setSize (plotArea.getWidth(), plotArea.getHeight(), backgroundColour);
    updateFrequencyRange();
}

const std::vector<float>& WaterfallView::gridFrequencies()
{
    static const std::vector<float> frequencies = []
    {
        std::vector<float> f;

        for (int hz = 10; hz < 100; hz += 10)     f.push_back ((float) hz);
        for (int hz = 100; hz < 1000; hz += 100)  f.push_back ((float) hz);
        for (int hz = 1000; hz <= 20000; hz += 500) f.push_back ((float) hz);

        return f;
    }();

    return frequencies;
}

void WaterfallView::paintContent (juce::Graphics& g)
{
    g.setColour (backgroundColour);

    if (picture.isEmpty())
    {
        g.fillAll();
        return;
    }

    // The picture is opaque: only the margins around it need the background.
    juce::RectangleList<int> margins (getLocalBounds());
    margins.subtract (plotArea);
    g.fillRectList (margins);

    picture.setDeviceScale (g.getInternalContext().getPhysicalPixelScaleFactor(), colourTable, backgroundColour);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    picture.draw (g, plotArea.getX(), plotArea.getY());

    paintGrid (g);
    paintLabels (g);
}

void WaterfallView::paintGrid (juce::Graphics& g) const
{
    g.setColour (faintGridColour (gridColour));
    const auto width = (float) plotArea.getWidth();

    for (const auto frequency : gridFrequencies())
        if (frequency >= axis.minHz && frequency <= axis.maxHz)
            g.fillRect ((int) std::lround ((float) plotArea.getX() + axis.positionForFrequency (frequency, width)),
                        plotArea.getY(), 1, plotArea.getHeight());
}

void WaterfallView::paintLabels (juce::Graphics& g) const
{
    g.setFont (juce::Font (12.0f));
    const auto width = (float) plotArea.getWidth();

    for (const auto& label : AxisLabels::logarithmicFrequencies)
    {
        if (label.value < axis.minHz || label.value > axis.maxHz)
            continue;

        const float x = (float) plotArea.getX() + axis.positionForFrequency (label.value, width);

        g.setColour (gridColour);
        g.fillRect ((int) std::lround (x), plotArea.getY(), 1, plotArea.getHeight());

        g.setColour (labelColour);
        g.drawText (label.text, juce::Rectangle<int> ((int) x - 18, plotArea.getBottom() + 2, 36, 14),
                    juce::Justification::centred, false);
    }
}
