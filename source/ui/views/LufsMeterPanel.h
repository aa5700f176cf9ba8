#pragma once

#include "processor/ILufsSource.h"
#include "ui/kit/HintToken.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/CachedLayer.h"
#include "ui/views/IAudioDataSink.h"
#include "ui/views/ValuePairText.h"

#include <array>

class HintManager;

/** The loudness panel of the side column: a short-term bar from -15 to +2 LUFS with an
    integrated-loudness marker, five readouts (short-term, integrated, loudness range and the
    two dynamics ratios), three maximum trackers and a small reset button.

    It measures nothing itself: every tick it polls the processor's ILufsSource and repaints.
    It is a sink like the other views only for the base's tick; the samples are not used.
    A click on a tracker selects it (or deselects it): its value is then marked on the bar.
*/
class LufsMeterPanel : public AudioVisualizerBase,
                       public IAudioDataSink
{
public:
    static constexpr int queueCapacity = 8192;
    static constexpr int historyLength = 1024;

    /** The circular-arrow button that asks the meter to start afresh (JUCE's Button already
        carries a settable tooltip).
    */
    class ResetButton : public juce::Button
    {
    public:
        ResetButton();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        juce::Path icon;
    };

    /** One maximum tracker's reading: whether it has a value, the value and its colour. */
    struct TrackerValue
    {
        bool defined = false;
        float value = -100.0f;
        juce::Colour colour;
    };

    /** What one readout or tracker shows, as drawn. */
    struct Readout
    {
        juce::String label, value, unit;
        juce::Colour colour;
    };

    /** Readouts 0..4 (short term, integrated, loudness range, dynamics, avg dynamics) and
        trackers 5..7 (momentary max, short-term max, peak max).
    */
    static constexpr int numReadouts = 8;

    /** The rectangles that resized() lays out, in panel pixels. */
    struct Layout
    {
        juce::Rectangle<int> bar, readoutBlock, trackerBlock, reset;
        std::array<juce::Rectangle<int>, 5> readouts;   // short term, integrated, range, dynamics, avg dynamics
        std::array<juce::Rectangle<int>, 3> trackers;   // momentary max, short-term max, peak max
    };

    explicit LufsMeterPanel (ILufsSource& source);
    ~LufsMeterPanel() override;

    void pushSamples (const juce::AudioBuffer<float>& buffer) override  { AudioVisualizerBase::pushSamples (buffer); }
    void setSampleRate (double rate) override                          { AudioVisualizerBase::setSampleRate (rate); }
    void setTransportState (double, bool, double) override {}

    /** The editor's hint registry; null (the default) shows no hover hint. */
    void setHintManager (HintManager* manager) noexcept  { hintManager = manager; }

    /** Tracker 0 max momentary, 1 max short-term, 2 max peak; any other index has no value. */
    TrackerValue formatTrackerValue (int index) const;

    /** -1 when no tracker is selected, else 0..2. */
    int getSelectedTracker() const noexcept              { return selectedTracker; }

    Readout getReadout (int index) const;

    /** Where the value of a readout or tracker is drawn. */
    juce::Rectangle<int> getValueBounds (int index) const;

    const Layout& getLayout() const noexcept             { return layout; }
    ResetButton& getResetButton() noexcept               { return resetButton; }

    /** The bar's tube, and the height in it of a reading (clamped to the -15..+2 scale). */
    juce::Rectangle<float> getTube() const noexcept;
    float barY (float reading) const noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

protected:
    void paintContent (juce::Graphics&) override;
    void processNewSamples (int numNewFrames) override;

private:
    /** What the panel shows; -100 means no value. The ratios read -100 while the loudness they
        compare with has none.
    */
    struct Readings
    {
        float shortTerm = -100.0f, integrated = -100.0f, loudnessRange = -100.0f,
              dynamics = -100.0f, avgDynamics = -100.0f,
              maxMomentary = -100.0f, maxShortTerm = -100.0f, maxPeak = -100.0f;

        bool operator== (const Readings& other) const noexcept;
        bool operator!= (const Readings& other) const noexcept  { return ! operator== (other); }
    };

    /** The box, fonts and spacing of a readout or tracker. */
    struct ReadoutText
    {
        juce::Rectangle<int> box, valueArea;
        ValuePairText::Part label, value, unit;
        int gap;
    };

    ReadoutText readoutText (int index) const;

    /** What changes only with the size and theme: the tube, its scale and the readout labels. */
    void paintBackground (juce::Graphics&) const;

    /** The short-term fill, the selected tracker's mark and the integrated marker. */
    void paintLevels (juce::Graphics&) const;

    /** A readout's box and label (its frame) and its value with the unit. */
    void paintReadout (juce::Graphics&, int index, bool frame, bool value) const;

    ILufsSource& source;
    ResetButton resetButton;
    Layout layout;
    CachedLayer background;
    Readings readings;
    int selectedTracker = -1;

    HintManager* hintManager = nullptr;
    HintToken hintToken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LufsMeterPanel)
};
