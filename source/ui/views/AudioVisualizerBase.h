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

    The view works only while it can be seen. A tick that finds it hidden, or its window
    minimised or covered, stops the timer: the view rests, analyses and paints nothing, and the
    audio thread drops what no longer fits its queue. It takes up again at once when it is
    painted while it can be seen (showing it repaints it) or when its window is seen again.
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

    /** Whether the view can be seen: it lies on a window that is seen (see setWindowSeen), and
        it and every parent are visible. A view on no window, drawn into images, always counts
        as seen (its own checks of its visibility aside).
    */
    bool canBeSeen() const;

    /** Whether the view's window can be seen at all (mapped and not fully covered); told by
        whoever watches the window. A view that rests takes up at once when it becomes true.
    */
    void setWindowSeen (bool seen);
    bool isResting() const noexcept        { return resting; }

    /** What the view has done so far: the ticks that analysed new frames and the paints. */
    struct Work
    {
        int analysedTicks = 0;
        int paints = 0;
    };

    Work getWork() const noexcept           { return work; }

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

    /** After a rest the history ends with the frames from before it and the queue was emptied:
        a view whose analysis needs contiguous audio starts it afresh here (its picture stays
        until new audio replaces it).
    */
    virtual void tookUpAfterRest() {}

    StereoSampleFifo fifo;
    double sampleRate = 44100.0;
    std::atomic<double> pendingSampleRate { 0.0 };
    bool needsRepaint = false;

private:
    void takeUp();

    CrtEffect crtEffect;
    juce::Image crtImage;
    float crtAmount = 0.0f;
    float crtTarget = 0.0f;
    bool windowSeen = true;
    bool resting = false;
    bool restStoppedTimer = false;
    Work work;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioVisualizerBase)
};
