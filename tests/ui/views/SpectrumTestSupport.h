#pragma once

#include "processor/Drand48.h"
#include "processor/PinkNoiseFilter.h"
#include "services/TemporaryUserHome.h"
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/kit/KitTestSupport.h"

#include <cmath>
#include <memory>

// Helpers for the spectrum view's tests: a view with its own settings file, real-looking signals
// fed through the sink interface tick by tick, and offscreen renders at a display scale.
namespace SpectrumTest
{
    constexpr double sampleRate = 48000.0;

    /** Stereo test material: an optional sine on both channels plus optional pink noise. */
    struct Signal
    {
        Signal (float sineFrequencyHz, float sineLevel, float pinkLevel, bool sameOnBothChannels = true)
            : sineHz (sineFrequencyHz), sineGain (sineLevel), pinkGain (pinkLevel), mono (sameOnBothChannels)
        {
        }

        float sineHz;
        float sineGain;
        float pinkGain;
        bool mono;                 // the same samples on both channels (mid only)

        void fill (juce::AudioBuffer<float>& buffer)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sine = sineGain * static_cast<float> (std::sin (phase));
                phase += juce::MathConstants<double>::twoPi * sineHz / sampleRate;
                const auto left = sine + pinkGain * pinkLeft.process (noise.nextWhite());
                const auto right = mono ? left : sine + pinkGain * pinkRight.process (noise.nextWhite());
                buffer.setSample (0, i, left);
                buffer.setSample (1, i, right);
            }
        }

        double phase = 0.0;
        Drand48 noise { 0x1234abcdULL };
        PinkNoiseFilter pinkLeft, pinkRight;
    };

    /** Pushes frames of the signal in blocks and runs one tick of the view after each block. */
    inline void feed (SpectrumAnalyzer& view, Signal& signal, int frames, int framesPerTick = 2048, bool ghost = false)
    {
        juce::AudioBuffer<float> block (2, framesPerTick);

        for (int done = 0; done < frames; done += framesPerTick)
        {
            signal.fill (block);

            if (ghost)
                view.pushGhostSamples (block);
            else
                view.pushSamples (block);

            view.timerCallback();
        }
    }

    /** Feeds the main and the ghost input together, tick by tick. */
    inline void feedBoth (SpectrumAnalyzer& view, Signal& main, Signal& ghost, int frames, int framesPerTick = 2048)
    {
        juce::AudioBuffer<float> block (2, framesPerTick);

        for (int done = 0; done < frames; done += framesPerTick)
        {
            ghost.fill (block);
            view.pushGhostSamples (block);
            main.fill (block);
            view.pushSamples (block);
            view.timerCallback();
        }
    }

    /** Makes JUCE's display list report the given scale while it lives (through the desktop's
        global scale factor, which is how the displays reach their scale under Xvfb without a
        window manager), and puts the view into a window on that display.
    */
    class ScopedDisplayScale
    {
    public:
        ScopedDisplayScale (juce::Component& view, float scale)
        {
            juce::Desktop::getInstance().setGlobalScaleFactor (scale);
            window = std::make_unique<KitTest::OnDesktop> (view);
        }

        ~ScopedDisplayScale()
        {
            window.reset();
            juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        }

    private:
        std::unique_ptr<KitTest::OnDesktop> window;

        JUCE_DECLARE_NON_COPYABLE (ScopedDisplayScale)
    };

    /** Renders the view as a display of the given scale shows it; the image has the device pixels. */
    inline juce::Image render (SpectrumAnalyzer& view, float scale = 1.0f)
    {
        if (scale == 1.0f)
            return KitTest::render (view);

        const ScopedDisplayScale display (view, scale);
        EXPECT_FLOAT_EQ (view.getDisplayScale(), scale);
        return KitTest::render (view, scale);
    }

    /** A device pixel at a component position rendered at a scale. */
    inline juce::Colour pixelAt (const juce::Image& image, float scale, juce::Point<float> position)
    {
        return image.getPixelAt (static_cast<int> (position.x * scale), static_cast<int> (position.y * scale));
    }

    /** A view of 1100 x 600 with a settings file of its own, at 48 kHz, shown and ticked by hand. */
    struct SpectrumFixture : KitTest::KitFixture
    {
        TemporaryUserHome home;
        std::unique_ptr<SpectrumAnalyzer> view;

        SpectrumFixture() { makeView (1100, 600); }

        SpectrumAnalyzer& makeView (int width, int height)
        {
            view.reset();
            view = std::make_unique<SpectrumAnalyzer>();
            view->stopTimer();
            view->setVisible (true);
            view->setSize (width, height);
            view->setSampleRate (sampleRate);
            view->timerCallback();
            return *view;
        }

        /** Enough frames for the warm-up and several analyses of the default FFT size. */
        static constexpr int settleFrames = 8192 * 6;
    };

    /** The x of a frequency and the y of a level, in component coordinates, from the view's axis. */
    inline float xOf (const SpectrumAnalyzer& view, float frequencyHz)
    {
        return view.getFrequencyAxis().positionForFrequency (frequencyHz, view.getPlotBounds().getWidth())
             + view.getPlotBounds().getX();
    }

    inline float yOf (const SpectrumAnalyzer& view, float db)
    {
        const auto plot = view.getPlotBounds();
        return view.getFrequencyAxis().positionForLevel (db, plot.getY(), plot.getHeight());
    }

    /** The topmost row of a column whose pixel differs from the ground by more than the tolerance. */
    inline int topInk (const juce::Image& image, int x, int fromY, int toY, juce::Colour ground, int tolerance = 40)
    {
        for (int y = fromY; y < toY; ++y)
            if (KitTest::channelDistance (image.getPixelAt (x, y), ground) > tolerance)
                return y;

        return -1;
    }

    using KitTest::galleryFolder;
    using KitTest::writePng;
}
