// Renders the spectrum view with real-looking material (pink noise plus a sine, two guidelines)
// in each theme at display scales 1 and 2 into PNG files in the build tree ("spectrum-gallery"
// beside the test program, or the folder named by QUARVANE_GALLERY_DIR), so that a person can
// look at it.

#include "SpectrumTestSupport.h"

using namespace SpectrumTest;

namespace
{
    // name becomes part of the file name. setUp prepares the view once, and check is then run on
    // each rendered scale.
    struct Scene
    {
        const char* name;
        void (*setUp) (SpectrumAnalyzer&);
        void (*check) (SpectrumAnalyzer&, const juce::Image&, float scale);
    };

    /** The sine stands out of the noise at its own frequency: of what the primary curve adds to
        the picture, the highest point lies in the sine's column.
    */
    void toneAtItsFrequency (SpectrumAnalyzer& view, const juce::Image& image, float scale)
    {
        // Rendering without the primary curve gives a picture to diff against, isolating what that
        // curve draws.
        view.setPrimaryVisible (false);
        const auto without = render (view, scale);
        view.setPrimaryVisible (true);

        const auto plot = (view.getPlotBounds() * scale).toNearestInt();
        int peakColumn = -1;

        // Rows are scanned from the top, so the first column found holds the highest pixel the
        // curve changed. The row loop stops as soon as a column has been found.
        for (int y = plot.getY(); y < plot.getBottom() && peakColumn < 0; ++y)
            for (int x = plot.getX(); x < plot.getRight(); ++x)
                if (KitTest::channelDistance (image.getPixelAt (x, y), without.getPixelAt (x, y)) > 24)
                {
                    peakColumn = x;
                    break;
                }

        // The peak must lie within 3 units of the 1 kHz column, scaled with the image; the plain
        // scene's sine is at 1 kHz.
        EXPECT_NEAR (static_cast<float> (peakColumn), xOf (view, 1000.0f) * scale, 3.0f * scale);
    }

    /** The frequency labels sit under the piano strip: "1k" among them. */
    void labelUnderThePianoStrip (SpectrumAnalyzer& view, const juce::Image& image, float scale)
    {
        // A 30 × 16 box centred on the 1 kHz column, starting 22 units below the bottom of the
        // plot.
        const auto label = juce::Rectangle<float> (std::floor (xOf (view, 1000.0f)) - 15.0f,
                                                   std::floor (view.getPlotBounds().getBottom()) + 16.0f + 6.0f, 30.0f, 16.0f);
        // The box is scaled and clipped to the image, and must contain ink that differs from the
        // theme's background.
        EXPECT_TRUE (KitTest::hasInk (image, (label * scale).getSmallestIntegerContainer().getIntersection (image.getBounds()),
                                      juce::Colour (ThemePalette::background)));
    }

    void noCheck (SpectrumAnalyzer&, const juce::Image&, float) {}

    void guidelines (SpectrumAnalyzer& view)
    {
        view.setLineEnabled (0, true);   // "Flat" at -30 dB
        view.setLineEnabled (1, true);   // "Pink", -3 dB per octave
    }

    void plain (SpectrumAnalyzer& view)
    {
        guidelines (view);
        view.setPeakHold (true);
        Signal main { 1000.0f, 0.25f, 0.3f, false };
        feed (view, main, SpectrumFixture::settleFrames);
    }

    void busy (SpectrumAnalyzer& view)
    {
        guidelines (view);
        view.setSplitSpectrum (true);
        view.setPianoKeyboard (true);
        view.setFillMode (1);
        view.setGhostVisible (true);
        view.setChannelMode (1);
        Signal main { 440.0f, 0.5f, 0.2f, false };
        Signal ghost { 3000.0f, 0.1f, 0.1f, false };
        feedBoth (view, main, ghost, SpectrumFixture::settleFrames);

        const auto plot = view.getPlotBounds();
        // Hovers at 440 Hz, 30 % of the way down the plot.
        view.mouseMove (KitTest::mouseAt (view, { xOf (view, 440.0f), plot.getY() + plot.getHeight() * 0.3f }));
        // A command-modified click at 4 kHz near the top; the hover that follows puts the pointer
        // back at 440 Hz before rendering.
        view.mouseDown (KitTest::mouseAt (view, { xOf (view, 4000.0f), 10.0f }, juce::ModifierKeys::commandModifier));
        view.mouseUp (KitTest::mouseAt (view, { xOf (view, 4000.0f), 10.0f }, juce::ModifierKeys::commandModifier));
        view.mouseMove (KitTest::mouseAt (view, { xOf (view, 440.0f), plot.getY() + plot.getHeight() * 0.3f }));
    }

    void probing (SpectrumAnalyzer& view)
    {
        guidelines (view);
        view.setFillMode (2);
        Signal main { 100.0f, 0.5f, 0.3f, false };
        feed (view, main, SpectrumFixture::settleFrames);

        const auto plot = view.getPlotBounds();
        // Only a right-button press is sent here, with no release.
        view.mouseDown (KitTest::mouseAt (view, { xOf (view, 2500.0f), plot.getY() + plot.getHeight() * 0.4f },
                                          juce::ModifierKeys::rightButtonModifier));
    }

    /** Peaks held from one signal, saved as a target-curve file and loaded back over another. */
    void targetFromFile (SpectrumAnalyzer& view)
    {
        view.setPeakHold (true);
        Signal earlier { 250.0f, 0.3f, 0.25f, false };
        feed (view, earlier, SpectrumFixture::settleFrames);

        // The file is written to the user's home directory, not to the gallery folder.
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("gallery-target.json");
        EXPECT_TRUE (view.writeTargetCurveFile (file, view.makeTargetCurveText()));
        view.setPeakHold (false);

        Signal now { 3000.0f, 0.2f, 0.4f, false };
        feed (view, now, SpectrumFixture::settleFrames);
        // Loads the file back while the 3 kHz signal is showing, so the target drawn is the one
        // held from 250 Hz.
        EXPECT_TRUE (view.loadTargetCurveFrom (file, {}));
    }

    // Each entry pairs a name with its setup and check; scenes without a pixel check pass noCheck.
    const Scene scenes[] { { "noise-and-sine", plain, toneAtItsFrequency }, { "split-piano-ghost-readout", busy, labelUnderThePianoStrip },
                           { "probe-solid-fill", probing, noCheck }, { "target-curve-from-file", targetFromFile, noCheck } };

    using SpectrumGallery = SpectrumFixture;
}

TEST_F (SpectrumGallery, WritesEachSceneInEveryThemeAtScalesOneAndTwo)
{
    const auto folder = galleryFolder ("spectrum-gallery");

    for (const auto theme : KitTest::themes)
    {
        useTheme (theme);

        for (const auto& scene : scenes)
        {
            // Each theme and scene gets a fresh 1100 × 600 view, so no state carries over from one
            // scene to the next.
            auto& shown = makeView (1100, 600);
            scene.setUp (shown);

            for (const auto scale : { 1.0f, 2.0f })
            {
                // The same set-up view is rendered at both scales.
                const auto image = render (shown, scale);
                const auto file = folder.getChildFile (juce::String (scene.name) + "-" + KitTest::themeNames[(size_t) theme]
                                                       + "-x" + juce::String (static_cast<int> (scale)) + ".png");
                writePng (image, file);
                EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
                // The pixel at (2, 2) must be the theme's background, whatever the scene shows.
                EXPECT_TRUE (KitTest::pixelIs (image, 2, 2, juce::Colour (ThemePalette::background)));
                // The trace is opened after the earlier expectations, so only failures inside
                // check carry the scene, theme and scale.
                SCOPED_TRACE (juce::String (scene.name) + ", " + KitTest::themeNames[(size_t) theme] + " x" + juce::String (scale));
                scene.check (shown, image, scale);
            }
        }
    }
}
