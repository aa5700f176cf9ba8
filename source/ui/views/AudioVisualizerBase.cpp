#include "ui/views/AudioVisualizerBase.h"

#include "ui/kit/PixelScale.h"

#include <cmath>

namespace
{
    constexpr int tickIntervalMs = 16;
    constexpr float crtFadeStep = 0.05f;
}

AudioVisualizerBase::AudioVisualizerBase (int fifoCapacity, int historyLength)
    : fifo (fifoCapacity, historyLength)
{
    startTimer (tickIntervalMs);
}

AudioVisualizerBase::~AudioVisualizerBase()
{
    stopTimer();
}

void AudioVisualizerBase::pushSamples (const juce::AudioBuffer<float>& buffer)
{
    fifo.pushBuffer (buffer);
}

void AudioVisualizerBase::setSampleRate (double newSampleRate)
{
    pendingSampleRate.store (newSampleRate);
}

void AudioVisualizerBase::setCrtEffect (bool shouldBeOn)
{
    needsRepaint = true;
    crtTarget = shouldBeOn ? 1.0f : 0.0f;

    if (shouldBeOn)
        crtEffect.restart();
}

void AudioVisualizerBase::stepCrtFade() noexcept
{
    if (crtTarget > crtAmount)
        crtAmount = juce::jmin (crtAmount + crtFadeStep, crtTarget);
    else if (crtTarget < crtAmount)
        crtAmount = juce::jmax (crtAmount - crtFadeStep, crtTarget);
}

void AudioVisualizerBase::resetFifo()
{
    fifo.discardAvailable();
}

void AudioVisualizerBase::setHistoryLength (int length)
{
    fifo.setHistoryLength (length);
}

float AudioVisualizerBase::getDisplayScale() const
{
    return PixelScale::ofDisplay (*this);
}

juce::Image AudioVisualizerBase::makeScaledImage (int width, int height, float scale)
{
    const auto size = PixelScale::imageBounds (width, height, scale);
    return juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
}

bool AudioVisualizerBase::updateRenderScale (float& cachedScale) const
{
    const float scale = PixelScale::of (*this);

    if (std::abs (cachedScale - scale) <= 0.01f)
        return false;

    cachedScale = scale;
    return true;
}

bool AudioVisualizerBase::canBeSeen() const
{
    if (getPeer() == nullptr)
        return true;

    // Walks the parents itself: juce::Component::isShowing asks the X server about the window
    // on every call, and the window's own watch tells that here as it changes.
    for (const juce::Component* component = this; component != nullptr; component = component->getParentComponent())
        if (! component->isVisible())
            return false;

    return windowSeen;
}

void AudioVisualizerBase::setWindowSeen (bool seen)
{
    windowSeen = seen;
    takeUp();
}

void AudioVisualizerBase::takeUp()
{
    if (! resting || ! canBeSeen())
        return;

    // The queue holds the oldest frames of the rest (the newest were dropped): they go.
    resting = false;
    fifo.discardAvailable();
    tookUpAfterRest();
    needsRepaint = true;

    if (restStoppedTimer)
        startTimer (tickIntervalMs);
}

void AudioVisualizerBase::timerCallback()
{
    if (! canBeSeen())
    {
        if (! resting)
        {
            resting = true;
            restStoppedTimer = isTimerRunning();
            stopTimer();
        }

        return;
    }

    takeUp();

    const double pending = pendingSampleRate.exchange (0.0);
    const bool rateTaken = pending > 0.0;

    if (rateTaken)
    {
        sampleRate = pending;
        sampleRateChanged();
    }

    const int numNew = fifo.drainToHistory();
    work.analysedTicks += numNew > 0 ? 1 : 0;
    processNewSamples (numNew);
    const float amountBefore = crtAmount;
    stepCrtFade();

    // The tick that ends a fade-out repaints too, so the plain view replaces the last faded frame.
    if (rateTaken || needsRepaint || crtAmount > 0.0f || crtTarget > 0.0f || crtAmount != amountBefore)
    {
        needsRepaint = false;
        repaint();
    }
    else if (numNew > 0)
    {
        repaintNewFrames();
    }
}

void AudioVisualizerBase::paint (juce::Graphics& g)
{
    // A paint while the view rests: shown again. JUCE paints a window also while it is hidden,
    // minimised or covered (a repaint asked for before): out of sight nothing is drawn, and the
    // view repaints whole when it takes up.
    takeUp();

    if (! canBeSeen())
        return;

    ++work.paints;

    const int width = getWidth();
    const int height = getHeight();

    if (crtAmount <= 0.0f || width < 1 || height < 1)
    {
        paintContent (g);
        return;
    }

    // At the context's pixel scale, so that the content's own images and the copy to the
    // screen stay one to one.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto size = PixelScale::imageBounds (width, height, scale);

    if (crtImage.getBounds() != size)
        crtImage = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    else
        crtImage.clear (crtImage.getBounds());

    {
        juce::Graphics imageGraphics (crtImage);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintContent (imageGraphics);
    }

    crtEffect.apply (crtImage, crtAmount, scale);

    if (! g.getClipBounds().isEmpty())
        PixelScale::drawImage (g, crtImage, scale);
}
