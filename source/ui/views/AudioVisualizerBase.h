#pragma once

#include "ui/views/CrtEffect.h"
#include "ui/views/StereoSampleFifo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The base of every analysis view.

    The audio thread pushes blocks into the view's queue; every 16 ms the timer on the message
    thread takes up a pending sample rate, drains the queue into the history, lets the view
    analyse the new frames and repaints when anything changed. The view can also be painted
    through the CRT effect, which fades in and out over 20 ticks.
*/
class AudioVisualizerBase : public juce::Component,
                            public juce::Timer
{
public:
    AudioVisualizerBase (int fifoCapacity, int historyLength);
    ~AudioVisualizerBase() override;

    /** Audio thread: copies the block into the queue, dropping what does not fit. */
    virtual void pushSamples (const juce::AudioBuffer<float>& buffer);

    /** Any thread: records the rate; the next tick applies it. */
    virtual void setSampleRate (double newSampleRate);

    void setCrtEffect (bool shouldBeOn);
    void stepCrtFade() noexcept;

    /** Drops whatever waits in the queue (the queue keeps its capacity). */
    void resetFifo();
    void setHistoryLength (int length);

    /** The scale of the display that holds the view, 1 when there is none. */
    float getDisplayScale() const;

    /** A cleared ARGB image of the given logical size times the scale (each side at least 1). */
    static juce::Image makeScaledImage (int width, int height, float scale);

    /** Updates cachedScale to the view's pixel scale (UI scale times display scale, as
        `PixelScale::of` gives it); true when it changed.
    */
    bool updateRenderScale (float& cachedScale) const;

    double getSampleRate() const noexcept  { return sampleRate; }
    float getCrtAmount() const noexcept     { return crtAmount; }
    float getCrtTarget() const noexcept     { return crtTarget; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

protected:
    virtual void paintContent (juce::Graphics& g) = 0;
    virtual void processNewSamples (int numNewFrames) = 0;
    virtual void sampleRateChanged() {}

    /** After a tick whose only news is new frames: repaints the whole view. A view that knows
        which part of it the new frames changed repaints only that part instead. */
    virtual void repaintNewFrames() { repaint(); }

    StereoSampleFifo fifo;
    double sampleRate = 44100.0;
    std::atomic<double> pendingSampleRate { 0.0 };
    bool needsRepaint = false;

private:
    CrtEffect crtEffect;
    juce::Image crtImage;
    float crtAmount = 0.0f;
    float crtTarget = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioVisualizerBase)
};
