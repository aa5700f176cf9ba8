#pragma once

#include "ui/kit/HintToken.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/CachedLayer.h"
#include "ui/views/IAudioDataSink.h"
#include "ui/views/OctaveBandEnergies.h"

#include <array>
#include <vector>

class HintManager;

/** The stereo panel of the side column, stacked top to bottom: a goniometer (a persistent,
    phosphor-like picture of mid against side), a phase-correlation bar and the stereo width of
    ten octave bands.

    Every tick that brings frames, the message thread draws 256 dots of the newest 1024 frames
    into the goniometer image after it has faded a little and measures their correlation; every
    new frame also goes to the band analysis (OctaveBandEnergies), which measures each octave
    from its own frequencies at any rate. The correlation and band widths move toward their new
    values. The goniometer image is kept at the display's pixel scale and survives resizing.

    Width shows only where there is signal: a band whose energy lies more than widthFloorDb
    below the loudest band's moves toward no width, so its bar empties. The analysis lets far
    less than that leak from one band into another, so a band shows the width of its own
    content only, whatever lies beside it.

    A tick whose frames hold a value that is not finite (or whose square is not) updates no
    correlation or width; those frames go to the band analysis as silence.
*/
class StereoMeteringPanel : public AudioVisualizerBase,
                            public IAudioDataSink
{
public:
    static constexpr int queueCapacity = 8192;
    static constexpr int numBands = OctaveBandEnergies::numBands;

    /** The frames the goniometer and the correlation take each tick, the newest ones. */
    static constexpr int shownFrames = 1024;

    /** How far (dB) a band's energy may lie below the loudest band's and still show width. */
    static constexpr double widthFloorDb = 40.0;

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
    void sampleRateChanged() override;

private:
    void plotGoniometer();
    void measureCorrelation();

    /** Passes the new frames to the band analysis; false when one of them is not measurable. */
    bool takeNewFrames (int numNewFrames);
    void updateWidths();

    /** The history index of the i-th of the newest shownFrames frames, oldest first. */
    int shownIndex (int i) const noexcept;

    /** Makes the image again when the square's size or the render scale changed, stretching
        the old picture into it.
    */
    void updateGoniometerImage();

    void paintCorrelationBar (juce::Graphics&) const;
    void paintWidthBars (juce::Graphics&) const;
    int bandSlotWidth() const noexcept;

    /** Titles, axes, labels and separators: the cached layer over the moving parts. */
    void paintFrame (juce::Graphics&) const;

    OctaveBandEnergies bandEnergies;
    std::vector<float> measurableLeft, measurableRight;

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
