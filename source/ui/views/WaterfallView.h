#pragma once

#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/IAudioDataSink.h"
#include "ui/views/ReassignmentEngine.h"
#include "ui/views/SpectrumEngine.h"
#include "ui/views/WaterfallColourMaps.h"
#include "ui/views/WaterfallPicture.h"

#include <vector>

/** The scrolling spectrogram: each row is one spectrum of the analysed signal, the newest at the
    top, frequency across on a logarithmic axis and level as colour.

    Every 16 ms tick that completes at least one hop (sampleRate / rowsPerSecond frames) analyses
    the newest FFT frame once and adds that row as often as hops were completed, at most four
    times. Rows are reassigned spectra (each bin drawn at its instantaneous frequency, which
    sharpens steady tones) unless reassignment is off or the channel mode is Tonal/Transient;
    then they are the plain spectrum of the primary channel (mid, left, transient part or mono
    sum): a column that spans several bins shows the strongest of them, so a steady tone shows
    at its level at any frequency, and columns narrower than a bin interpolate between bins.
    Analysis runs only while the view is visible and not frozen.

    The editor drives it directly: FFT size, scroll speed, colour map, channel mode,
    reassignment, freeze, brightness and theme colours. A change of FFT size, sample rate, theme,
    channel mode or reassignment clears the picture; a new FFT size or sample rate also starts the
    analysis afresh (history, tonal average and warm-up); a new colour map recolours it.
    Everything runs on the message thread but the sink's push, which only fills the queue.
*/
class WaterfallView final : public AudioVisualizerBase,
                            public IAudioDataSink
{
public:
    /** The queue keeps this capacity at every FFT size: room for several ticks at 192 kHz. */
    static constexpr int queueCapacity = 16384;
    static constexpr int initialHistoryLength = 4096;

    static constexpr int minFftOrder = 11, maxFftOrder = 13, defaultFftOrder = 12;
    static constexpr int minRowsPerSecond = 1, maxRowsPerSecond = 1000, defaultRowsPerSecond = 120;
    static constexpr int maxRowsPerTick = 4;
    static constexpr float minDb = -100.0f, maxDb = 0.0f;
    static constexpr float lowestFrequency = 20.0f, highestFrequency = 20000.0f;
    static constexpr float maxBrightness = 2.0f;

    /** Insets of the plot within the view. */
    static constexpr int plotLeft = 40, plotTop = 24, plotRight = 22, plotBottom = 26;

    WaterfallView();
    ~WaterfallView() override;

    //==============================================================================
    // IAudioDataSink: the base's queue takes the blocks; the transport is of no use here.
    void pushSamples (const juce::AudioBuffer<float>& buffer) override       { AudioVisualizerBase::pushSamples (buffer); }
    void setSampleRate (double newSampleRate) override                        { AudioVisualizerBase::setSampleRate (newSampleRate); }
    void setTransportState (double, bool, double) override                    {}

    //==============================================================================
    /** 11 .. 13 (2048 .. 8192 points). Rebuilds the analysis, waits for a full FFT of new
        frames before the next row, and clears.
    */
    void setFftOrder (int order);

    /** Rows per second, 1 .. 1000; the hop count restarts. */
    void setScrollSpeed (int rowsPerSecond);

    /** 0 JET, 1 FIRE, 2 VIRID, 3 MONO (kept within 0 .. 3); recolours the picture. */
    void setColourScheme (int scheme);

    /** 1 Left/Right, 2 Tonal/Transient, 3 Mono sum; anything else is 0 Mid/Side. Clears on a change. */
    void setChannelMode (int mode);

    /** Reassigned (true) or plain rows; clears on a change. */
    void setReassign (bool shouldReassign);

    /** While frozen no rows are added; the picture stays as it is. */
    void setFrozen (bool shouldBeFrozen);

    /** Multiplies the normalised level of new rows, 0 .. 2 (a value that is not finite is ignored). */
    void setBrightness (float newBrightness);

    /** Takes the background, label and grid colours from the current theme and clears. */
    void applyThemeColours();

    /** Empties the picture. */
    void clear();

    //==============================================================================
    int getFftOrder() const noexcept                { return fftOrder; }
    int getFftSize() const noexcept                 { return fftSize; }
    int getScrollSpeed() const noexcept             { return rowsPerSecond; }
    int getHopSize() const noexcept                 { return hopSize; }
    int getWarmUpFrames() const noexcept            { return warmUpFrames; }
    int getColourScheme() const noexcept            { return colourScheme; }
    int getChannelMode() const noexcept             { return channelMode; }
    bool isReassigning() const noexcept             { return reassign; }
    bool isFrozen() const noexcept                  { return frozen; }
    float getBrightness() const noexcept            { return brightness; }
    const FrequencyAxis& getAxis() const noexcept   { return axis; }
    juce::Rectangle<int> getPlotArea() const noexcept { return plotArea; }
    const WaterfallPicture& getPicture() const noexcept { return picture; }
    const WaterfallColourMaps::Table& getColourTable() const noexcept { return colourTable; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getLabelColour() const noexcept    { return labelColour; }
    juce::Colour getGridColour() const noexcept     { return gridColour; }

    /** The frequencies of the faint grid lines: 10 .. 90 Hz, 100 .. 900 Hz and 1 .. 20 kHz in 500 Hz steps. */
    static const std::vector<float>& gridFrequencies();

    void resized() override;

private:
    void paintContent (juce::Graphics& g) override;
    void processNewSamples (int numNewFrames) override;
    void sampleRateChanged() override;
    void tookUpAfterRest() override;
    void repaintNewFrames() override {}     // a new row asks for the repaint

    void configureAnalysis (int order);
    void updateHopSize() noexcept;
    void updateFrequencyRange() noexcept;
    void computeRow();
    void computePlainRow();
    void copyNewestWindow() noexcept;
    void paintGrid (juce::Graphics& g) const;
    void paintLabels (juce::Graphics& g) const;

    int fftOrder = defaultFftOrder;
    int fftSize = 1 << defaultFftOrder;
    int numBins = (1 << defaultFftOrder) / 2 + 1;
    int rowsPerSecond = defaultRowsPerSecond;
    int hopSize = 1;
    int hopAccumulator = 0;
    int warmUpFrames = 0;

    SpectrumEngine engine;
    ReassignmentEngine reassignment;
    int channelMode = SpectrumEngine::midSide;
    bool reassign = true;
    std::vector<float> windowLeft, windowRight;     // the frame being analysed
    std::vector<float> primaryCurve, secondaryCurve, tonalAverage;
    std::vector<float> rowValues;

    FrequencyAxis axis;
    juce::Rectangle<int> plotArea { plotLeft, plotTop, 0, 0 };
    WaterfallPicture picture;

    int colourScheme = 0;
    WaterfallColourMaps::Table colourTable;
    float brightness = 1.0f;
    bool frozen = false;
    juce::Colour backgroundColour, labelColour, gridColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaterfallView)
};
