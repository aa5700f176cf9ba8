#include "ui/views/AudioVisualizerBase.h"

#include "RepaintCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    /** A view that paints a flat colour and remembers what the base told it. */
    class ProbeView final : public AudioVisualizerBase
    {
    public:
        explicit ProbeView (bool keepTimer = false) : AudioVisualizerBase (1024, 512)
        {
            if (! keepTimer)
                stopTimer();
        }

        void paintContent (juce::Graphics& g) override
        {
            g.fillAll (colour);

            if (lineX >= 0)
            {
                g.setColour (juce::Colours::white);
                g.fillRect (lineX, 0, 1, getHeight());
            }
        }
        void processNewSamples (int numNewFrames) override { newFrames.push_back (numNewFrames); }
        void sampleRateChanged() override { ++rateChanges; }

        void tick() { timerCallback(); }

        juce::Colour colour { juce::Colours::white };
        int lineX = -1; // a white column one pixel wide, when not negative
        std::vector<int> newFrames;
        int rateChanges = 0;
    };

    juce::AudioBuffer<float> block (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        return buffer;
    }
}

TEST (AudioVisualizerBase, TickDrainsAndReportsNewFramesEvenWhenThereAreNone)
{
    ProbeView view;
    view.pushSamples (block (100));
    view.tick();
    view.tick();

    EXPECT_EQ (view.newFrames, (std::vector<int> { 100, 0 }));
}

TEST (AudioVisualizerBase, PendingSampleRateIsTakenOnceWithTheLastValue)
{
    ProbeView view;
    view.setSampleRate (48000.0);
    view.setSampleRate (96000.0);
    view.tick();
    view.tick();

    EXPECT_EQ (view.getSampleRate(), 96000.0);
    EXPECT_EQ (view.rateChanges, 1);

    view.setSampleRate (0.0);
    view.tick();
    EXPECT_EQ (view.getSampleRate(), 96000.0);
    EXPECT_EQ (view.rateChanges, 1);
}

// The timer ticks every 16 ms; a tick repaints when it brought frames or while the CRT effect
// shows (its last fade-out step included), and an idle tick does not.
TEST (AudioVisualizerBase, TicksEverySixteenMillisecondsAndRepaintsOnlyWhatChanged)
{
    const ProbeView running (true);
    EXPECT_TRUE (running.isTimerRunning());
    EXPECT_EQ (running.getTimerInterval(), 16);

    ProbeView view;
    view.setSize (8, 8);
    view.setVisible (true);
    auto* repaints = new RepaintCounter();
    view.setCachedComponentImage (repaints);

    const auto repaintsOfTick = [&]
    {
        const int before = repaints->count;
        view.tick();
        return repaints->count - before;
    };

    view.pushSamples (block (64));
    EXPECT_EQ (repaintsOfTick(), 1) << "new frames";
    EXPECT_EQ (repaintsOfTick(), 0) << "an idle tick";

    view.setCrtEffect (true);
    for (int tick = 0; tick < 25; ++tick)
        ASSERT_EQ (repaintsOfTick(), 1) << "the effect flickers on every tick, tick " << tick;

    view.setCrtEffect (false);
    int fadeTicks = 0;
    for (; view.getCrtAmount() > 0.0f; ++fadeTicks)
        ASSERT_EQ (repaintsOfTick(), 1) << "fading out, tick " << fadeTicks;

    EXPECT_GE (fadeTicks, 20);
    EXPECT_EQ (view.getCrtTarget(), 0.0f);
    EXPECT_EQ (repaintsOfTick(), 0) << "the effect is gone";
}

TEST (AudioVisualizerBase, CrtFadesInOverTwentyTicksAndBackOut)
{
    ProbeView view;
    view.setCrtEffect (true);

    for (int i = 0; i < 19; ++i)
        view.tick();
    EXPECT_LT (view.getCrtAmount(), 1.0f);

    view.tick();
    EXPECT_FLOAT_EQ (view.getCrtAmount(), 1.0f);

    view.setCrtEffect (false);
    for (int i = 0; i < 25; ++i)
        view.tick();
    EXPECT_EQ (view.getCrtAmount(), 0.0f);
    EXPECT_EQ (view.getCrtTarget(), 0.0f);
}

TEST (AudioVisualizerBase, ScaledImagesRoundAndNeverVanish)
{
    const auto image = AudioVisualizerBase::makeScaledImage (101, 50, 1.5f);
    EXPECT_EQ (image.getWidth(), 152);
    EXPECT_EQ (image.getHeight(), 75);
    EXPECT_TRUE (image.isARGB());

    const auto tiny = AudioVisualizerBase::makeScaledImage (0, 1, 0.2f);
    EXPECT_EQ (tiny.getWidth(), 1);
    EXPECT_EQ (tiny.getHeight(), 1);
}

TEST (AudioVisualizerBase, RenderScaleChangesOnlyBeyondOnePercent)
{
    ProbeView view;
    float cached = 1.005f;
    EXPECT_FALSE (view.updateRenderScale (cached));
    EXPECT_EQ (cached, 1.005f);

    cached = 2.0f;
    EXPECT_TRUE (view.updateRenderScale (cached));
    EXPECT_EQ (cached, 1.0f);
}

TEST (AudioVisualizerBase, PaintWithoutTheEffectIsThePlainContent)
{
    ProbeView view;
    view.setSize (8, 8);
    const auto image = view.createComponentSnapshot (view.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (4, 4), juce::Colours::white);
}

//==============================================================================
namespace
{
    /** The effect at full strength for one pixel, worked out in double precision. */
    struct CrtReference
    {
        int width, height;

        double contrast (int luma) const
        {
            return std::clamp ((luma / 255.0 - 0.5) * 1.45 + 0.5, 0.0, 1.0) * 1.3 * 255.0;
        }

        double t (int x, int y, int luma, double flicker) const
        {
            const double hh = height * 0.5, hw = width * 0.5;
            const double norm = 1.0 / (hh * hh + hw * hw);
            const double vignette = 1.0 - (y - hh) * (y - hh) * 0.55 * norm;
            const double column = (x - hw) * (x - hw) * 0.55 * norm;
            const double gain = (y % 2 == 1) ? flicker * 0.9 : flicker;
            return (vignette - column) * gain * contrast (luma);
        }
    };
}

TEST (CrtEffect, FullStrengthTintsGreenWithDarkerOddRows)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics (image).fillAll (juce::Colour::fromRGB (90, 90, 90));

    CrtEffect effect;
    effect.apply (image, 1.0f);

    // Neighbouring rows near the centre: the odd one is 10 % darker.
    const auto even = image.getPixelAt (20, 20);
    const auto odd = image.getPixelAt (20, 21);
    EXPECT_NEAR (odd.getGreen(), even.getGreen() * 0.9, 1.5);

    // Each channel is the phosphor share of t; the flicker is between its bounds.
    const CrtReference reference { 40, 40 };
    const double tMax = reference.t (20, 20, 90, 1.0);
    const double tMin = reference.t (20, 20, 90, (1.0 - 0.08) * (1.0 - 0.13));
    EXPECT_GE (even.getGreen(), std::floor (tMin) - 1);
    EXPECT_LE (even.getGreen(), std::floor (tMax));
    EXPECT_NEAR (even.getBlue(), even.getGreen() * 0.45, 1.0);
    EXPECT_NEAR (even.getRed(), even.getGreen() * 0.3, 1.0);
    EXPECT_EQ (even.getAlpha(), 255);
}

TEST (CrtEffect, VignetteDarkensTowardsTheCornersByItsFormula)
{
    // Within one frame the flicker is common to every pixel of a row parity, so the ratio of
    // two pixels on even rows depends on the vignette alone.
    juce::Image image (juce::Image::ARGB, 64, 48, true);
    juce::Graphics (image).fillAll (juce::Colour::fromRGB (100, 100, 100));

    CrtEffect effect;
    effect.apply (image, 1.0f);

    const CrtReference reference { 64, 48 };
    const double expectedRatio = reference.t (4, 4, 100, 1.0) / reference.t (32, 24, 100, 1.0);
    const double ratio = image.getPixelAt (4, 4).getGreen() / static_cast<double> (image.getPixelAt (32, 24).getGreen());
    EXPECT_NEAR (ratio, expectedRatio, 0.02);
    EXPECT_LT (ratio, 0.8);
}

TEST (CrtEffect, BrightPixelsSaturateGreenAndKeepThePhosphorShares)
{
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics (image).fillAll (juce::Colours::white);

    CrtEffect effect;
    effect.apply (image, 1.0f);

    // t is above 255 at the centre of a white image, whatever the flicker.
    const CrtReference reference { 20, 20 };
    const double tMax = reference.t (10, 10, 255, 1.0);
    const double tMin = reference.t (10, 10, 255, (1.0 - 0.08) * (1.0 - 0.13));
    ASSERT_GT (tMin, 255.0);

    const auto centre = image.getPixelAt (10, 10);
    EXPECT_EQ (centre.getGreen(), 255);
    EXPECT_GE (centre.getBlue(), std::floor (0.45 * tMin) - 1);
    EXPECT_LE (centre.getBlue(), std::floor (0.45 * tMax));
    EXPECT_GE (centre.getRed(), std::floor (0.3 * tMin) - 1);
    EXPECT_LE (centre.getRed(), std::floor (0.3 * tMax));
}

TEST (CrtEffect, PartialStrengthBlendsAndZeroLeavesTheImage)
{
    juce::Image untouched (juce::Image::ARGB, 16, 16, true);
    juce::Graphics (untouched).fillAll (juce::Colours::red);
    CrtEffect effect;
    effect.apply (untouched, 0.0f);
    EXPECT_EQ (untouched.getPixelAt (8, 8), juce::Colours::red);
    EXPECT_EQ (effect.getFrameCount(), 0);

    // Half strength: each channel moves halfway from the original towards the full tint, which
    // a second, fully tinted copy of the same frame shows.
    juce::Image half (juce::Image::ARGB, 16, 16, true), full (juce::Image::ARGB, 16, 16, true);
    juce::Graphics (half).fillAll (juce::Colours::red);
    juce::Graphics (full).fillAll (juce::Colours::red);
    CrtEffect halfEffect, fullEffect;
    halfEffect.apply (half, 0.5f);
    fullEffect.apply (full, 1.0f);

    const auto blended = half.getPixelAt (8, 8);
    const auto tinted = full.getPixelAt (8, 8);
    const CrtReference reference { 16, 16 };
    const int luma = static_cast<int> (0.299 * 255.0);
    const double tAtHalf = reference.t (8, 8, luma, 1.0 - 0.5 * 0.13 * (std::sin (0.55) * 0.5 + 0.5));

    EXPECT_NEAR (blended.getRed(), 255.0 + (0.3 * tAtHalf - 255.0) * 0.5, 3.0);
    EXPECT_NEAR (blended.getGreen(), tAtHalf * 0.5, 3.0);
    EXPECT_GT (tinted.getGreen(), blended.getGreen());
}

// With the effect on, the view paints its content into an image of its own size, applies the
// effect and draws the result: every pixel is tinted, and the vignette centres on the view.
TEST (AudioVisualizerBase, PaintWithTheEffectTintsTheContentAcrossTheWholeView)
{
    ProbeView view;
    view.colour = juce::Colour::fromRGB (100, 100, 100);
    view.setSize (60, 40);
    view.setCrtEffect (true);

    for (int tick = 0; tick < 20; ++tick)
        view.tick();

    ASSERT_EQ (view.getCrtAmount(), 1.0f);
    const auto image = view.createComponentSnapshot (view.getLocalBounds());

    // The content's level sets the centre's green, within the flicker's bounds.
    const CrtReference reference { 60, 40 };
    const auto centre = image.getPixelAt (30, 20);
    EXPECT_GE (centre.getGreen(), std::floor (reference.t (30, 20, 100, (1.0 - 0.08) * (1.0 - 0.13))) - 1);
    EXPECT_LE (centre.getGreen(), std::floor (reference.t (30, 20, 100, 1.0)));

    // The vignette of a 60 x 40 image: the ratio of two even-row pixels depends on it alone.
    const double ratio = image.getPixelAt (4, 4).getGreen() / static_cast<double> (image.getPixelAt (30, 20).getGreen());
    EXPECT_NEAR (ratio, reference.t (4, 4, 100, 1.0) / reference.t (30, 20, 100, 1.0), 0.02);

    // Up to the far corner every pixel is green phosphor, none the grey content as it was.
    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 59, 0 }, std::pair { 0, 38 }, std::pair { 59, 38 } })
    {
        const auto pixel = image.getPixelAt (x, y);
        EXPECT_GT (pixel.getGreen(), pixel.getRed()) << x << ", " << y;
        EXPECT_NEAR (pixel.getBlue(), pixel.getGreen() * 0.45, 1.0) << x << ", " << y;
    }
}

// At a pixel scale of 2 the effect is worked on the device pixels: a one-pixel column of the
// content stays two device pixels wide with sharp edges, and each scan line is two rows high.
TEST (AudioVisualizerBase, TheEffectAtPixelScale2KeepsTheContentSharpAndTheScanLinesTheirSize)
{
    ProbeView view;
    view.colour = juce::Colour::fromRGB (100, 100, 100);
    view.lineX = 30;
    view.setBounds (0, 0, 60, 40);
    view.setCrtEffect (true);

    for (int tick = 0; tick < 20; ++tick)
        view.tick();

    juce::Image image (juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f)); // as the editor's content root scales its views
        view.paintEntireComponent (g, true);
    }

    const auto green = [&image] (int x, int y) { return static_cast<double> (image.getPixelAt (x, y).getGreen()); };

    // Logical row 20 (an even line) is device rows 40 and 41, row 21 (odd) rows 42 and 43.
    EXPECT_NEAR (green (20, 41), green (20, 40), 1.0);
    EXPECT_NEAR (green (20, 43), green (20, 42), 1.0);
    EXPECT_NEAR (green (20, 42) / green (20, 40), 0.9, 0.02);

    // The column is device columns 60 and 61; its neighbours are the plain content's tint.
    EXPECT_GT (green (60, 40), green (57, 40) + 50.0);
    EXPECT_NEAR (green (61, 40), green (60, 40), 2.0);
    EXPECT_NEAR (green (59, 40), green (57, 40), 2.0);
    EXPECT_NEAR (green (62, 40), green (64, 40), 2.0);
}
