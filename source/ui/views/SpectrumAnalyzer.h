#pragma once

#include "services/SharedSpectrumSettings.h"
#include "ui/kit/HintToken.h"
#include "ui/kit/ToggleButton.h"
#include "ui/preferences/CurveOrder.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/AuditionProbe.h"
#include "ui/views/CurvePathBuilder.h"
#include "ui/views/CurveFill.h"
#include "ui/views/CurveStroke.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/GestureEnd.h"
#include "ui/views/IAudioDataSink.h"
#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IGhostDataSink.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/PeakHold.h"
#include "ui/views/ReferenceLine.h"
#include "ui/views/SpectrumAnalysisScheduler.h"
#include "ui/views/TargetCurve.h"

#include <functional>
#include <memory>
#include <vector>

class HintManager;

/** The spectrum view: analyses the main and the sidechain ("ghost") input and draws both over
    its grid, with peak hold, guidelines, a target curve, a hover readout, a band strip with band
    auditions and the right-button audition probe.

    The audio thread only pushes into the two sample queues; everything else, the settings
    interfaces and the mouse included, runs on the message thread. Setters clamp what has a
    range and ignore values that are not finite. A new sample rate starts the analysis afresh, as
    a new FFT size does: curves, held peaks and history are cleared and the warm-up re-armed.

    Drawing is cached: the grid (with the background) is one opaque image at device resolution,
    rebuilt when the geometry, scale, theme or range change; the curve layers are drawn into a
    second image whenever a tick brings new curves, so a repaint for the hover readout only
    copies the two images and draws the overlays.
*/
class SpectrumAnalyzer : public AudioVisualizerBase,
                         public IAudioDataSink,
                         public IGhostDataSink,
                         public ISpectrumControls,
                         public ISpectrumDisplaySettings,
                         public IColorSettings,
                         public IFftSettings,
                         public IReferenceLineSettings
{
public:
    /** The main queue's capacity and the history length the view starts with. */
    static constexpr int queueCapacity = 32768;
    static constexpr int initialHistoryLength = 8192;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer() override;

    //==============================================================================
    /** Probe audition start, move (true, frequency, Q) and end (false, 1000, 0.5). */
    std::function<void (bool active, float frequencyHz, float q)> onAuditionBandPass;

    /** Band audition start and band change (true, centre, Q, reject) and end (false, 1000, 1, false). */
    std::function<void (bool active, float frequencyHz, float q, bool reject)> onAuditionFilter;

    /** The "FS" toggle was clicked; carries its new state. */
    std::function<void (bool)> onFullscreenToggled;

    /** A Ctrl+wheel zoom changed the dB range; told once when the zoom gesture ends: Ctrl
        released, the pointer gone, the view hidden or destroyed, or half a second without a step.
    */
    std::function<void()> onSettingsChanged;

    //==============================================================================
    // IAudioDataSink, IGhostDataSink
    void pushSamples (const juce::AudioBuffer<float>& buffer) override;
    void setSampleRate (double newSampleRate) override;
    void setTransportState (double, bool, double) override {}
    void pushGhostSamples (const juce::AudioBuffer<float>& buffer) override;

    //==============================================================================
    // IVisualizerControls
    void setPrimaryVisible (bool shouldShow) override;
    void setSecondaryVisible (bool shouldShow) override;
    void setGhostVisible (bool shouldShow) override;
    void setFrozen (bool shouldFreeze) override;
    bool isFrozen() const override { return frozen; }
    void setChannelMode (int mode) override;
    void setSidechainPresent (bool present) override;
    void setSidechainAsMain (bool sidechainIsMain) override;

    // ISpectrumControls
    void setPeakHold (bool shouldHold) override;
    bool isPeakHold() const override { return peakHold.enabled; }
    void notifyAudition (bool active, float frequencyHz, float q, bool reject) override;
    void saveTargetCurve() override;
    void loadTargetCurve (std::function<void (bool)> onDone) override;
    void clearTargetCurve() override;
    bool hasTargetCurve() const override { return targetCurve.valid; }
    void setTargetCurveVisible (bool shouldShow) override;
    bool isTargetCurveVisible() const override { return targetCurveVisible; }

    //==============================================================================
    // IRangeSettings
    void setDbRange (float minDb, float maxDb) override;
    void setFrequencyRange (float minHz, float maxHz) override;
    float getMinDb() const override { return frequencyAxis.minDb; }
    float getMaxDb() const override { return frequencyAxis.maxDb; }
    float getMinFrequency() const override { return frequencyAxis.minHz; }
    float getMaxFrequency() const override { return frequencyAxis.maxHz; }
    float getUserMinFrequency() const override { return userMinHz; }
    float getUserMaxFrequency() const override { return userMaxHz; }

    // ISpectrumDisplaySettings
    void setFillMode (int mode) override;
    int getFillMode() const override { return fillMode; }
    void setHighDpi (bool shouldDrawAtDeviceResolution) override;
    bool isHighDpi() const override { return highDpi; }
    void setShowTooltip (bool shouldShow) override;
    bool getShowTooltip() const override { return showTooltip; }
    void setInterpolation (bool shouldEase) override { interpolation = shouldEase; }
    bool getInterpolation() const override { return interpolation; }
    void setCurveSimplify (bool shouldSimplify) override;
    bool getCurveSimplify() const override { return curveSimplify; }
    void setBrightness (float newBrightness) override;
    float getBrightness() const override { return brightness; }
    void setFrequencyScale (int linear) override;
    bool isLinearFrequencyScale() const override { return frequencyAxis.scale == FrequencyAxis::linear; }
    void setSplitSpectrum (bool shouldSplit) override;
    bool isSplitSpectrum() const override { return splitSpectrum; }

    //==============================================================================
    // IColorSettings
    void setPrimaryColour (juce::Colour colour) override;
    void setSecondaryColour (juce::Colour colour) override;
    void setReferencePrimaryColour (juce::Colour colour) override;
    void setReferenceSecondaryColour (juce::Colour colour) override;
    juce::Colour getPrimaryColour() const override { return primaryColour; }
    juce::Colour getSecondaryColour() const override { return secondaryColour; }
    juce::Colour getReferencePrimaryColour() const override { return referencePrimaryColour; }
    juce::Colour getReferenceSecondaryColour() const override { return referenceSecondaryColour; }

    //==============================================================================
    // IFftSettings
    void setFftOrder (int order) override;
    int getFftOrder() const override { return analysis.getFftOrder(); }
    void setOverlapFactor (int factor) override;
    int getOverlapFactor() const override { return analysis.getOverlapFactor(); }
    void setSmoothingMode (int mode) override;
    int getSmoothingMode() const override { return analysis.getSmoothingMode(); }
    void setCurveDecay (float decay) override;
    float getCurveDecay() const override { return analysis.getCurveDecay(); }
    void setSlope (float dbPerOctave) override;
    float getSlope() const override { return analysis.getSlope(); }

    //==============================================================================
    // IReferenceLineSettings
    int getLineCount() const override { return referenceLineCount; }
    void setLineCount (int count) override;
    int addLine() override;
    void removeLine (int index) override;
    void setLineSlope (int index, float dbPerOctave) override;
    float getLineSlope (int index) const override;
    void setLineEnabled (int index, bool enabled) override;
    bool isLineEnabled (int index) const override;
    void setLineAnchorDb (int index, float db) override;
    float getLineAnchorDb (int index) const override;
    void setLineColour (int index, juce::Colour colour) override;
    juce::Colour getLineColour (int index) const override;
    void setLineLabel (int index, const juce::String& label) override;
    juce::String getLineLabel (int index) const override;

    //==============================================================================
    /** Takes the palette's colours and then the user's stored curve colours of the current theme,
        and rebuilds the grid. The editor calls it after a theme change.
    */
    void applyThemeColours();

    void setBandHints (bool shouldShow);
    bool getBandHints() const noexcept { return bandHints; }
    void setPianoKeyboard (bool shouldShow);
    bool getPianoKeyboard() const noexcept { return pianoKeyboard; }

    /** Sets the "FS" toggle without telling onFullscreenToggled. */
    void setFullscreenButtonState (bool isOn);

    /** Shows a target curve read elsewhere (an invalid one, or one without its FFT size and
        rate, clears it); true when one is shown.
    */
    bool showTargetCurve (TargetCurve loaded);

    /** The target-curve file text of the held peaks as they are now; empty without peak hold. */
    juce::String makeTargetCurveText() const;

    /** Ends the save dialog. An empty file (a cancelled dialog) does nothing; otherwise the text
        is written to the chosen file with the extension ".json", after asking first when that
        extension leads to another file that exists.
    */
    void saveTargetCurveAs (const juce::File& chosen, const juce::String& text);

    /** Writes the text to the file; a failure leaves the file untouched and is told in a short
        alert. True when written.
    */
    bool writeTargetCurveFile (const juce::File& target, const juce::String& text);

    /** Ends the load dialog. An empty file (a cancelled dialog) keeps the curve; otherwise the
        file is read and shown, and a file that fails clears the curve. onDone (when set) hears
        whether a curve was loaded, which is also returned.
    */
    bool loadTargetCurveFrom (const juce::File& chosen, const std::function<void (bool)>& onDone);

    /** Ends a band audition, reporting (false, 1000, 1, false); nothing when none runs. */
    void stopAudition();

    /** Recomputes the plot rectangle and rebuilds the grid image and the bin positions. */
    void renderGridImage();

    /** Rebuilds every path for the current geometry. */
    void rebuildAllCurves();

    /** Lets the view push hover hints; not owned, may be null. */
    void setHintManager (HintManager* manager);

    //==============================================================================
    const FrequencyAxis& getFrequencyAxis() const noexcept     { return frequencyAxis; }
    juce::Rectangle<float> getPlotBounds() const noexcept      { return { plotX, plotY, plotWidth, plotHeight }; }
    juce::Rectangle<float> getBandStripBounds() const noexcept;
    juce::Rectangle<float> getPianoStripBounds() const noexcept;
    const std::vector<int>& getCurveOrder() const noexcept     { return curveOrder.getOrder(); }
    void setCurveOrder (const std::vector<int>& order)         { curveOrder.setOrder (order); }
    bool isHoverVisible() const noexcept                       { return hoverVisible; }
    float getHoverFrequency() const noexcept                   { return hoverFrequencyHz; }
    float getHoverDb() const noexcept                          { return hoverDb; }
    int getAuditionBand() const noexcept                       { return auditionBand; }
    int getHoveredBand() const noexcept                        { return hoveredBand; }
    const AuditionProbe& getProbe() const noexcept             { return probe; }
    float getSubBassLevel() const noexcept                     { return subBassLevel; }
    const SpectrumAnalysisScheduler& getAnalysis() const noexcept { return analysis; }
    const PeakHold& getPeakHold() const noexcept               { return peakHold; }
    const TargetCurve& getTargetCurve() const noexcept         { return targetCurve; }
    ToggleButton& getFullscreenButton() noexcept               { return fullscreenButton; }

    /** This analyser's part in the spectrum group of the user settings, shared with every other
        analyser of the process: load and store the group through it.
    */
    SharedSpectrumSettings& getSharedSettings() noexcept       { return sharedSettings; }

    /** The pixel scale of the cached curve layer: the view's own (UI scale times display scale)
        with high-DPI drawing, the UI scale alone without.
    */
    float getLayerScale() const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;
    void visibilityChanged() override;

protected:
    void paintContent (juce::Graphics& g) override;
    void processNewSamples (int numNewFrames) override;
    void sampleRateChanged() override;
    void repaintNewFrames() override {}     // a tick that moved the picture asked for it
    void tookUpAfterRest() override;

private:
    //==============================================================================
    void markLayerDirty();
    void layerChanged();
    void resetAnalysis();
    void computeBinPositions();
    bool rebuildMainCurves (bool analysed);
    bool rebuildGhostCurves (bool analysed);
    void rebuildMainPeakPaths();
    void rebuildGhostPeakPaths();
    void rebuildTargetPaths();
    void updateSubBassLevel();

    /** The glow's strength as drawn: none at all up to 0.001. */
    static float shownGlow (float level) noexcept   { return level <= 0.001f ? 0.0f : level; }
    float easingFactor() const noexcept;
    CurvePathBuilder::Lane primaryLane() const noexcept;
    CurvePathBuilder::Lane secondaryLane() const noexcept;
    bool buildPath (juce::Path& out, const std::vector<float>& curve, CurvePathBuilder::Lane lane, bool closed);
    bool isValidLine (int index) const noexcept;
    void changeLine (int index, const std::function<void (ReferenceLine&)>& change);
    void setCurveColour (juce::Colour& member, juce::Colour colour);
    void geometryChanged();

    // Painting (SpectrumAnalyzerPainting.cpp)
    void ensureGridImage();
    void renderLayers (juce::Graphics& g);     // into the layer image, in its own pixels
    void drawLayer (juce::Graphics& g, int layerId);
    juce::Rectangle<int> layerPixels (CurvePathBuilder::Lane lane) const noexcept;
    juce::AffineTransform plotToLayer() const noexcept;
    void strokeInLane (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane) const;
    void drawCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane);
    void drawPeaks (const juce::Path& path, CurveStroke& stroke, juce::Colour colour, juce::Rectangle<int> lane);
    void drawGhostCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::Rectangle<int> lane);
    void drawTargetCurve (juce::Graphics& g);
    CurveFill::Target fillTarget (juce::Rectangle<int> lane);
    void drawSubBassGlow (juce::Graphics& g) const;
    void drawProbe (juce::Graphics& g) const;
    void drawBandHighlights (juce::Graphics& g) const;
    void drawHoverReadout (juce::Graphics& g) const;
    bool layerSharesGridScale() const;

    // Mouse (SpectrumAnalyzerMouse.cpp)
    void updateHover (juce::Point<float> position);
    void updateHintZone (int zone);
    void startBandAudition (int band);
    void moveProbe (juce::Point<float> position);
    void endProbe();
    int zoneAt (juce::Point<float> position) const noexcept;
    float frequencyAt (float x) const noexcept;
    juce::Rectangle<int> hoverArea() const noexcept;
    juce::Rectangle<int> bandStripArea() const noexcept;

    struct CurveColours
    {
        juce::Colour mainPrimary, mainSecondary, ghostPrimary, ghostSecondary;
    };

    CurveColours curveColours() const noexcept;

    //==============================================================================
    CurveOrder curveOrder;
    ToggleButton fullscreenButton { "FS", ThemePalette::controlBlue, 14.0f };
    SpectrumAnalysisScheduler analysis { fifo };

    juce::Path primaryPath, secondaryPath;
    juce::Path ghostPrimaryPath, ghostSecondaryPath;
    juce::Path replacedPath;    // the path a rebuild replaced, to tell whether it moved
    juce::Image gridImage, layerImage;
    bool layerDirty = true;
    CurveFill curveFill;
    juce::Image targetImage;
    float targetImageScale = 0.0f;

    float plotX = 0.0f, plotY = 0.0f, plotWidth = 0.0f, plotHeight = 0.0f;
    FrequencyAxis frequencyAxis;
    float userMinHz = 20.0f;
    float userMaxHz = 20000.0f;
    std::vector<float> binPositions;
    CurvePathBuilder pathBuilder;

    juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
    bool sidechainAsMain = false;
    bool primaryVisible = true;
    bool secondaryVisible = true;
    bool ghostVisible = false;
    bool sidechainPresent = false;
    juce::Colour backgroundColour, gridColour, bandLabelColour;
    float subBassLevel = 0.0f;

    bool hoverVisible = false;
    float hoverX = 0.0f, hoverY = 0.0f;
    float hoverFrequencyHz = 0.0f, hoverDb = 0.0f;

    bool bandHints = true;
    bool pianoKeyboard = false;
    int auditionBand = -1;
    float auditionLowHz = 0.0f, auditionHighHz = 0.0f;
    bool auditionLatched = false;
    bool auditionReject = false;
    int hoveredBand = -1;
    bool frozen = false;

    ReferenceLineArray referenceLines = makeInitialReferenceLines();
    int referenceLineCount = 4;
    TargetCurve targetCurve;
    FrequencyAxis targetCurveAxis;
    std::vector<float> targetCurveBinPositions;
    bool targetCurveVisible = true;
    PeakHold peakHold;

    struct PeakStrokes
    {
        CurveStroke mainPrimary, mainSecondary, ghostPrimary, ghostSecondary;
    };

    PeakStrokes peakStrokes;    // the held peaks change seldom: their strokes are kept

    int fillMode = 0;
    bool highDpi = true;
    bool showTooltip = true;
    bool interpolation = false;
    bool curveSimplify = false;
    float brightness = 1.0f;
    AuditionProbe probe;
    bool splitSpectrum = false;
    float gridRenderScale = 0.0f;
    float layerRenderScale = 0.0f;
    int channelMode = 0;

    HintManager* hintManager = nullptr;
    HintToken hoverHint;
    int hintZone = 0;

    std::unique_ptr<juce::FileChooser> fileChooser;     // the target-curve dialog in progress
    GestureEnd wheelZoom { 500 };                       // a Ctrl+wheel zoom in progress

    // Last, so that no other analyser's change reaches this one while it is made or destroyed.
    SharedSpectrumSettings sharedSettings { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
