// Renders the oscilloscope with real-looking signals (a sine, a sweep in spectral colours and
// pink noise in split lanes) in each theme at display scales 1 and 2 into PNG files in the build
// tree ("scope-gallery" beside the test program, or the folder named by QUARVANE_GALLERY_DIR),
// so that a person can look at them.

#include "ScopeTestSupport.h"

#include "processor/PinkNoiseFilter.h"

using namespace ScopeTest;

namespace
{
    /** A logarithmic sweep from 40 Hz to 16 kHz over the given frames, fading in. */
    juce::AudioBuffer<float> sweep (int frames)
    {
        double phase = 0.0;
        return stereo (frames, [&phase, frames] (int i)
        {
            const double t = static_cast<double> (i) / frames;
            phase += juce::MathConstants<double>::twoPi * 40.0 * std::pow (400.0, t) / sampleRate;
            return static_cast<float> (0.7 * std::sin (phase) * juce::jmin (1.0, t * 20.0));
        }, [] (int) { return 0.0f; });
    }

    juce::AudioBuffer<float> pinkNoise (int frames)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        juce::Random random (7);

        for (int channel = 0; channel < 2; ++channel)
        {
            PinkNoiseFilter filter;
            for (int i = 0; i < frames; ++i)
                buffer.setSample (channel, i, 0.8f * filter.process (2.0f * random.nextFloat() - 1.0f));
        }

        return buffer;
    }

    struct OscilloscopeGallery : ScopeFixture
    {
        void SetUp() override    { makeView (900, 330); }

        /** Fills the window in blocks, leaving the write head at 80 % of it. */
        void capture (const juce::AudioBuffer<float>& buffer)
        {
            view->clearTraces();
            const int frames = juce::jmin (buffer.getNumSamples(), expectedWindowFrames() * 4 / 5);

            for (int start = 0; start < frames; start += 4000)
                feed (buffer, start, juce::jmin (frames, start + 4000));
        }

        /** Whether a pixel shows a trace colour: a trace drawn translucent over the plot keeps
            its hue and most of its brightness, where the dim grid lines of a similar hue do not.
        */
        static bool tintedBy (juce::Colour pixel, juce::Colour colour)
        {
            const auto hueDistance = std::abs (pixel.getHue() - colour.getHue());
            return pixel.getSaturation() > 0.25f && juce::jmin (hueDistance, 1.0f - hueDistance) < 0.04f
                && pixel.getBrightness() > 0.6f * colour.getBrightness();
        }

        /** The device pixels of the plot between two heights (component coordinates) that show
            the hue of the given colour.
        */
        int pixelsTintedBetween (const juce::Image& image, float scale, float top, float bottom, juce::Colour colour) const
        {
            const auto plot = view->getPlotBounds();
            const auto area = (juce::Rectangle<float> (plot.getX(), top, plot.getWidth(), bottom - top) * scale).toNearestInt();
            int count = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    count += tintedBy (image.getPixelAt (x, y), colour) ? 1 : 0;

            return count;
        }

        /** Each trace of the split view draws in its own lane and never in the other one (the
            lanes meet in the middle of the plot; a stroke may reach 2 px past its lane's edge).
        */
        void expectEachTraceInItsLane (const juce::Image& image, float scale) const
        {
            const auto plot = view->getPlotBounds();
            const auto upper = ScopeGeometry::laneOf (false, true, plot.getY(), plot.getHeight());
            const auto lower = ScopeGeometry::laneOf (true, true, plot.getY(), plot.getHeight());
            const auto primary = view->getPrimaryTraceColour(), secondary = view->getSecondaryTraceColour();

            EXPECT_GT (pixelsTintedBetween (image, scale, upper.centre - upper.halfHeight, upper.centre + upper.halfHeight, primary), 100);
            EXPECT_GT (pixelsTintedBetween (image, scale, lower.centre - lower.halfHeight, lower.centre + lower.halfHeight, secondary), 100);
            EXPECT_EQ (pixelsTintedBetween (image, scale, lower.centre - lower.halfHeight + 2.0f, plot.getBottom(), primary), 0);
            EXPECT_EQ (pixelsTintedBetween (image, scale, plot.getY(), upper.centre + upper.halfHeight - 2.0f, secondary), 0);
        }
    };
}

TEST_F (OscilloscopeGallery, SineSweepAndPinkNoiseInEveryThemeAndScale)
{
    const auto folder = KitTest::galleryFolder ("scope-gallery");
    ASSERT_TRUE (folder.createDirectory());
    const char* themeNames[] = { "dark", "light", "balanced" };

    for (const int theme : KitTest::themes)
    {
        useTheme (theme);
        view->applyThemeColours();
        view->setTraceColours (juce::Colour (ThemePalette::accentGreen), juce::Colour (ThemePalette::accentYellow),
                               juce::Colour (ThemePalette::accentBlue), juce::Colour (ThemePalette::accentPink));

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (themeNames[theme]) + " x" + juce::String (scale));
            const int panelHeight = juce::roundToInt (static_cast<float> (view->getHeight()) * scale);
            juce::Image sheet (juce::Image::ARGB, juce::roundToInt (static_cast<float> (view->getWidth()) * scale), panelHeight * 3, true);
            juce::Graphics g (sheet);

            // A 220 Hz sine with a little side content, Mid/Side, 1/16 window, one lane.
            view->setChannelMode (0);
            view->setSplitView (false);
            view->setSpectralColoring (false);
            view->setTimeDivision (0);
            capture (stereo (48000, sine (220.0, 0.8f), sine (220.0, 0.6f, 0.6)));
            g.drawImageAt (renderAt (*view, scale), 0, 0);

            // A sweep in spectral colours over a bar.
            view->setChannelMode (1);
            view->setSpectralColoring (true);
            view->setTimeDivision (4);
            capture (sweep (96000));
            g.drawImageAt (renderAt (*view, scale), 0, panelHeight);

            // Pink noise, Left/Right in split lanes at vertical scale 1, zoomed in twice.
            view->setSpectralColoring (false);
            view->setSplitView (true);
            view->setVerticalScale (1.0f);
            view->setTimeDivision (2);
            capture (pinkNoise (48000));
            view->mouseWheelMove (KitTest::mouseAt (*view, view->getPlotBounds().getCentre()), { 0.0f, 0.5f, false, false, false });
            const auto split = renderAt (*view, scale);
            expectEachTraceInItsLane (split, scale);
            g.drawImageAt (split, 0, panelHeight * 2);
            view->mouseWheelMove (KitTest::mouseAt (*view, view->getPlotBounds().getCentre()), { 0.0f, -0.25f, false, false, false });
            view->setVerticalScale (0.75f);

            const auto file = folder.getChildFile (juce::String ("scope-") + themeNames[theme] + "-x" + juce::String (static_cast<int> (scale)) + ".png");
            EXPECT_TRUE (KitTest::writePng (sheet, file)) << file.getFullPathName();
        }
    }
}
