#include "ui/views/OscilloscopeView.h"

#include "services/UserSettings.h"
#include "ui/kit/HintManager.h"
#include "ui/kit/PixelScale.h"
#include "ui/kit/ShortcutAction.h"
#include "ui/kit/ThemePalette.h"
#include "ui/preferences/CurveOrder.h"
#include "ui/views/RingIndex.h"
#include "ui/views/ScopeBackground.h"
#include "ui/views/ScopeStretch.h"
#include "ui/views/ScopeTimeline.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int colourChunkFrames = 512;
    constexpr float minVerticalScale = 0.1f, maxVerticalScale = 5.0f;
    constexpr float maxBrightness = 2.0f;
    constexpr juce::uint8 gridAlpha = 0x80;
    constexpr float headBandShare = 0.02f;  // the write head's fading band, of the plot's width

    const std::vector<int> defaultTraceOrder { 0, 1, 2 };

    // While the window is dragged sideways. (JUCE's dragging hand is decoded from an embedded
    // GIF by a decoder that reads outside its table; the system's own cursor needs no decoding.)
    const auto dragCursor = juce::MouseCursor::LeftRightResizeCursor;

    bool isTracePermutation (const std::vector<int>& order)
    {
        return order.size() == defaultTraceOrder.size()
            && std::is_permutation (order.begin(), order.end(), defaultTraceOrder.begin());
    }

    /** White over a dark background; on a light one white would vanish, so the theme's text colour. */
    juce::Colour writeHeadColour (juce::Colour background)
    {
        const auto ink = background.getPerceivedBrightness() > 0.5f ? juce::Colour (ThemePalette::text) : juce::Colours::white;
        return ink.withAlpha ((juce::uint8) 0xcc);
    }

    /** Keeps the image when it has the format and pixel size already (a zoom or pan step draws
        over it), else makes a new one. Its pixels are left as they are. */
    void keepOrMakeImage (juce::Image& image, juce::Image::PixelFormat format, juce::Rectangle<int> bounds)
    {
        if (! image.isValid() || image.getFormat() != format || image.getBounds() != bounds)
            image = juce::Image (format, bounds.getWidth(), bounds.getHeight(), false);
    }
}

OscilloscopeView::OscilloscopeView()
    : AudioVisualizerBase (queueFrames, historyFrames),
      primaryColour (ThemePalette::accentGreen),
      secondaryColour (ThemePalette::accentYellow),
      referencePrimaryColour (ThemePalette::accentBlue),
      referenceSecondaryColour (ThemePalette::accentPink)
{
    setOpaque (true);
    applyThemeColours();
    loadTraceOrder();
}

OscilloscopeView::~OscilloscopeView()
{
    stopTimer();
    hint.release();
}

//==============================================================================
void OscilloscopeView::pushSamples (const juce::AudioBuffer<float>& buffer)
{
    AudioVisualizerBase::pushSamples (buffer);
}

void OscilloscopeView::setSampleRate (double newSampleRate)
{
    AudioVisualizerBase::setSampleRate (newSampleRate);
}

void OscilloscopeView::setTransportState (double ppqPositionAtBlockEnd, bool isPlaying, double loopLength)
{
    ppqPosition.store (ppqPositionAtBlockEnd);
    transportPlaying.store (isPlaying);
    loopLengthQuarterNotes.store (loopLength);
}

void OscilloscopeView::setTransportTimeline (bool hasMusicalPosition, double loopStart)
{
    hostHasPosition.store (hasMusicalPosition);
    loopStartQuarterNotes.store (loopStart);
}

void OscilloscopeView::setTransportMetre (const HostMetre& metre)
{
    hostBarLength.store (ScopeTimeline::barLengthOf (metre.numerator, metre.denominator));
    lastBarStartQuarterNotes.store (metre.lastBarStartPpq);
    hostBarCount.store (metre.barCount);
}

//==============================================================================
void OscilloscopeView::setPrimaryVisible (bool visible)
{
    primaryVisible = visible;
    markTracesDirty();
}

void OscilloscopeView::setSecondaryVisible (bool visible)
{
    secondaryVisible = visible;
    markTracesDirty();
}

void OscilloscopeView::setGhostVisible (bool)
{
    repaint(); // no ghost trace here
}

void OscilloscopeView::setFrozen (bool shouldBeFrozen)
{
    frozen = shouldBeFrozen;
}

void OscilloscopeView::setChannelMode (int mode)
{
    channelMode = (mode >= 1 && mode <= 3) ? mode : 0;
    channelSplit.resetEnvelopes();
    recentSplit.resetEnvelopes();
    markTracesDirty();
}

void OscilloscopeView::setSidechainPresent (bool) {}

void OscilloscopeView::setSidechainAsMain (bool sidechainIsMain)
{
    sidechainAsMain = sidechainIsMain;
    markTracesDirty();
}

//==============================================================================
void OscilloscopeView::setVerticalScale (float scale)
{
    if (! std::isfinite (scale))
        return;

    verticalScale = juce::jlimit (minVerticalScale, maxVerticalScale, scale);
    traceDirty = true;
    renderBackground();
    repaint();
}

void OscilloscopeView::setTimeDivision (int division)
{
    timeDivision = juce::jlimit (0, ScopeTimeline::numDivisions - 1, division);
    updateWindowLength();
    clearTraces();
}

void OscilloscopeView::setTempoBpm (double bpm)
{
    if (! std::isfinite (bpm))
        return;

    hostTempoBpm = bpm;
    const double tempo = juce::jlimit (ScopeTimeline::minTempoBpm, ScopeTimeline::maxTempoBpm, bpm);

    if (std::abs (tempo - tempoBpm) >= 0.01)
    {
        tempoBpm = tempo;
        updateWindowLength();
    }
}

void OscilloscopeView::setSpectralColoring (bool enabled)
{
    spectralColoring = enabled;
    markTracesDirty();
}

void OscilloscopeView::setSplitView (bool split)
{
    splitView = split;
    traceDirty = true;
    renderBackground();
    repaint();
}

void OscilloscopeView::setBrightness (float newBrightness)
{
    if (! std::isfinite (newBrightness))
        return;

    brightness = juce::jlimit (0.0f, maxBrightness, newBrightness);
    markTracesDirty();
}

//==============================================================================
void OscilloscopeView::applyThemeColours()
{
    backgroundColour = juce::Colour (ThemePalette::background);
    gridColour = juce::Colour (ThemePalette::border).withAlpha (gridAlpha);
    labelColour = juce::Colour (ThemePalette::textMuted);
    traceDirty = true;
    renderBackground();
    repaint();
}

void OscilloscopeView::setTraceColours (juce::Colour primary, juce::Colour secondary,
                                        juce::Colour referencePrimary, juce::Colour referenceSecondary)
{
    primaryColour = primary;
    secondaryColour = secondary;
    referencePrimaryColour = referencePrimary;
    referenceSecondaryColour = referenceSecondary;
    markTracesDirty();
}

void OscilloscopeView::setTraceOrder (const std::vector<int>& order)
{
    traceOrder = isTracePermutation (order) ? order : defaultTraceOrder;
    markTracesDirty();
}

void OscilloscopeView::loadTraceOrder()
{
    std::vector<int> order;

    for (const int id : CurveOrder::parseText (UserSettings::loadCurveDrawOrder()))
        if (id <= CurveOrder::secondary)
            order.push_back (id);

    traceOrder = isTracePermutation (order) ? order : defaultTraceOrder;
}

void OscilloscopeView::clearTraces()
{
    for (auto* buffer : { &primaryTrace, &secondaryTrace, &primaryHue, &secondaryHue })
        std::fill (buffer->begin(), buffer->end(), 0.0f);

    writePosition = drawnExtent = loopFrames = framesAvailable = spectralProgress = hostReach = 0;

    if (traceImage.isValid())
        traceImage.clear (traceImage.getBounds());

    repaint();
}

void OscilloscopeView::markTracesDirty()
{
    traceDirty = true;
    repaint();
}

void OscilloscopeView::updateWindowLength()
{
    windowMs = ScopeTimeline::windowLengthMs (tempoBpm, timeDivision, barLength);
    renderBackground();
    repaint();
}

int OscilloscopeView::shownDivision() const noexcept
{
    return ScopeTimeline::fittingDivision (tempoBpm, timeDivision, sampleRate, fifo.getHistoryLength(), barLength);
}

float OscilloscopeView::getCapturedSpanMs() const noexcept
{
    const int history = fifo.getHistoryLength();
    const float shownMs = ScopeTimeline::windowLengthMs (tempoBpm, shownDivision(), barLength);

    if (static_cast<double> (shownMs) * sampleRate / 1000.0 > history)
        return ScopeTimeline::spanMs (history, sampleRate);

    return shownMs;
}

//==============================================================================
void OscilloscopeView::processNewSamples (int numNewFrames)
{
    if (frozen || ! isVisible() || numNewFrames <= 0)
        return;

    const double fs = sampleRate;
    const int historyLength = fifo.getHistoryLength();

    if (fs <= 0.0 || static_cast<double> (windowMs) * fs / 1000.0 <= 0.0 || historyLength < 1)
        return;

    if (framesAvailable < historyLength)
        framesAvailable += numNewFrames;

    // A new metre from the host changes the bar divisions' length as a new tempo does.
    if (const double bars = hostBarLength.load(); bars != barLength)
    {
        barLength = bars;
        updateWindowLength();
    }

    if (! resizeWindow (ScopeTimeline::windowFrames (ScopeTimeline::windowLengthMs (tempoBpm, shownDivision(), barLength), fs, historyLength)))
        return;

    keepRecentFrames (numNewFrames);

    if (transportPlaying.load())
    {
        hasPlayed = true;

        if (followsHostPosition (numNewFrames))
            captureSynchronised (numNewFrames);
        else
            captureFreeRunning (numNewFrames);
    }
    else if (! hasPlayed)
    {
        captureFreeRunning (numNewFrames);
    }
}

bool OscilloscopeView::followsHostPosition (int newFrames)
{
    const auto ppq = ppqPosition.load();

    // A position that stays where it is while frames arrive is a host that does not move: after
    // more frames than one tick can take, the view runs free as with no position at all.
    if (ppq == lastHostPpq)
        framesAtSamePosition = juce::jmin (framesAtSamePosition + newFrames, standingFrames + 1);
    else
        framesAtSamePosition = 0;

    lastHostPpq = ppq;

    return hostHasPosition.load() && std::isfinite (ppq) && ScopeTimeline::isUsable (hostTempoBpm, sampleRate)
        && framesAtSamePosition <= standingFrames;
}

bool OscilloscopeView::resizeWindow (int frames)
{
    if (frames != windowFrames)
    {
        // A new tempo or rate: what is drawn keeps its place in the beat, and the write head goes on
        // from there to wherever the host is.
        for (auto* buffer : { &primaryTrace, &secondaryTrace, &primaryHue, &secondaryHue })
            ScopeStretch::stretch (*buffer, frames);

        for (auto* position : { &writePosition, &drawnExtent, &loopFrames, &spectralProgress, &hostReach })
            *position = ScopeStretch::position (*position, windowFrames, frames);

        windowFrames = frames;
        traceDirty = true;
    }

    return windowFrames >= 1;
}

ScopeChannelSplit::HistoryRing OscilloscopeView::historyFrom (int historyFrame) const noexcept
{
    return { fifo.getHistory (0), fifo.getHistory (1), fifo.getHistoryLength(), historyFrame };
}

void OscilloscopeView::writeFrames (int windowPosition, int historyFrame, int count)
{
    channelSplit.processRing (channelMode, historyFrom (historyFrame),
                              { primaryTrace.data(), secondaryTrace.data(), windowFrames, windowPosition }, count);
}

void OscilloscopeView::keepRecentFrames (int newFrames)
{
    const int count = juce::jmin (newFrames, fifo.getHistoryLength());
    recentSplit.processRing (channelMode, historyFrom (ringIndex (fifo.getHistoryWritePosition() - count, fifo.getHistoryLength())),
                             { recentPrimary.data(), recentSecondary.data(), recentFrames, recentWrite }, count);
    recentWrite = (recentWrite + count) % recentFrames;
    recentHeld = juce::jmin (recentFrames, recentHeld + count);
}

void OscilloscopeView::captureSynchronised (int newFrames)
{
    const double fs = sampleRate;
    const ScopeTimeline::HostPosition position { ppqPosition.load(), loopStartQuarterNotes.load(), loopLengthQuarterNotes.load(),
                                                 barLength, lastBarStartQuarterNotes.load(), hostBarCount.load() };
    const int historyLength = fifo.getHistoryLength();

    // Where the newest frame belongs, which below the tempo range lies past the window's end (the
    // window is that of the lowest tempo): the frames up to the end are the ones before it.
    const int hostNewest = ScopeTimeline::syncPosition (position, shownDivision(), hostTempoBpm, fs, historyLength);
    const int newest = juce::jmin (hostNewest, framesAvailable);
    const int target = juce::jmin (newest, windowFrames);

    loopFrames = ScopeTimeline::loopFrames (position.loopLengthPpq, hostTempoBpm, fs, windowFrames);
    const int passFrames = loopFrames > 0 ? loopFrames : windowFrames;

    const int old = writePosition;
    const int windowStartFrame = ringIndex (fifo.getHistoryWritePosition() - newest, historyLength);
    int firstFilled = -1;

    // A tick of at least a pass, or a step back that is no jitter, starts a new pass: the
    // frames before it finish the old one first.
    if (newFrames >= passFrames || (target < old && ! ScopeTimeline::isJitter (old - target, newFrames, passFrames, fs)))
    {
        finishPass (newFrames >= passFrames ? target : old, juce::jmin (newFrames, framesAvailable) - newest,
                    passFrames, windowStartFrame);
        firstFilled = 0;
    }
    else if (target > old)
    {
        firstFilled = old;
    }

    if (firstFilled >= 0)
    {
        writePosition = target;
        writeFrames (firstFilled, (windowStartFrame + firstFilled) % historyLength, target - firstFilled);

        const int firstColoured = spectralColoring ? colourSynchronised (target) : target;
        redrawColumns (juce::jmin (firstFilled, firstColoured), target);
    }

    drawnExtent = juce::jmax (drawnExtent, writePosition);
    hostReach = juce::jmax (writePosition, juce::jmin (hostNewest, windowFrames));

    if (loopFrames > 0 && loopFrames < windowFrames)
    {
        // Past the drawn extent the picture is blank already.
        if (drawnExtent > loopFrames)
            repaint (areaOfColumns (ScopeTraceColumns::columnsOf (loopFrames, windowFrames, visibleFrames(), traceImage.getWidth())));

        clearTraceImageFrom (loopFrames);
        drawnExtent = juce::jmin (drawnExtent, loopFrames);
    }
}

void OscilloscopeView::finishPass (int start, int framesBefore, int passFrames, int windowStartFrame)
{
    // The frames that came before the new pass carry the old one on from where it stood. A pass
    // that reached (within the slack) its end ends there: its last frame is the one before the
    // new pass. One that stopped short was left by a jump, as back to a loop's start. How far it
    // reached is where the host stood: a write position held back to the frames captured since
    // a division change lags it when the tempo falls, and its pass ends with the host's.
    const int reached = juce::jmax (writePosition, hostReach) + juce::jmax (0, framesBefore);
    const bool atEnd = reached >= passFrames - ScopeTimeline::slackFrames (sampleRate, passFrames);
    const int end = atEnd ? passFrames : reached;

    if (! atEnd && channelMode == 2)
    {
        if (traceImage.isValid())
            traceImage.clear (traceImage.getBounds());

        drawnExtent = 0;
        repaint();
        return;
    }

    if (start >= end)
        return;

    writeFrames (start, ringIndex (windowStartFrame - (end - start), fifo.getHistoryLength()), end - start);

    const int firstColoured = spectralColoring ? colourSynchronised (end) : end;
    redrawColumns (juce::jmin (start, firstColoured), end);
    drawnExtent = juce::jmax (drawnExtent, end);
}

void OscilloscopeView::captureFreeRunning (int newFrames)
{
    const int count = juce::jmin (windowFrames, newFrames);
    const int start = writePosition;
    hostReach = 0;

    writeFrames (start, ringIndex (fifo.getHistoryWritePosition() - count, fifo.getHistoryLength()), count);
    writePosition = (start + count) % windowFrames;

    if (spectralColoring)
        colourFreeRunning (start, count);

    if (writePosition > start)
    {
        redrawColumns (start, writePosition);
        drawnExtent = juce::jmax (drawnExtent, writePosition);
        return;
    }

    if (writePosition < start)
    {
        redrawColumns (start, windowFrames);
        redrawColumns (0, writePosition);
    }
    else
    {
        redrawColumns (0, windowFrames);
    }

    drawnExtent = windowFrames;
}

void OscilloscopeView::setHues (int position, int count, float huePrimary, float hueSecondary)
{
    for (int i = 0; i < count; ++i)
    {
        const auto p = static_cast<size_t> ((position + i) % windowFrames);
        primaryHue[p] = huePrimary;
        secondaryHue[p] = hueSecondary;
    }
}

int OscilloscopeView::colourSynchronised (int target)
{
    if (target < spectralProgress)
        spectralProgress = 0;

    // The analysis frame holds contiguous frames only, and none past the newest: an edge would
    // be heard as a broadband click. Once the captured run 0 .. target - 1 holds a whole frame the
    // frame lies inside it; before that (a short window or loop, or the start of the window) it
    // is taken from the newest frames, which run on from the end of the window before.
    const int half = SpectralCentroidTracker::size / 2;
    const int firstColoured = spectralProgress;

    while (spectralProgress < target)
    {
        const int end = juce::jmin (target, spectralProgress + colourChunkFrames);
        const int centre = (spectralProgress + end) / 2;

        if (target >= SpectralCentroidTracker::size)
        {
            const int analysed = juce::jlimit (half, target - half, centre);
            setHues (spectralProgress, end - spectralProgress,
                     centroidTracker.computeHue (primaryTrace.data(), target, analysed, sampleRate),
                     centroidTracker.computeHue (secondaryTrace.data(), target, analysed, sampleRate));
        }
        else if (! colourFromRecent (spectralProgress, end - spectralProgress, target - 1 - centre))
        {
            break; // not a whole frame yet since the view started
        }

        spectralProgress = end;
    }

    return firstColoured;
}

void OscilloscopeView::colourFreeRunning (int start, int count)
{
    const int half = SpectralCentroidTracker::size / 2;

    for (int pos = start, remaining = count; remaining > 0;)
    {
        const int chunk = juce::jmin (remaining, colourChunkFrames);
        const int centre = (pos + chunk / 2) % windowFrames;

        if (windowFrames < SpectralCentroidTracker::size)
        {
            // The window is shorter than a frame: the newest frames hold one without an edge.
            colourFromRecent (pos, chunk, ringIndex (writePosition - 1 - centre, windowFrames));
        }
        else
        {
            // The sweep is contiguous in time around the circle except at the write position:
            // the analysis frame ends at the newest sample at the latest and wraps round the end.
            const int ahead = ringIndex (writePosition - centre, windowFrames);
            const int analysed = ahead < half ? ringIndex (writePosition - half, windowFrames) : centre;
            setHues (pos, chunk, hueAround (primaryTrace, analysed), hueAround (secondaryTrace, analysed));
        }

        pos = (pos + chunk) % windowFrames;
        remaining -= chunk;
    }
}

float OscilloscopeView::hueAround (const std::vector<float>& trace, int centre)
{
    const int half = SpectralCentroidTracker::size / 2;
    const int length = static_cast<int> (trace.size());

    for (int j = 0; j < SpectralCentroidTracker::size; ++j)
        hueFrame[static_cast<size_t> (j)] = trace[static_cast<size_t> (ringIndex (centre - half + j, length))];

    return centroidTracker.computeHue (hueFrame.data(), SpectralCentroidTracker::size, half, sampleRate);
}

bool OscilloscopeView::colourFromRecent (int position, int count, int centreAge)
{
    // The frame centred on that frame, moved back when it would reach past the newest.
    const int half = SpectralCentroidTracker::size / 2;
    const int newestAge = juce::jmax (0, centreAge - half + 1);

    if (newestAge + SpectralCentroidTracker::size > recentHeld)
        return false;

    const int centre = recentWrite - newestAge - half;
    setHues (position, count, hueAround (recentPrimary, centre), hueAround (recentSecondary, centre));
    return true;
}

//==============================================================================
ScopeGeometry::VisibleFrames OscilloscopeView::visibleFrames() const noexcept
{
    return ScopeGeometry::visibleFrames (windowFrames, zoom.visibleStart(), zoom.getZoom());
}

ScopeTraceColumns::Scene OscilloscopeView::makeScene() const
{
    ScopeTraceColumns::Scene scene;
    scene.primary = { &primaryTrace, &primaryHue, sidechainAsMain ? referencePrimaryColour : primaryColour, 1.0f, primaryVisible, false };
    scene.secondary = { &secondaryTrace, &secondaryHue, sidechainAsMain ? referenceSecondaryColour : secondaryColour, 0.7f, secondaryVisible, true };
    scene.order = traceOrder;
    scene.visible = visibleFrames();
    scene.windowFrames = windowFrames;
    scene.split = splitView;
    scene.spectral = spectralColoring;
    scene.verticalScale = verticalScale;
    scene.brightness = brightness;
    return scene;
}

void OscilloscopeView::renderTraceColumns (int firstFrame, int lastFrame)
{
    if (traceDirty || ! traceImage.isValid())
        return; // the next paint rebuilds the whole image

    const auto scene = makeScene();
    redrawnColumns += ScopeTraceColumns::columnsOf (firstFrame, lastFrame, scene.visible, traceImage.getWidth()).getLength();
    ScopeTraceColumns::render (traceImage, scene, firstFrame, lastFrame);
}

void OscilloscopeView::redrawColumns (int firstFrame, int lastFrame)
{
    renderTraceColumns (firstFrame, lastFrame);
    repaint (areaOfColumns (ScopeTraceColumns::columnsOf (firstFrame, lastFrame, visibleFrames(), traceImage.getWidth())));
}

juce::Rectangle<int> OscilloscopeView::areaOfColumns (juce::Range<int> columns) const
{
    if (columns.isEmpty() || ! (renderScale > 0.0f))
        return {};

    // The trace image is drawn at its scale from the plot's whole-pixel origin, and resampled by
    // at most a pixel when the context's scale differs.
    const auto origin = plotBounds.getTopLeft().toInt();
    const auto left = origin.x + static_cast<int> (std::floor (static_cast<float> (columns.getStart()) / renderScale)) - 1;
    const auto right = origin.x + static_cast<int> (std::ceil (static_cast<float> (columns.getEnd()) / renderScale)) + 1;
    return juce::Rectangle<int>::leftTopRightBottom (left, origin.y, right, origin.y + static_cast<int> (std::ceil (plotBounds.getHeight())) + 1)
               .getIntersection (plotBounds.toNearestInt());
}

std::optional<float> OscilloscopeView::headX (int position) const noexcept
{
    const auto visible = visibleFrames();

    if (position <= 0 || position >= windowFrames || visible.count() <= 0 || position < visible.start || position > visible.end)
        return std::nullopt;

    return static_cast<float> (position - visible.start) / static_cast<float> (visible.count()) * plotBounds.getWidth();
}

juce::Rectangle<int> OscilloscopeView::areaOfHead (int position) const
{
    const auto x = headX (position);

    if (! x.has_value())
        return {};

    // Drawn from the plot's whole-pixel origin: the line at the truncated x, the band after it.
    const auto originX = static_cast<float> (plotBounds.getTopLeft().toInt().x);
    const auto left = originX + std::trunc (*x) - 1.0f;
    const auto right = originX + *x + 1.0f + headBandShare * plotBounds.getWidth() + 1.0f;
    return juce::Rectangle<float>::leftTopRightBottom (left, plotBounds.getY(), right, plotBounds.getBottom())
               .getSmallestIntegerContainer().getIntersection (plotBounds.toNearestInt());
}

void OscilloscopeView::repaintNewFrames()
{
    if (traceDirty || ! traceImage.isValid())
    {
        repaint(); // the next paint draws the whole picture
        return;
    }

    if (writePosition != paintedHead)
    {
        repaint (areaOfHead (paintedHead));
        repaint (areaOfHead (writePosition));
    }
}

void OscilloscopeView::clearTraceImageFrom (int frame)
{
    if (windowFrames > 0)
        ScopeTraceColumns::clearFrom (traceImage, frame, visibleFrames());
}

float OscilloscopeView::currentRenderScale() const
{
    return PixelScale::of (*this);
}

void OscilloscopeView::renderBackground()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Opaque, with the background colour in it: a paint then copies it instead of filling the
    // view and blending a transparent image over the fill.
    renderScale = currentRenderScale();
    keepOrMakeImage (backgroundImage, juce::Image::RGB, PixelScale::imageBounds (getWidth(), getHeight(), renderScale));

    juce::Graphics g (backgroundImage);
    g.fillAll (backgroundColour);
    g.addTransform (juce::AffineTransform::scale (renderScale));

    ScopeBackground::Layout layout;
    layout.plot = plotBounds;
    layout.split = splitView;
    layout.verticalScale = verticalScale;
    layout.windowMs = getCapturedSpanMs();
    layout.visibleStart = zoom.visibleStart();
    layout.zoom = zoom.getZoom();
    layout.gridColour = gridColour;
    ScopeBackground::paint (g, layout);
}

void OscilloscopeView::sampleRateChanged()
{
    renderBackground();
}

void OscilloscopeView::resized()
{
    plotBounds = ScopeGeometry::plotBounds (getWidth(), getHeight());
    traceDirty = true;
    renderBackground();
}

//==============================================================================
void OscilloscopeView::paintContent (juce::Graphics& g)
{
    if (auto scale = renderScale; ! backgroundImage.isValid() || updateRenderScale (scale))
    {
        renderBackground();
        traceDirty = true;
    }

    if (backgroundImage.isValid())
        PixelScale::drawImage (g, backgroundImage, renderScale);
    else
        g.fillAll (backgroundColour);

    if (primaryTrace.empty())
        return;

    const int w = juce::roundToInt (plotBounds.getWidth());
    const int h = juce::roundToInt (plotBounds.getHeight());
    const auto traceBounds = PixelScale::imageBounds (w, h, renderScale);

    // Whatever set the scale last (this paint, a new rate or a setting), an image of another
    // scale is drawn again at this one.
    if ((traceDirty || traceImage.getBounds() != traceBounds) && w > 0 && h > 0)
    {
        keepOrMakeImage (traceImage, juce::Image::ARGB, traceBounds);
        traceImage.clear (traceImage.getBounds());

        traceDirty = false;
        renderTraceColumns (0, drawnExtent);
    }

    const float plotWidth = plotBounds.getWidth();
    const float plotHeight = plotBounds.getHeight();

    g.saveState();
    g.reduceClipRegion (plotBounds.toNearestInt());
    g.setOrigin (plotBounds.getTopLeft().toInt());

    if (traceImage.isValid())
        PixelScale::drawImage (g, traceImage, renderScale);

    paintedHead = writePosition;

    if (const auto head = headX (writePosition))
    {
        const float x = *head;
        const float band = headBandShare * plotWidth;

        g.setColour (writeHeadColour (backgroundColour));
        g.fillRect (juce::Rectangle<float> (std::trunc (x), 0.0f, 1.0f, plotHeight));
        g.setGradientFill (juce::ColourGradient (backgroundColour.withAlpha ((juce::uint8) 0xb2), x + 1.0f, 0.0f,
                                                 backgroundColour.withAlpha ((juce::uint8) 0), x + band, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (x + 1.0f, 0.0f, band, plotHeight));
    }

    g.restoreState();

    if (const auto track = ScopeGeometry::scrollTrack (plotBounds, zoom.getZoom()))
    {
        g.setColour (gridColour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (*track, 3.0f);
        g.setColour (labelColour.withAlpha (scrollBarDragging ? 0.95f : 0.6f));
        g.fillRoundedRectangle (ScopeGeometry::scrollThumb (*track, zoom.getZoom(), zoom.visibleStart()), 3.0f);
    }
}

//==============================================================================
void OscilloscopeView::viewChanged()
{
    traceDirty = true;
    renderBackground();
    repaint();
}

void OscilloscopeView::mouseEnter (const juce::MouseEvent&)
{
    if (hintManager == nullptr)
        return;

    // The split key as bound now; without shortcuts only the wheel is named.
    const auto splitKey = hintManager->keyOf (ShortcutAction::splitView);
    hint = splitKey.isEmpty() ? hintManager->pushHint ("SCROLL", "Wheel: Zoom")
                              : hintManager->pushHint ("KEY | SCROLL", splitKey + ": Split  |  Wheel: Zoom");
}

void OscilloscopeView::mouseExit (const juce::MouseEvent&)
{
    hint.release();
}

void OscilloscopeView::mouseDown (const juce::MouseEvent& e)
{
    const auto track = ScopeGeometry::scrollTrack (plotBounds, zoom.getZoom());

    if (track.has_value() && track->contains (e.position))
    {
        scrollBarDragging = true;
        setMouseCursor (dragCursor);

        const auto thumb = ScopeGeometry::scrollThumb (*track, zoom.getZoom(), zoom.visibleStart());

        if (! thumb.contains (e.position))
        {
            const float freeLength = track->getWidth() - thumb.getWidth();
            const float along = juce::jlimit (0.0f, juce::jmax (0.0f, freeLength), e.position.x - track->getX() - thumb.getWidth() / 2.0f);
            zoom.setScrollOffset (freeLength > 0.0f ? along / freeLength * zoom.maxOffset() : 0.0f);
            viewChanged();
        }

        barStartOffset = zoom.getScrollOffset();
        barStartX = e.x;
    }
    else if (zoom.isZoomed() && plotBounds.contains (e.position))
    {
        panning = true;
        panStartOffset = zoom.getScrollOffset();
        panStartX = e.x;
        setMouseCursor (dragCursor);
    }
}

void OscilloscopeView::mouseDrag (const juce::MouseEvent& e)
{
    const float before = zoom.getScrollOffset();
    const auto track = ScopeGeometry::scrollTrack (plotBounds, zoom.getZoom());

    if (scrollBarDragging && track.has_value())
    {
        const auto thumb = ScopeGeometry::scrollThumb (*track, zoom.getZoom(), zoom.visibleStart());
        const float freeLength = track->getWidth() - thumb.getWidth();
        const float moved = freeLength > 0.0f ? static_cast<float> (e.x - barStartX) / freeLength : 0.0f;
        zoom.setScrollOffset (barStartOffset + moved * zoom.maxOffset());
    }
    else if (panning)
    {
        zoom.setScrollOffset (panStartOffset - static_cast<float> (e.x - panStartX) / plotBounds.getWidth() / zoom.getZoom());
    }

    if (zoom.getScrollOffset() != before)
        viewChanged();
}

void OscilloscopeView::mouseUp (const juce::MouseEvent&)
{
    if (scrollBarDragging)
    {
        scrollBarDragging = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
        repaint();
    }

    if (panning)
    {
        panning = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
}

void OscilloscopeView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! plotBounds.contains (e.position))
        return;

    if (zoom.isZoomed() && std::abs (wheel.deltaX) > 0.001f)
    {
        zoom.setScrollOffset (zoom.getScrollOffset() - wheel.deltaX * 2.0f / zoom.getZoom());
        viewChanged();
    }

    if (std::abs (wheel.deltaY) >= 0.001f)
    {
        zoom.zoomAbout (wheel.deltaY, (e.position.x - plotBounds.getX()) / plotBounds.getWidth());
        viewChanged();
    }
}
