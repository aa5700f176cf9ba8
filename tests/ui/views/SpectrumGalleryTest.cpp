// Renders the spectrum view with real-looking material (pink noise plus a sine, two guidelines)
// in each theme at display scales 1 and 2 into PNG files in the build tree ("spectrum-gallery"
// beside the test program, or the folder named by QUARVANE_GALLERY_DIR), so that a person can
// look at it.

#include "SpectrumTestSupport.h"

using namespace SpectrumTest;

namespace
{
    struct Scene
    {
        const char* name;
        void (*setUp) (SpectrumAnalyzer&);
    };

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
        view.mouseMove (KitTest::mouseAt (view, { xOf (view, 440.0f), plot.getY() + plot.getHeight() * 0.3f }));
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
        view.mouseDown (KitTest::mouseAt (view, { xOf (view, 2500.0f), plot.getY() + plot.getHeight() * 0.4f },
                                          juce::ModifierKeys::rightButtonModifier));
    }

    /** Peaks held from one signal, saved as a target-curve file and loaded back over another. */
    void targetFromFile (SpectrumAnalyzer& view)
    {
        view.setPeakHold (true);
        Signal earlier { 250.0f, 0.3f, 0.25f, false };
        feed (view, earlier, SpectrumFixture::settleFrames);

        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("gallery-target.json");
        EXPECT_TRUE (view.writeTargetCurveFile (file, view.makeTargetCurveText()));
        view.setPeakHold (false);

        Signal now { 3000.0f, 0.2f, 0.4f, false };
        feed (view, now, SpectrumFixture::settleFrames);
        EXPECT_TRUE (view.loadTargetCurveFrom (file, {}));
    }

    const Scene scenes[] { { "noise-and-sine", plain }, { "split-piano-ghost-readout", busy }, { "probe-solid-fill", probing },
                           { "target-curve-from-file", targetFromFile } };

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
            auto& shown = makeView (1100, 600);
            scene.setUp (shown);

            for (const auto scale : { 1.0f, 2.0f })
            {
                const auto image = render (shown, scale);
                const auto file = folder.getChildFile (juce::String (scene.name) + "-" + KitTest::themeNames[(size_t) theme]
                                                       + "-x" + juce::String (static_cast<int> (scale)) + ".png");
                writePng (image, file);
                EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
                EXPECT_TRUE (KitTest::pixelIs (image, 2, 2, juce::Colour (ThemePalette::background)));
            }
        }
    }
}
