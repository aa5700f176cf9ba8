#include "ui/views/AudioVisualizerBase.h"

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
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        return static_cast<float> (display->scale);

    return 1.0f;
}

juce::Rectangle<int> AudioVisualizerBase::scaledImageBounds (int width, int height, float scale) noexcept
{
    return { juce::jmax (1, juce::roundToInt (static_cast<float> (width) * scale)),
             juce::jmax (1, juce::roundToInt (static_cast<float> (height) * scale)) };
}

juce::Image AudioVisualizerBase::makeScaledImage (int width, int height, float scale)
{
    const auto bounds = scaledImageBounds (width, height, scale);
    return juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
}

bool AudioVisualizerBase::updateRenderScale (float& cachedScale) const
{
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this) * getDisplayScale();

    if (std::abs (cachedScale - scale) <= 0.01f)
        return false;

    cachedScale = scale;
    return true;
}

void AudioVisualizerBase::timerCallback()
{
    const double pending = pendingSampleRate.exchange (0.0);
    const bool rateTaken = pending > 0.0;

    if (rateTaken)
    {
        sampleRate = pending;
        sampleRateChanged();
    }

    const int numNew = fifo.drainToHistory();
    processNewSamples (numNew);
    const float amountBefore = crtAmount;
    stepCrtFade();

    // The tick that ends a fade-out repaints too, so the plain view replaces the last faded frame.
    if (numNew > 0 || rateTaken || needsRepaint || crtAmount > 0.0f || crtTarget > 0.0f || crtAmount != amountBefore)
    {
        needsRepaint = false;
        repaint();
    }
}

void AudioVisualizerBase::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    if (crtAmount <= 0.0f || width < 1 || height < 1)
    {
        paintContent (g);
        return;
    }

    if (crtImage.getWidth() != width || crtImage.getHeight() != height)
        crtImage = juce::Image (juce::Image::ARGB, width, height, true);
    else
        crtImage.clear (crtImage.getBounds());

    {
        juce::Graphics imageGraphics (crtImage);
        paintContent (imageGraphics);
    }

    crtEffect.apply (crtImage, crtAmount);

    if (! g.getClipBounds().isEmpty())
        g.drawImageTransformed (crtImage, juce::AffineTransform());
}
