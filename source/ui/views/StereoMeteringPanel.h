#pragma once

#include "ui/kit/HintToken.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/CachedLayer.h"
#include "ui/views/IAudioDataSink.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

class HintManager;

/** The stereo panel of the side column, stacked top to bottom: a goniometer (a persistent,
    phosphor-like picture of mid against side), a phase-correlation bar and the stereo width of
    ten octave bands.

    Every tick that brings frames, the newest 1024 frames of the history are analysed on the
    message thread: 256 new dots are drawn into the goniometer image after it has faded a
    little, and the correlation and band widths move toward their new values. The goniometer
    image is kept at the display's pixel scale and survives resizing.

    Width shows only where there is signal: a band whose energy lies more than widthFloorDb
    below the loudest band's moves toward no width, so its bar empties. The floor lies above the
    Hann window's leakage from a tone into the bands beyond its main lobe (56 dB down or more);
    that leakage carries the tone's own width, so without the floor one narrow tone would light
    every band. A band narrower than the window's main lobe (the lowest octaves, one to three
    bins wide at 48 kHz) also shows no width while its energy is no more than that of the two bins
    on either side of it, which is all that can leak into it from its neighbours' content.
*/
class StereoMeteringPanel : public AudioVisualizerBase,
                            public IAudioDataSink
{
public:
    static constexpr int queueCapacity = 8192;
    static constexpr int historyLength = 1024;
    static constexpr int numBands = 10;

    /** How far (dB) a band's energy may lie below the loudest band's and still show width. */
    static constexpr double widthFloorDb = 50.0;

    /** The octave bands' centre frequencies (Hz) and labels. */
    static const std::array<float, numBands> bandCentres;
    static const std::array<const char*, numBands> bandLabels;

    /** The rectangles that resized() lays out, in panel pixels. */
    struct Layout
    {
        juce::Rectangle<int> goniometerSection, correlationSection, widthSection, goniometer;
    };

    StereoMeteringPanel();
    ~StereoMeteringPanel() override;

    void pushSamples (const juce::AudioBuffer<float>& buffer) override  { AudioVisualizerBase::pushSamples (buffer); }
    void setSampleRate (double rate) override                          { AudioVisualizerBase::setSampleRate (rate); }
    void setTransportState (double, bool, double) override {}

    /** The editor's hint registry; null (the default) shows no hover hint. */
    void setHintManager (HintManager* manager) noexcept  { hintManager = manager; }

    /** Smoothed phase correlation, -1..1. */
    float getCorrelation() const noexcept                { return correlation; }

    /** Smoothed stereo width of a band, 0 (mono) .. 1 (opposite phase). */
    float getBandWidth (int band) const noexcept         { return width[static_cast<size_t> (band)]; }

    const Layout& getLayout() const noexcept             { return layout; }

    /** The correlation bar, between its title and its label row. */
    juce::Rectangle<float> getCorrelationBar() const noexcept;

    /** Where the correlation's value is written: the bar's left half, clear of its centre tick. */
    juce::Rectangle<float> getCorrelationReadout() const noexcept;

    /** The bar area of the width section, between its title and its label row. */
    juce::Rectangle<int> getWidthBars() const noexcept;
    const juce::Image& getGoniometerImage() const noexcept  { return goniometerImage; }

    /** Where a frame lands in a goniometer image of the given pixel size: mid upward, and the
        louder side toward its label ("L" on the left, "R" on the right).
    */
    static juce::Point<float> goniometerPoint (float left, float right, int imageWidth, int imageHeight) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

protected:
    void paintContent (juce::Graphics&) override;
    void processNewSamples (int numNewFrames) override;

private:
    void plotGoniometer();
    void measureCorrelation();
    void analyseWidth();

    /** Makes the image again when the square's size or the render scale changed, stretching
        the old picture into it.
    */
    void updateGoniometerImage();

    void paintCorrelationBar (juce::Graphics&) const;
    void paintWidthBars (juce::Graphics&) const;
    int bandSlotWidth() const noexcept;

    /** Titles, axes, labels and separators: the cached layer over the moving parts. */
    void paintFrame (juce::Graphics&) const;

    juce::dsp::FFT fft { 10 };
    std::vector<float> window;
    std::vector<float> midBuffer, sideBuffer;

    juce::Image goniometerImage;
    int imageSize = 0;
    float imageScale = 0.0f;
    juce::uint32 imageBackground = 0;

    CachedLayer frameLayer;

    float correlation = 0.0f;
    std::array<float, numBands> width {};
    Layout layout;

    HintManager* hintManager = nullptr;
    HintToken hintToken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoMeteringPanel)
};
