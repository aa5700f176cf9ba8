#pragma once

#include "services/TemporaryUserHome.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/views/OscilloscopeView.h"

#include <functional>
#include <memory>

// Helpers for the oscilloscope tests: a view with its own settings home, signals, feeding
// blocks tick by tick with a host transport, and rendering at a display scale.
namespace ScopeTest
{
    constexpr double sampleRate = 48000.0;

    /** A stereo buffer whose frame i is (left (i), right (i)). */
    inline juce::AudioBuffer<float> stereo (int numFrames, const std::function<float (int)>& left,
                                            const std::function<float (int)>& right)
    {
        juce::AudioBuffer<float> buffer (2, numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            buffer.setSample (0, i, left (i));
            buffer.setSample (1, i, right (i));
        }

        return buffer;
    }

    inline std::function<float (int)> sine (double frequency, float amplitude, double phase = 0.0)
    {
        return [=] (int i)
        {
            return amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + phase));
        };
    }

    inline std::function<float (int)> silence()
    {
        return [] (int) { return 0.0f; };
    }

    /** What the host says about its transport for the next block. */
    struct Transport
    {
        double ppq = 0.0;
        bool playing = false;
        double loopLength = 0.0;
        double loopStart = 0.0;
        bool hasPosition = true;
        HostMetre metre {};
    };

    /** A view of the given size, visible, at 48 kHz, with its timer stopped (the tests tick it),
        in a home of its own so that it reads no real user's settings.
    */
    struct ScopeFixture : KitTest::KitFixture
    {
        TemporaryUserHome home;
        std::unique_ptr<OscilloscopeView> view;

        void makeView (int width = 800, int height = 400)
        {
            view = std::make_unique<OscilloscopeView>();
            view->stopTimer();
            view->setVisible (true);
            view->setSize (width, height);
            view->setSampleRate (sampleRate);
            view->timerCallback();
        }

        void SetUp() override    { makeView(); }

        /** Pushes the frames from..to - 1 of the buffer as one block and ticks once. */
        void feed (const juce::AudioBuffer<float>& buffer, int from, int to, const Transport& transport = {})
        {
            const juce::AudioBuffer<float> block (const_cast<float* const*> (buffer.getArrayOfReadPointers()), 2, from, to - from);
            view->pushSamples (block);
            view->setTransportTimeline (transport.hasPosition, transport.loopStart);
            view->setTransportMetre (transport.metre);
            view->setTransportState (transport.ppq, transport.playing, transport.loopLength);
            view->timerCallback();
        }

        /** Feeds the whole buffer in blocks of the given size, with a stopped transport. */
        void feedAll (const juce::AudioBuffer<float>& buffer, int blockSize = 4000)
        {
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
                feed (buffer, start, juce::jmin (buffer.getNumSamples(), start + blockSize));
        }

        /** The window length in frames that the view's settings give at 48 kHz. */
        int expectedWindowFrames() const
        {
            return static_cast<int> (view->getWindowLengthMs() * sampleRate / 1000.0);
        }
    };

    /** Paints the view as a display of the given scale would: the view sits in a parent under a
        scale transform, so its own caches are built at that scale, as on a high-density screen.
    */
    inline juce::Image renderAt (OscilloscopeView& view, float scale = 1.0f)
    {
        if (scale == 1.0f)
            return KitTest::render (view);

        juce::Component host;
        host.setSize (juce::roundToInt (static_cast<float> (view.getWidth()) * scale),
                      juce::roundToInt (static_cast<float> (view.getHeight()) * scale));
        const auto bounds = view.getBounds();
        view.setTopLeftPosition (0, 0);
        view.setTransform (juce::AffineTransform::scale (scale));
        host.addAndMakeVisible (view);

        auto image = KitTest::render (host);

        host.removeChildComponent (&view);
        view.setTransform ({});
        view.setBounds (bounds);
        return image;
    }

    /** Whether the pixel shows the colour (within a tolerance per channel). */
    inline bool looksLike (juce::Colour actual, juce::Colour expected, int tolerance = 24)
    {
        return KitTest::channelDistance (actual, expected) <= tolerance;
    }
}
