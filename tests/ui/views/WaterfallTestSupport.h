#pragma once

#include "ui/views/WaterfallView.h"

#include "ui/kit/KitTestSupport.h"

#include <cmath>
#include <cstdint>
#include <functional>

// Signals and a fixture for the waterfall's tests: a view with a known plot size whose ticks the
// test drives itself.
namespace WaterfallTest
{
    constexpr double twoPi = 6.283185307179586476925;

    /** A two-channel signal given frame by frame, handed out in blocks that continue each other. */
    struct Stream
    {
        using Frame = std::function<std::pair<float, float> (long long frame, double sampleRate)>;

        Frame frame;
        double sampleRate = 48000.0;
        long long position = 0;

        juce::AudioBuffer<float> next (int numFrames)
        {
            juce::AudioBuffer<float> block (2, numFrames);

            for (int i = 0; i < numFrames; ++i, ++position)
            {
                const auto [left, right] = frame (position, sampleRate);
                block.setSample (0, i, left);
                block.setSample (1, i, right);
            }

            return block;
        }
    };

    /** A sine of the given peak amplitude in both channels. */
    inline Stream::Frame sine (double frequency, double amplitude = 0.5)
    {
        return [=] (long long n, double rate)
        {
            const auto x = (float) (amplitude * std::sin (twoPi * frequency * (double) n / rate));
            return std::make_pair (x, x);
        };
    }

    inline Stream::Frame silence()
    {
        return [] (long long, double) { return std::make_pair (0.0f, 0.0f); };
    }

    /** Uniform noise in -peak .. peak from a hash of the frame index, the same in both channels. */
    inline float hashedNoise (long long n, float peak)
    {
        auto h = (std::uint64_t) n * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return peak * ((float) (h & 0xffffff) / (float) 0x800000 - 1.0f);
    }

    /** A logarithmic sweep from f0 to f1 over the given seconds, then again. */
    inline Stream::Frame logSweep (double f0, double f1, double seconds, double amplitude = 0.5)
    {
        return [=] (long long n, double rate)
        {
            const double t = std::fmod ((double) n / rate, seconds);
            const double k = std::log (f1 / f0) / seconds;
            const auto x = (float) (amplitude * std::sin (twoPi * f0 * (std::exp (k * t) - 1.0) / k));
            return std::make_pair (x, x);
        };
    }

    /** Something like speech: voiced syllables (a gliding pitch with formant-shaped harmonics)
        separated by pauses, and hissing consonants between some of them.
    */
    inline Stream::Frame speechBursts()
    {
        return [] (long long n, double rate)
        {
            const double t = (double) n / rate;
            const double cycle = std::fmod (t, 0.42);         // one syllable and its pause
            const int syllable = (int) (t / 0.42);
            double x = 0.0;

            if (cycle < 0.26)
            {
                const double envelope = std::sin (juce::MathConstants<double>::pi * cycle / 0.26);
                const double base = 110.0 + 25.0 * (syllable % 3);
                const double glide = 15.0;  // pitch rises through each syllable
                const double phase = twoPi * (base * cycle + 0.5 * glide * cycle * cycle / 0.26);
                const double formant1 = 500.0 + 250.0 * ((syllable + 1) % 3);
                const double formant2 = 1500.0 + 400.0 * (syllable % 2);

                for (int h = 1; h <= 40; ++h)
                {
                    const double f = h * (base + glide * cycle / 0.26);
                    const double weight = std::exp (-std::pow ((f - formant1) / 180.0, 2.0))
                                        + 0.5 * std::exp (-std::pow ((f - formant2) / 250.0, 2.0)) + 0.02 / h;
                    x += weight * std::sin (h * phase);
                }

                x *= 0.12 * envelope;
            }
            else if (cycle > 0.3 && cycle < 0.38 && syllable % 2 == 1)
            {
                // A hiss: noise differenced twice, which tilts it toward the treble.
                const auto hiss = hashedNoise (n, 1.0f) - 2.0f * hashedNoise (n - 1, 1.0f) + hashedNoise (n - 2, 1.0f);
                x = 0.04 * hiss * std::sin (juce::MathConstants<double>::pi * (cycle - 0.3) / 0.08);
            }

            return std::make_pair ((float) x, (float) x);
        };
    }

    /** A shown waterfall with a plot of the given size, ticked by the test (its timer is off). */
    struct Rig
    {
        static constexpr int plotWidth = 1000, plotHeight = 200;

        WaterfallView view;
        Stream stream { sine (1000.0) };

        Rig()
        {
            view.stopTimer();
            view.setVisible (true);
            view.setSize (WaterfallView::plotLeft + plotWidth + WaterfallView::plotRight,
                          WaterfallView::plotTop + plotHeight + WaterfallView::plotBottom);
            useSampleRate (48000.0);
        }

        void useSampleRate (double rate)
        {
            stream.sampleRate = rate;
            view.setSampleRate (rate);
            view.timerCallback();
        }

        /** One tick that brings numFrames new frames of the stream. */
        void tick (int numFrames)
        {
            view.pushSamples (stream.next (numFrames));
            view.timerCallback();
        }

        /** Ticks of one hop each until the warm-up is over and at least one row was added. */
        void warmUp()
        {
            while (view.getWarmUpFrames() > 0 || countRows() == 0)
                tick (view.getHopSize());
        }

        /** How many rows of the picture hold a spectrum. */
        int countRows() const
        {
            int rows = 0;

            for (int age = 0; age < view.getPicture().getHeight(); ++age)
                rows += view.getPicture().getValue (0, age) >= 0.0f ? 1 : 0;

            return rows;
        }

        /** The stored values of the row drawn age rows below the top. */
        std::vector<float> row (int age) const
        {
            std::vector<float> values ((size_t) view.getPicture().getWidth());

            for (size_t x = 0; x < values.size(); ++x)
                values[x] = view.getPicture().getValue ((int) x, age);

            return values;
        }

        /** The column whose stored value is largest in the row drawn age rows below the top. */
        int brightestColumn (int age) const
        {
            const auto values = row (age);
            return (int) (std::max_element (values.begin(), values.end()) - values.begin());
        }

        /** The plot column in which the axis puts the frequency. */
        int columnOf (double frequency) const
        {
            return (int) std::lround (view.getAxis().positionForFrequency ((float) frequency, (float) plotWidth));
        }
    };

    /** A rig with the shared look-and-feel, restoring the theme afterwards. */
    struct ViewFixture : KitTest::KitFixture, Rig {};
}
