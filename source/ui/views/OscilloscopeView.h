#pragma once

#include "ui/kit/HintToken.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/IAudioDataSink.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ScopeChannelSplit.h"
#include "ui/views/ScopeGeometry.h"
#include "ui/views/ScopeTraceColumns.h"
#include "ui/views/ScopeZoom.h"
#include "ui/views/SpectralCentroidTracker.h"

#include <atomic>
#include <limits>
#include <optional>
#include <vector>

class HintManager;

/** The waveform of the analysed input over a window whose length follows the host tempo and a
    musical division ("1/16" .. "8bar"; the bar divisions span bars of the host's time signature,
    4/4 when it gives none, and start at its bar starts).

    While the host plays with a musical position the window is locked to the beat: each block's
    play position, converted at the host's own tempo, says where in the window its samples belong,
    and a host loop shorter than the window keeps the picture blank past its end. Every frame of
    every pass is drawn: when a new pass begins, the frames before it finish the old one. A new
    tempo stretches what is drawn to the new length, so the picture stays while the tempo moves.
    A division longer than the history is swept in parts of the longest division it holds.
    Without a playing host, or while a playing host's position stands still, the window is a
    circular sweep whose write head shows where new samples overwrite the oldest. Once the host
    has played, a stopped transport holds the last picture.

    The traces live in an image at the plot's pixel size; each tick redraws and repaints only the
    columns of the new samples and the write head. The background (grid and labels) is cached at
    device resolution. The wheel zooms up to 32 times about the mouse, and a drag or the scroll
    bar pans.
*/
class OscilloscopeView : public AudioVisualizerBase,
                         public IAudioDataSink,
                         public IOscilloscopeControls
{
public:
    static constexpr int queueFrames = 8192;
    static constexpr int historyFrames = 1 << 20;

    OscilloscopeView();
    ~OscilloscopeView() override;

    //==============================================================================
    // IAudioDataSink (audio thread for the samples and the transport)
    void pushSamples (const juce::AudioBuffer<float>& buffer) override;
    void setSampleRate (double newSampleRate) override;
    void setTransportState (double ppqPositionAtBlockEnd, bool isPlaying, double loopLengthQuarterNotes) override;
    void setTransportTimeline (bool hasMusicalPosition, double loopStartQuarterNotes) override;
    void setTransportMetre (const HostMetre& metre) override;

    //==============================================================================
    // IVisualizerControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldBeFrozen) override;
    bool isFrozen() const override              { return frozen; }
    void setChannelMode (int mode) override;
    void setSidechainPresent (bool present) override;
    void setSidechainAsMain (bool sidechainIsMain) override;

    //==============================================================================
    // IOscilloscopeControls
    void setVerticalScale (float scale) override;
    float getVerticalScale() const override     { return verticalScale; }
    void setTimeDivision (int division) override;
    float getWindowLengthMs() const override    { return windowMs; }
    void setTempoBpm (double bpm) override;
    void setSpectralColoring (bool enabled) override;
    bool isSpectralColoring() const override    { return spectralColoring; }
    void setSplitView (bool split) override;
    bool isSplitView() const override           { return splitView; }
    void setBrightness (float newBrightness) override;
    float getBrightness() const override        { return brightness; }

    //==============================================================================
    /** Takes the background and grid colours of the current theme. */
    void applyThemeColours();

    /** The trace colours: primary and secondary, and the pair used while the sidechain is the main input. */
    void setTraceColours (juce::Colour primary, juce::Colour secondary,
                          juce::Colour referencePrimary, juce::Colour referenceSecondary);

    /** The draw order of the trace layers (0 ghost, 1 primary, 2 secondary, back to front);
        anything but an order of exactly these three ids gives 0, 1, 2.
    */
    void setTraceOrder (const std::vector<int>& order);
    const std::vector<int>& getTraceOrder() const noexcept    { return traceOrder; }

    void setHintManager (HintManager* manager) noexcept       { hintManager = manager; }

    /** Drops the captured window and its picture; the write position starts again at 0. */
    void clearTraces();

    //==============================================================================
    // State, for the editor and for checks
    int getTimeDivision() const noexcept            { return timeDivision; }
    double getTempoBpm() const noexcept             { return tempoBpm; }
    int getChannelMode() const noexcept             { return channelMode; }
    int getWindowFrames() const noexcept            { return windowFrames; }
    int getWritePosition() const noexcept           { return writePosition; }
    int getDrawnExtent() const noexcept             { return drawnExtent; }
    int getLoopFrames() const noexcept              { return loopFrames; }
    bool hasHostPlayed() const noexcept             { return hasPlayed; }
    const std::vector<float>& getPrimaryTrace() const noexcept    { return primaryTrace; }
    const std::vector<float>& getSecondaryTrace() const noexcept  { return secondaryTrace; }
    const std::vector<float>& getPrimaryHues() const noexcept     { return primaryHue; }
    const std::vector<float>& getSecondaryHues() const noexcept   { return secondaryHue; }
    const ScopeZoom& getZoom() const noexcept       { return zoom; }
    const juce::Image& getTraceImage() const noexcept { return traceImage; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    juce::Colour getPrimaryTraceColour() const noexcept   { return primaryColour; }
    juce::Colour getSecondaryTraceColour() const noexcept { return secondaryColour; }
    juce::Colour getReferencePrimaryTraceColour() const noexcept   { return referencePrimaryColour; }
    juce::Colour getReferenceSecondaryTraceColour() const noexcept { return referenceSecondaryColour; }
    juce::Rectangle<float> getPlotBounds() const noexcept { return plotBounds; }

    /** The span in milliseconds that the grid shows: the window, or when the history cannot hold
        it the longest shorter division that it holds (the window is swept in parts of that length). */
    float getCapturedSpanMs() const noexcept;

    /** Columns of the trace image redrawn since the view was built (each redraw counts its columns). */
    int getRedrawnColumns() const noexcept          { return redrawnColumns; }

    //==============================================================================
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    void paintContent (juce::Graphics& g) override;
    void processNewSamples (int numNewFrames) override;
    void sampleRateChanged() override;
    /** Capture repainted the columns it drew; this repaints the write head where it was painted
        and where it is now (the whole view when the next paint redraws the whole picture). */
    void repaintNewFrames() override;

private:
    void updateWindowLength();
    void renderBackground();
    void renderTraceColumns (int firstFrame, int lastFrame);
    /** Capture's redraw: the columns of frames firstFrame .. lastFrame - 1, drawn and repainted. */
    void redrawColumns (int firstFrame, int lastFrame);
    /** The part of the view that shows the trace image's columns (extended by a pixel each side). */
    juce::Rectangle<int> areaOfColumns (juce::Range<int> columns) const;
    /** Where the write head at a window position is drawn, relative to the plot; none when it is
        not drawn (at either end of the window, or outside the visible part). */
    std::optional<float> headX (int position) const noexcept;
    /** The part of the view that the write head at a window position and its fading band cover. */
    juce::Rectangle<int> areaOfHead (int position) const;
    void clearTraceImageFrom (int frame);
    void markTracesDirty();
    void viewChanged();
    void loadTraceOrder();

    /** Whether this tick's frames go where the host's play position says: the host gives a
        finite position and a usable tempo, and its position has moved within the last
        standingFrames frames. */
    bool followsHostPosition (int newFrames);
    bool resizeWindow (int frames);
    void captureSynchronised (int newFrames);
    /** Writes the frames that came before a new pass (framesBefore of them, the last just before
        windowStartFrame) into the old pass, positions start on (where the pass stood, or where
        the new one stands when the tick held a whole pass); a pass that reaches its end within
        the slack is finished up to it. */
    void finishPass (int start, int framesBefore, int passFrames, int windowStartFrame);
    /** The division that the window shows: the chosen one, or the longest shorter one that the
        history holds. */
    int shownDivision() const noexcept;
    void captureFreeRunning (int newFrames);
    ScopeChannelSplit::HistoryRing historyFrom (int historyFrame) const noexcept;
    void writeFrames (int windowPosition, int historyFrame, int count);
    void keepRecentFrames (int newFrames);
    /** Colours the positions up to target not yet coloured; returns the first one it coloured. */
    int colourSynchronised (int target);
    void colourFreeRunning (int start, int count);
    void setHues (int position, int count, float huePrimary, float hueSecondary);
    /** The hue of the frame centred on position centre of a circular trace. */
    float hueAround (const std::vector<float>& trace, int centre);
    /** Colours count positions from the newest frames, around the frame centreAge before the
        newest; false (nothing coloured) while fewer frames than that have arrived. */
    bool colourFromRecent (int position, int count, int centreAge);

    ScopeTraceColumns::Scene makeScene() const;
    ScopeGeometry::VisibleFrames visibleFrames() const noexcept;
    float currentRenderScale() const;

    double tempoBpm = 120.0;        // the window's, clamped to the tempo range
    double hostTempoBpm = 120.0;    // as the host gives it: converts its positions
    double barLength = 4.0;         // quarter notes in the host's bar, which bar divisions span
    int timeDivision = 2;
    float windowMs = 500.0f;
    float verticalScale = 0.75f;
    bool spectralColoring = false;
    bool splitView = false;
    float brightness = 1.0f;
    int channelMode = 0;
    bool frozen = false;
    bool primaryVisible = true;
    bool secondaryVisible = true;
    bool sidechainAsMain = false;

    juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
    juce::Colour backgroundColour, gridColour, labelColour;

    std::vector<float> primaryTrace, secondaryTrace;
    int windowFrames = 0;
    juce::Image backgroundImage, traceImage;
    bool traceDirty = true;
    juce::Rectangle<float> plotBounds;

    std::atomic<double> ppqPosition { 0.0 };
    std::atomic<bool> transportPlaying { false };
    std::atomic<double> loopLengthQuarterNotes { 0.0 };
    std::atomic<bool> hostHasPosition { true };
    std::atomic<double> loopStartQuarterNotes { 0.0 };
    std::atomic<double> hostBarLength { 4.0 };
    std::atomic<double> lastBarStartQuarterNotes { 0.0 };
    std::atomic<std::int64_t> hostBarCount { -1 };
    bool hasPlayed = false;

    // More frames than one tick takes from the queue: a position that stands this long stands.
    static constexpr int standingFrames = queueFrames;
    double lastHostPpq = std::numeric_limits<double>::quiet_NaN();
    int framesAtSamePosition = 0;

    SpectralCentroidTracker centroidTracker;
    std::vector<float> primaryHue, secondaryHue;
    std::vector<float> hueFrame = std::vector<float> (static_cast<size_t> (SpectralCentroidTracker::size));
    int spectralProgress = 0;
    int writePosition = 0;
    int paintedHead = 0;            // the write position that the last paint drew the head at
    // Where the host's position stood at the last locked tick: ahead of the write position while
    // that is held back to the frames captured since a division change and the tempo falls.
    int hostReach = 0;
    int drawnExtent = 0;
    int loopFrames = 0;
    int framesAvailable = std::numeric_limits<int>::max();
    ScopeChannelSplit channelSplit;

    // The newest frames in arrival order, split as the traces are, for colouring when the window
    // holds less than one analysis frame of contiguous frames.
    static constexpr int recentFrames = 2 * SpectralCentroidTracker::size;
    ScopeChannelSplit recentSplit;
    std::vector<float> recentPrimary = std::vector<float> (static_cast<size_t> (recentFrames));
    std::vector<float> recentSecondary = std::vector<float> (static_cast<size_t> (recentFrames));
    int recentWrite = 0;
    int recentHeld = 0;
    std::vector<int> traceOrder { 0, 1, 2 };

    ScopeZoom zoom;
    bool panning = false;
    float panStartOffset = 0.0f;
    int panStartX = 0;
    bool scrollBarDragging = false;
    float barStartOffset = 0.0f;
    int barStartX = 0;
    float renderScale = 0.0f;
    int redrawnColumns = 0;

    HintManager* hintManager = nullptr;
    HintToken hint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeView)
};
