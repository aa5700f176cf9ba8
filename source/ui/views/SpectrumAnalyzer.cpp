/*
 * Spectrum view: samples arrive through AudioVisualizerBase, FFT work goes to a
 * SpectrumAnalysisScheduler, and its curves become cached paths drawn over a pre-rendered grid
 * image. renderGridImage lays out the plot rectangle and the bin x positions, and every path build
 * depends on both, so it runs before rebuildAllCurves in layout changes. Each tick,
 * processNewSamples eases the displayed curves toward the newest analysis and repaints only when a
 * path, the sub-bass glow or the held peaks moved. Most setters store a value and call
 * layerChanged, which marks the cached layer dirty and repaints; those that change geometry
 * rebuild the grid and curves first.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "services/ScopedSettings.h"
#include "services/UserSettings.h"
#include "ui/kit/HintManager.h"
#include "ui/kit/PixelScale.h"
#include "ui/views/PianoStrip.h"
#include "ui/views/SpectrumGrid.h"

#include <cmath>

namespace
{
    // Icon handed to the fullscreen button.
    const juce::String fullscreenIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><path fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" d="M0 3.5L0 0L3.5 0M8.5 0L12 0L12 3.5M0 8.5L0 12L3.5 12M12 8.5L12 12L8.5 12"/></svg>)";

    // Reference line slopes are kept within -12 .. +12 dB per octave.
    constexpr float maxLineSlope = 12.0f;

    // Shared guard: setters that take floats ignore NaN and infinite values.
    bool finite (float value) noexcept { return std::isfinite (value); }
}

// The engine gets the channel mode before setFftOrder builds the analysis at order 13. The grid
// cannot render yet because the component has no size, so renderGridImage returns early from here.
SpectrumAnalyzer::SpectrumAnalyzer()
    : AudioVisualizerBase (queueCapacity, initialHistoryLength)
{
    applyThemeColours();
    analysis.getEngine().setChannelMode (channelMode);
    setFftOrder (13);
    setOpaque (true);

    // The handler is in place before loadFromSettings runs, so any change the loading reports
    // already marks the layer dirty.
    curveOrder.onChange = [this] { layerChanged(); };
    wheelZoom.onEnd = [this]
    {
        if (onSettingsChanged)
            onSettingsChanged();
    };
    curveOrder.loadFromSettings();

    fullscreenButton.setIcon (fullscreenIcon);
    fullscreenButton.onClick = [this]
    {
        if (onFullscreenToggled)
            onFullscreenToggled (fullscreenButton.getToggleState());
    };
    addAndMakeVisible (fullscreenButton);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    // An audition left running would keep filtering the output with no control showing it.
    stopAudition();
    // Ends any wheel zoom gesture still in progress while the component is being destroyed.
    wheelZoom.end();

    // A probe is ended only when one is running.
    if (probe.active)
        endProbe();
}

//==============================================================================
void SpectrumAnalyzer::pushSamples (const juce::AudioBuffer<float>& buffer)
{
    // Plain forwarding to the base, which queues the frames for the tick.
    AudioVisualizerBase::pushSamples (buffer);
}

void SpectrumAnalyzer::setSampleRate (double newSampleRate)
{
    // The base stores the rate; sampleRateChanged decides whether the analysis must restart.
    AudioVisualizerBase::setSampleRate (newSampleRate);
}

void SpectrumAnalyzer::pushGhostSamples (const juce::AudioBuffer<float>& buffer)
{
    // Audio thread: the sidechain block goes straight to the scheduler's ghost queue.
    analysis.pushGhostSamples (buffer);
}

//==============================================================================
void SpectrumAnalyzer::setPrimaryVisible (bool shouldShow)
{
    primaryVisible = shouldShow;
    layerChanged();
}

void SpectrumAnalyzer::setSecondaryVisible (bool shouldShow)
{
    secondaryVisible = shouldShow;
    layerChanged();
}

void SpectrumAnalyzer::setGhostVisible (bool shouldShow)
{
    // The display curves are snapped only on a change from hidden to shown. A repeated show keeps
    // the curves easing.
    if (shouldShow && ! ghostVisible)
    {
        // Show the last ghost analysis at once instead of easing toward it.
        auto& ghost = analysis.getGhostInput().input;
        ghost.displayPrimary = ghost.analysisPrimary;
        ghost.displaySecondary = ghost.analysisSecondary;
    }

    ghostVisible = shouldShow;

    // Paths can only be built once the plot has been laid out.
    if (ghostVisible && plotWidth > 0.0f && plotHeight > 0.0f)
        rebuildGhostCurves (false);

    layerChanged();
}

void SpectrumAnalyzer::setFrozen (bool shouldFreeze)
{
    frozen = shouldFreeze;
}

void SpectrumAnalyzer::setChannelMode (int mode)
{
    // Any value outside 1 .. 3 becomes 0. Curves from another mode do not compare, so analysis
    // restarts.
    channelMode = (mode >= 1 && mode <= 3) ? mode : 0;
    analysis.getEngine().setChannelMode (channelMode);
    resetAnalysis();
}

void SpectrumAnalyzer::setSidechainPresent (bool present)
{
    sidechainPresent = present;
}

void SpectrumAnalyzer::setSidechainAsMain (bool sidechainIsMain)
{
    // Only which curve is drawn as main changes, so a repaint of the layer is enough.
    sidechainAsMain = sidechainIsMain;
    layerChanged();
}

//==============================================================================
void SpectrumAnalyzer::setPeakHold (bool shouldHold)
{
    peakHold.enabled = shouldHold;
    // Held peaks start again at the floor, together with every curve.
    resetAnalysis();
}

void SpectrumAnalyzer::notifyAudition (bool active, float frequencyHz, float q, bool reject)
{
    // The audition filter is applied outside this view; here the request is only passed on when a
    // handler is set.
    if (onAuditionFilter)
        onAuditionFilter (active, frequencyHz, q, reject);
}

void SpectrumAnalyzer::clearTargetCurve()
{
    targetCurve.reset();
    // The cached target image is dropped with the curve, so a stale picture cannot be drawn.
    targetImage = {};
    layerChanged();
}

bool SpectrumAnalyzer::showTargetCurve (TargetCurve loaded)
{
    targetCurve = std::move (loaded);

    // A curve is rejected when it is marked invalid, has fftSize below 1, or has a sample rate
    // that is not positive. A NaN rate fails the > 0 test too. On rejection, any shown curve is
    // cleared and false is returned.
    if (! targetCurve.valid || targetCurve.fftSize < 1 || ! (targetCurve.sampleRate > 0.0))
    {
        clearTargetCurve();
        return false;
    }

    // The remembered geometry of the previous curve is cleared, and the image is flagged for
    // redrawing with the new paths.
    targetCurve.geometryKey = {};
    targetCurve.imageDirty = true;
    rebuildTargetPaths();
    layerChanged();
    return true;
}

void SpectrumAnalyzer::setTargetCurveVisible (bool shouldShow)
{
    targetCurveVisible = shouldShow;
    layerChanged();
}

//==============================================================================
void SpectrumAnalyzer::setDbRange (float minDb, float maxDb)
{
    if (! finite (minDb) || ! finite (maxDb))
        return;

    frequencyAxis.minDb = minDb;
    // The top is kept at least 1 dB above the floor: (-60, -80) becomes -60 .. -59.
    frequencyAxis.maxDb = std::max (maxDb, minDb + 1.0f);
    // The engine's floor follows the lowest dB shown.
    analysis.getEngine().setFloorDb (minDb);
    renderGridImage();
    rebuildAllCurves();
    repaint();
}

void SpectrumAnalyzer::setFrequencyRange (float minHz, float maxHz)
{
    if (! finite (minHz) || ! finite (maxHz))
        return;

    // The user range is at least 1 Hz wide and starts no lower than 1 Hz. computeBinPositions may
    // raise the effective minimum again to one bin width.
    userMinHz = std::max (minHz, 1.0f);
    userMaxHz = std::max (maxHz, userMinHz + 1.0f);
    frequencyAxis.minHz = userMinHz;
    frequencyAxis.maxHz = userMaxHz;
    // Octaves spanned by the range, as used by the axis mapping.
    frequencyAxis.log2Span = std::log2 (frequencyAxis.maxHz / frequencyAxis.minHz);
    geometryChanged();
}

void SpectrumAnalyzer::setFillMode (int mode)
{
    fillMode = mode;
    layerChanged();
}

void SpectrumAnalyzer::setHighDpi (bool shouldDrawAtDeviceResolution)
{
    highDpi = shouldDrawAtDeviceResolution;
    layerChanged();
}

void SpectrumAnalyzer::setShowTooltip (bool shouldShow)
{
    showTooltip = shouldShow;
    repaint();
}

void SpectrumAnalyzer::setCurveSimplify (bool shouldSimplify)
{
    curveSimplify = shouldSimplify;
    rebuildAllCurves();
    layerChanged();
}

void SpectrumAnalyzer::setBrightness (float newBrightness)
{
    if (! finite (newBrightness))
        return;

    brightness = juce::jlimit (0.0f, 2.0f, newBrightness);
    layerChanged();
}

void SpectrumAnalyzer::setFrequencyScale (int linear)
{
    // Only 1 selects linear; every other value selects logarithmic.
    const auto scale = linear == 1 ? FrequencyAxis::linear : FrequencyAxis::logarithmic;

    // An unchanged scale skips the grid and curve rebuild.
    if (scale == frequencyAxis.scale)
        return;

    frequencyAxis.scale = scale;
    geometryChanged();
}

void SpectrumAnalyzer::setSplitSpectrum (bool shouldSplit)
{
    // Nothing to redraw when the split state is unchanged.
    if (shouldSplit == splitSpectrum)
        return;

    splitSpectrum = shouldSplit;
    renderGridImage();
    rebuildAllCurves();
    repaint();
}

void SpectrumAnalyzer::geometryChanged()
{
    // Bin positions need a plot width; renderGridImage computes them again once a layout exists.
    if (plotWidth > 0.0f)
        computeBinPositions();

    renderGridImage();
    rebuildAllCurves();
    repaint();
}

//==============================================================================
void SpectrumAnalyzer::setCurveColour (juce::Colour& member, juce::Colour colour)
{
    // Shared by the four colour setters: store the colour and redraw the cached layer.
    member = colour;
    layerChanged();
}

void SpectrumAnalyzer::setPrimaryColour (juce::Colour colour)            { setCurveColour (primaryColour, colour); }
void SpectrumAnalyzer::setSecondaryColour (juce::Colour colour)          { setCurveColour (secondaryColour, colour); }
void SpectrumAnalyzer::setReferencePrimaryColour (juce::Colour colour)   { setCurveColour (referencePrimaryColour, colour); }
void SpectrumAnalyzer::setReferenceSecondaryColour (juce::Colour colour) { setCurveColour (referenceSecondaryColour, colour); }

//==============================================================================
void SpectrumAnalyzer::setFftOrder (int order)
{
    // The scheduler rebuilds the engine, histories and curves for the new order at the current
    // floor. The sample rate is then applied to the re-initialised engine, and sampleRateChanged
    // compares against that rate.
    analysis.setFftOrder (order, frequencyAxis.minDb);
    analysis.getEngine().setSampleRate (sampleRate);
    // Held peaks take the new bin count and restart at the floor.
    peakHold.resize (analysis.getNumBins(), frequencyAxis.minDb);
    peakHold.clearPaths();

    // The bin width changes with the order, and with it the lowest frequency shown, so the grid is
    // redrawn once a plot exists.
    if (plotWidth > 0.0f)
        renderGridImage();

    rebuildAllCurves();
    layerChanged();
}

void SpectrumAnalyzer::setOverlapFactor (int factor)
{
    // No repaint: the new hop takes effect on the following analyses.
    analysis.setOverlapFactor (factor);
}

void SpectrumAnalyzer::setSmoothingMode (int mode)
{
    analysis.setSmoothingMode (mode);
    layerChanged();
}

void SpectrumAnalyzer::setCurveDecay (float decay)
{
    // Only the ballistics of later analyses change, so nothing is redrawn now.
    analysis.setCurveDecay (decay);
}

void SpectrumAnalyzer::setSlope (float dbPerOctave)
{
    analysis.setSlope (dbPerOctave);
    layerChanged();
}

//==============================================================================
bool SpectrumAnalyzer::isValidLine (int index) const noexcept
{
    // Only slots below referenceLineCount hold lines in use.
    return index >= 0 && index < referenceLineCount;
}

void SpectrumAnalyzer::changeLine (int index, const std::function<void (ReferenceLine&)>& change)
{
    if (! isValidLine (index))
        return;

    // The line is changed in place, then the cached layer is redrawn; an invalid index changes
    // nothing.
    change (referenceLines[static_cast<size_t> (index)]);
    layerChanged();
}

void SpectrumAnalyzer::setLineCount (int count)
{
    if (count == referenceLineCount)
        return;

    // Clamped to 0 .. maxReferenceLines. The loop below resets every slot between the old and new
    // counts: 2 to 4 resets slots 2 and 3, and so does 4 to 2.
    const auto newCount = juce::jlimit (0, maxReferenceLines, count);

    // Slots taken into use and slots given up both start from their default line.
    for (int i = std::min (newCount, referenceLineCount); i < std::max (newCount, referenceLineCount); ++i)
        referenceLines[static_cast<size_t> (i)] = makeDefaultReferenceLine (i);

    referenceLineCount = newCount;
    layerChanged();
}

int SpectrumAnalyzer::addLine()
{
    const auto index = addReferenceLine (referenceLines, referenceLineCount);

    // A negative index means no line was added, and then nothing is redrawn.
    if (index >= 0)
        layerChanged();

    return index;
}

void SpectrumAnalyzer::removeLine (int index)
{
    if (! isValidLine (index))
        return;

    // The lines after the removed one move down one slot. Removing index 1 of 4 moves 2 to 1 and 3
    // to 2, then slot 3 is reset to its default.
    for (auto i = static_cast<size_t> (index); i + 1 < static_cast<size_t> (referenceLineCount); ++i)
        referenceLines[i] = referenceLines[i + 1];

    --referenceLineCount;
    referenceLines[static_cast<size_t> (referenceLineCount)] = makeDefaultReferenceLine (referenceLineCount);
    layerChanged();
}

void SpectrumAnalyzer::setLineSlope (int index, float dbPerOctave)
{
    // A non-finite slope is ignored; a finite one is clamped to ±12 dB per octave.
    if (finite (dbPerOctave))
        changeLine (index, [&] (ReferenceLine& line) { line.slope = juce::jlimit (-maxLineSlope, maxLineSlope, dbPerOctave); });
}

void SpectrumAnalyzer::setLineEnabled (int index, bool enabled)
{
    changeLine (index, [&] (ReferenceLine& line) { line.enabled = enabled; });
}

void SpectrumAnalyzer::setLineAnchorDb (int index, float db)
{
    // A non-finite anchor level is ignored.
    if (finite (db))
        changeLine (index, [&] (ReferenceLine& line) { line.anchorDb = db; });
}

void SpectrumAnalyzer::setLineColour (int index, juce::Colour colour)
{
    changeLine (index, [&] (ReferenceLine& line) { line.colour = colour; });
}

void SpectrumAnalyzer::setLineLabel (int index, const juce::String& label)
{
    // The label is stored after clampReferenceLabel.
    changeLine (index, [&] (ReferenceLine& line) { line.label = clampReferenceLabel (label); });
}

float SpectrumAnalyzer::getLineSlope (int index) const
{
    // For an invalid index the getters answer 0, false, 0 dB, mid grey or an empty label.
    return isValidLine (index) ? referenceLines[static_cast<size_t> (index)].slope : 0.0f;
}

bool SpectrumAnalyzer::isLineEnabled (int index) const
{
    return isValidLine (index) && referenceLines[static_cast<size_t> (index)].enabled;
}

float SpectrumAnalyzer::getLineAnchorDb (int index) const
{
    return isValidLine (index) ? referenceLines[static_cast<size_t> (index)].anchorDb : 0.0f;
}

juce::Colour SpectrumAnalyzer::getLineColour (int index) const
{
    return isValidLine (index) ? referenceLines[static_cast<size_t> (index)].colour : juce::Colour (0xff808080);
}

juce::String SpectrumAnalyzer::getLineLabel (int index) const
{
    return isValidLine (index) ? referenceLines[static_cast<size_t> (index)].label : juce::String();
}

//==============================================================================
void SpectrumAnalyzer::applyThemeColours()
{
    // Theme defaults come first, and settings loaded below may replace them.
    backgroundColour = juce::Colour (ThemePalette::background);
    gridColour = juce::Colour (ThemePalette::border).withAlpha (static_cast<juce::uint8> (0x80));
    bandLabelColour = juce::Colour (ThemePalette::textMuted);
    probe.colour = juce::Colour (ThemePalette::text);

    primaryColour = juce::Colour (ThemePalette::accentGreen);
    secondaryColour = juce::Colour (ThemePalette::accentYellow);
    referencePrimaryColour = juce::Colour (ThemePalette::accentBlue);
    referenceSecondaryColour = juce::Colour (ThemePalette::accentPink);

    {
        // The settings file is used only inside this block; the grid is rendered after the scope
        // ends.
        const ScopedSettings settings;

        if (auto* file = settings.getFile())
            UserSettings::loadThemeColours (*file, *this);
    }

    renderGridImage();
    layerChanged();
}

void SpectrumAnalyzer::setBandHints (bool shouldShow)
{
    // Band hints are drawn into the grid image, so only the grid is rendered again.
    bandHints = shouldShow;
    renderGridImage();
    repaint();
}

void SpectrumAnalyzer::setPianoKeyboard (bool shouldShow)
{
    // The keyboard strip changes the plot height, so the grid and every curve are rebuilt; an
    // unchanged value skips all of it.
    if (shouldShow == pianoKeyboard)
        return;

    pianoKeyboard = shouldShow;
    renderGridImage();
    rebuildAllCurves();
    layerChanged();
}

void SpectrumAnalyzer::setFullscreenButtonState (bool isOn)
{
    // Mirrors state decided elsewhere without notifying the button's listeners.
    fullscreenButton.setToggleState (isOn, juce::dontSendNotification);
}

void SpectrumAnalyzer::setHintManager (HintManager* manager)
{
    // Any hint from the previous manager is released and the hover zone forgotten before the
    // pointer changes.
    hoverHint.release();
    hintZone = 0;
    hintManager = manager;
}

juce::Rectangle<float> SpectrumAnalyzer::getBandStripBounds() const noexcept
{
    // An empty rectangle when band hints are off.
    if (! bandHints)
        return {};

    return { plotX, SpectrumGrid::bandStripTop, plotWidth, SpectrumGrid::bandStripHeight };
}

juce::Rectangle<float> SpectrumAnalyzer::getPianoStripBounds() const noexcept
{
    if (! pianoKeyboard)
        return {};

    // The strip sits directly under the plot, across its full width.
    return { plotX, plotY + plotHeight, plotWidth, PianoStrip::height };
}

//==============================================================================
void SpectrumAnalyzer::resized()
{
    // The grid goes first because it lays out the plot rectangle and bin positions that the curve
    // rebuild uses.
    renderGridImage();
    rebuildAllCurves();
    markLayerDirty();
    // 24 px square, 50 px from the right edge and 28 px from the top.
    fullscreenButton.setBounds (getWidth() - 50, 28, 24, 24);
}

void SpectrumAnalyzer::visibilityChanged()
{
    // Only hiding has work to do: an audition, a wheel zoom or a probe must not outlive the
    // visible view.
    if (isVisible())
        return;

    stopAudition();
    wheelZoom.end();

    if (probe.active)
        endProbe();
}

void SpectrumAnalyzer::markLayerDirty()
{
    layerDirty = true;
}

void SpectrumAnalyzer::layerChanged()
{
    markLayerDirty();
    repaint();
}

//==============================================================================
void SpectrumAnalyzer::processNewSamples (int numNewFrames)
{
    // Nothing is analysed while frozen or hidden; the scheduler still drains the ghost queue in
    // that case.
    const bool analysing = ! frozen && isVisible();
    const auto result = analysis.processNewSamples (numNewFrames, analysing);

    // While the warm-up lasts there are no fresh curves to draw.
    if (! analysing || numNewFrames <= 0 || analysis.getWarmupFrames() > 0)
        return;

    if (plotWidth <= 0.0f || plotHeight <= 0.0f)
        return;

    // Without a new analysis the drawn curves only move while they ease; otherwise the cached
    // layer still shows them. A tick that moves nothing drawn (silence, a steady tone) leaves
    // the picture as it is and repaints nothing.
    const bool easing = easingFactor() < 1.0f;
    bool changed = false;

    // Main paths are rebuilt on a new analysis, or on any tick while curves are still easing.
    if (result.mainAnalyses > 0 || easing)
        changed = rebuildMainCurves (result.mainAnalyses > 0);

    if (ghostVisible && (result.ghostAnalyses > 0 || easing))
        changed = rebuildGhostCurves (result.ghostAnalyses > 0) || changed;

    if (changed)
        layerChanged();
}

void SpectrumAnalyzer::tookUpAfterRest()
{
    // Frames were lost while resting, so both inputs re-arm their warm-up and hop count.
    analysis.restartAfterGap();
}

void SpectrumAnalyzer::sampleRateChanged()
{
    // Curves, held peaks and history of the old rate belong to other frequencies: a new rate
    // starts the analysis afresh, with its warm-up, as a new FFT size does.
    if (sampleRate != analysis.getEngine().getSampleRate())
        setFftOrder (analysis.getFftOrder());
}

void SpectrumAnalyzer::resetAnalysis()
{
    // Curves return to the floor, held peaks are resized and cleared, and every drawn path is
    // emptied until the next build.
    analysis.resetAnalysis (frequencyAxis.minDb);
    peakHold.resize (analysis.getNumBins(), frequencyAxis.minDb);
    peakHold.clearPaths();

    for (auto* path : { &primaryPath, &secondaryPath, &ghostPrimaryPath, &ghostSecondaryPath })
        path->clear();

    layerChanged();
}

//==============================================================================
void SpectrumAnalyzer::computeBinPositions()
{
    // At 48 kHz and 8192 points a bin is about 5.86 Hz, so a user minimum of 1 Hz is shown from
    // 5.86 Hz.
    const auto binWidth = static_cast<float> (sampleRate / analysis.getFftSize());

    if (binWidth <= 0.0f || plotWidth <= 0.0f)
        return;

    // The lowest frequency shown is never below one bin, and the range never closes.
    frequencyAxis.minHz = std::max (userMinHz, binWidth);
    // Kept at least 1 Hz above the effective minimum.
    frequencyAxis.maxHz = std::max (userMaxHz, frequencyAxis.minHz + 1.0f);
    frequencyAxis.log2Span = std::log2 (frequencyAxis.maxHz / frequencyAxis.minHz);

    binPositions.resize (static_cast<size_t> (analysis.getNumBins()));
    // DC has no place on a logarithmic axis, so bin 0 is pinned to the left edge.
    binPositions[0] = 0.0f;

    for (size_t i = 1; i < binPositions.size(); ++i)
        binPositions[i] = frequencyAxis.positionForFrequency (static_cast<float> (i) * binWidth, plotWidth);
}

CurvePathBuilder::Lane SpectrumAnalyzer::primaryLane() const noexcept
{
    // With split on, each curve gets half the plot height: primary on top at offset 0, secondary
    // below it.
    return { plotWidth, splitSpectrum ? plotHeight / 2.0f : plotHeight, 0.0f };
}

CurvePathBuilder::Lane SpectrumAnalyzer::secondaryLane() const noexcept
{
    return { plotWidth, splitSpectrum ? plotHeight / 2.0f : plotHeight, splitSpectrum ? plotHeight / 2.0f : 0.0f };
}

bool SpectrumAnalyzer::buildPath (juce::Path& out, const std::vector<float>& curve, CurvePathBuilder::Lane lane, bool closed)
{
    // The old path is kept aside (swapped, so no storage is allocated) to be compared with.
    replacedPath.swapWithPath (out);
    pathBuilder.build (out, curve, binPositions, frequencyAxis, lane, closed, curveSimplify);
    // True when the rebuilt path differs from the old one; the callers repaint only on change.
    return out != replacedPath;
}

float SpectrumAnalyzer::easingFactor() const noexcept
{
    // With interpolation off, display curves jump straight to each analysis.
    if (! interpolation)
        return 1.0f;

    const auto hop = static_cast<double> (analysis.getHopSize());
    // Frames per tick at 60 ticks a second. At 48 kHz that is 800 frames; with a hop of 2048 the
    // factor is about 0.39. Without a rate the factor is 1.
    const auto framesPerTick = sampleRate > 0.0 ? sampleRate / 60.0 : hop;
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (framesPerTick / hop));
}

namespace
{
    void ease (std::vector<float>& display, const std::vector<float>& target, float factor)
    {
        // A size change, as after an FFT order change, or a factor of 1 copies the target
        // outright.
        if (display.size() != target.size() || factor >= 1.0f)
        {
            display = target;
            return;
        }

        // Moves each bin a fraction toward its target: at factor 0.39 a 10 dB gap closes to 6.1
        // dB.
        for (size_t i = 0; i < display.size(); ++i)
            display[i] += (target[i] - display[i]) * factor;
    }
}

bool SpectrumAnalyzer::rebuildMainCurves (bool analysed)
{
    auto& input = analysis.getMainInput();

    // A pending snap copies the new analysis, so the easing below starts from it.
    if (analysed && input.snapDisplay)
    {
        input.displayPrimary = input.analysisPrimary;
        input.displaySecondary = input.analysisSecondary;
        input.snapDisplay = false;
    }

    const auto factor = easingFactor();
    ease (input.displayPrimary, input.analysisPrimary, factor);
    ease (input.displaySecondary, input.analysisSecondary, factor);

    const auto primaryMoved = buildPath (primaryPath, input.displayPrimary, primaryLane(), true);
    const auto secondaryMoved = buildPath (secondaryPath, input.displaySecondary, secondaryLane(), true);

    // Without a new analysis only the eased paths can move; the glow and held peaks wait for new
    // data.
    if (! analysed)
        return primaryMoved || secondaryMoved;

    // Compares the glow as shown before and after the level update, so a change that does not show
    // causes no repaint.
    const auto glowBefore = shownGlow (subBassLevel);
    updateSubBassLevel();
    const auto glowMoved = shownGlow (subBassLevel) != glowBefore;

    // When a held peak rises, the peak paths are rebuilt and the frame always counts as changed.
    if (peakHold.enabled && peakHold.updateMain (input.analysisPrimary, input.analysisSecondary, analysis.getNumBins()))
    {
        rebuildMainPeakPaths();
        return true;
    }

    return primaryMoved || secondaryMoved || glowMoved;
}

bool SpectrumAnalyzer::rebuildGhostCurves (bool analysed)
{
    auto& ghost = analysis.getGhostInput().input;

    // Unlike the main curves, a snapped ghost skips easing on that tick.
    if (analysed && ghost.snapDisplay)
    {
        ghost.displayPrimary = ghost.analysisPrimary;
        ghost.displaySecondary = ghost.analysisSecondary;
        ghost.snapDisplay = false;
    }
    else
    {
        const auto factor = easingFactor();
        ease (ghost.displayPrimary, ghost.analysisPrimary, factor);
        ease (ghost.displaySecondary, ghost.analysisSecondary, factor);
    }

    const auto primaryMoved = buildPath (ghostPrimaryPath, ghost.displayPrimary, primaryLane(), true);
    const auto secondaryMoved = buildPath (ghostSecondaryPath, ghost.displaySecondary, secondaryLane(), true);

    // Ghost peaks are held only from new analyses.
    if (analysed && peakHold.enabled
        && peakHold.updateGhost (ghost.analysisPrimary, ghost.analysisSecondary, analysis.getNumBins()))
    {
        rebuildGhostPeakPaths();
        return true;
    }

    return primaryMoved || secondaryMoved;
}

void SpectrumAnalyzer::rebuildMainPeakPaths()
{
    // Peak lines are open paths; the live curves are built closed.
    buildPath (peakHold.mainPrimaryPath, peakHold.mainPrimary, primaryLane(), false);
    buildPath (peakHold.mainSecondaryPath, peakHold.mainSecondary, secondaryLane(), false);
}

void SpectrumAnalyzer::rebuildGhostPeakPaths()
{
    buildPath (peakHold.ghostPrimaryPath, peakHold.ghostPrimary, primaryLane(), false);
    buildPath (peakHold.ghostSecondaryPath, peakHold.ghostSecondary, secondaryLane(), false);
}

void SpectrumAnalyzer::updateSubBassLevel()
{
    // Without a sample rate the bin width is taken as 1 Hz.
    const auto binWidth = sampleRate > 0.0 ? static_cast<float> (sampleRate / analysis.getFftSize()) : 1.0f;
    const auto& primary = analysis.getMainInput().analysisPrimary;

    // Only bins that lie below 20 Hz count (the DC bin aside); with none there is no glow.
    const auto binsBelow = std::min (std::ceil (20.0f / binWidth), static_cast<float> (primary.size()));
    // At 48 kHz and 8192 points the bin width is 5.86 Hz, ceil(3.41) = 4, so bins 1 .. 3 count. At
    // 256 points a bin is 187.5 Hz, ceil gives 1, and there is no glow.
    const auto lastBin = static_cast<int> (binsBelow) - 1;

    if (lastBin < 1)
    {
        subBassLevel = 0.0f;
        return;
    }

    // Levels at or below -20 dB give no glow; non-finite bins are skipped.
    auto peak = -20.0f;

    for (int i = 1; i <= lastBin; ++i)
        if (std::isfinite (primary[static_cast<size_t> (i)]))
            peak = std::max (peak, primary[static_cast<size_t> (i)]);

    // -20 dB maps to 0 and -1 dB to 1; -10.5 dB gives 0.5.
    const auto target = juce::jlimit (0.0f, 1.0f, (peak + 20.0f) / 19.0f);
    // A fast attack (0.6 of the gap per analysis) and a slow release (0.05).
    subBassLevel += (target - subBassLevel) * (target > subBassLevel ? 0.6f : 0.05f);
}

void SpectrumAnalyzer::rebuildTargetPaths()
{
    if (! targetCurve.valid || plotWidth <= 0.0f || plotHeight <= 0.0f)
        return;

    const auto primary = primaryLane(), secondary = secondaryLane();
    const TargetCurve::GeometryKey key { plotWidth, primary.height, primary.top, secondary.height, secondary.top, curveSimplify };
    const auto& old = targetCurve.geometryKey;

    // The axis in force when the paths were last built, compared field by field with the current
    // one.
    const auto sameAxis = targetCurveAxis.minHz == frequencyAxis.minHz && targetCurveAxis.maxHz == frequencyAxis.maxHz
                       && targetCurveAxis.scale == frequencyAxis.scale && targetCurveAxis.minDb == frequencyAxis.minDb
                       && targetCurveAxis.maxDb == frequencyAxis.maxDb;

    // The same axis and a matching lane geometry mean the built paths still fit, so nothing is
    // rebuilt.
    if (sameAxis && old.simplified == key.simplified
        && juce::approximatelyEqual (old.width, key.width)
        && juce::approximatelyEqual (old.primaryHeight, key.primaryHeight)
        && juce::approximatelyEqual (old.primaryOffset, key.primaryOffset)
        && juce::approximatelyEqual (old.secondaryHeight, key.secondaryHeight)
        && juce::approximatelyEqual (old.secondaryOffset, key.secondaryOffset))
        return;

    targetCurve.geometryKey = key;
    // The axis is remembered for the next comparison.
    targetCurveAxis = frequencyAxis;
    targetCurve.buildPaths (pathBuilder, frequencyAxis, primary, secondary, curveSimplify, targetCurveBinPositions);
}

void SpectrumAnalyzer::rebuildAllCurves()
{
    if (plotWidth <= 0.0f || plotHeight <= 0.0f)
        return;

    // Easing only, with no new analysis, so the glow and peaks keep their state.
    rebuildMainCurves (false);

    if (ghostVisible)
        rebuildGhostCurves (false);

    // Both the main and the ghost peak paths follow the new geometry, even while the ghost is
    // hidden.
    if (peakHold.enabled)
    {
        rebuildMainPeakPaths();
        rebuildGhostPeakPaths();
    }

    rebuildTargetPaths();
    // The layer is marked dirty only; the callers decide when to repaint.
    markLayerDirty();
}

//==============================================================================
void SpectrumAnalyzer::renderGridImage()
{
    // A component with no size keeps its old plot layout and grid image.
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // The plot rectangle depends on whether the piano strip takes room below it.
    const auto plot = SpectrumGrid::plotFor (getWidth(), getHeight(), pianoKeyboard);
    plotX = plot.getX();
    plotY = plot.getY();
    plotWidth = plot.getWidth();
    plotHeight = plot.getHeight();

    // The grid is rendered at the display's pixel scale and is rebuilt whenever it is rendered
    // again.
    gridRenderScale = PixelScale::of (*this);

    // The bin positions settle the effective frequency range that the grid is drawn for.
    computeBinPositions();

    // Opaque, background included: copying it to the screen needs no blending.
    const auto size = PixelScale::imageBounds (getWidth(), getHeight(), gridRenderScale);
    // RGB without alpha: the background fills it, so it can be copied to the screen without
    // blending.
    gridImage = juce::Image (juce::Image::RGB, size.getWidth(), size.getHeight(), false);
    {
        juce::Graphics g (gridImage);
        // Drawing happens in component units; the transform maps them to image pixels.
        g.addTransform (juce::AffineTransform::scale (gridRenderScale));
        SpectrumGrid::draw (g, { plot, frequencyAxis, backgroundColour, gridColour, bandLabelColour,
                                 auditionBand, bandHints, pianoKeyboard, splitSpectrum });
    }

    // The cached layer, which the grid underlies, must be composed again.
    markLayerDirty();
}
