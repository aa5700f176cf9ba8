// Renders the editor, its footer in each view and its hint bar, in each theme at display scales
// 1 and 2 (and the editor at UI scales 0.5, 1.5 and 2), into PNG files in the build tree
// ("editor-gallery" beside the test program, or the folder named by QUARVANE_GALLERY_DIR).

#include "EditorTestSupport.h"

using namespace EditorTest;
using namespace KitTest;

namespace
{
    struct EditorGallery : EditorFixture
    {
        const juce::File folder = galleryFolder ("editor-gallery");

        /** The translucent hint bar is drawn over the theme's background, as in the editor. */
        juce::Image write (juce::Component& component, const juce::String& name, float scale)
        {
            const auto file = folder.getChildFile (name + "-x" + juce::String (juce::roundToInt (scale)) + ".png");
            const auto image = render (component, scale, juce::Colour (ThemePalette::background));
            EXPECT_TRUE (writePng (image, file)) << file.getFullPathName();
            return image;
        }

        /** A mix of tones over soft noise, different on the two sides, fed to the spectrum
            until its curves have settled.
        */
        static void feedMusic (SpectrumAnalyzer& spectrum)
        {
            constexpr double musicRate = 48000.0;
            spectrum.setSampleRate (musicRate);
            juce::AudioBuffer<float> block (2, 512);
            juce::Random noise (7);
            int sample = 0;

            for (int tick = 0; tick < 200; ++tick)
            {
                for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
                {
                    const auto t = static_cast<double> (sample) / musicRate;
                    const auto tone = [t] (double hz, double amplitude) { return amplitude * std::sin (juce::MathConstants<double>::twoPi * hz * t); };
                    const auto leftSample = tone (110.0, 0.3) + tone (440.0, 0.1) + tone (3300.0, 0.02);
                    const auto rightSample = tone (110.0, 0.3) + tone (660.0, 0.08) + tone (7000.0, 0.01);
                    block.setSample (0, i, static_cast<float> (leftSample) + 0.002f * (noise.nextFloat() - 0.5f));
                    block.setSample (1, i, static_cast<float> (rightSample) + 0.002f * (noise.nextFloat() - 0.5f));
                }

                spectrum.pushSamples (block);
                spectrum.timerCallback();
            }
        }
    };
}

TEST_F (EditorGallery, EditorFooterAndHintBarInEveryThemeAndScale)
{
    ASSERT_TRUE (folder.createDirectory());

    for (const auto theme : themes)
    {
        home.writeStoredValues ({ { "uiTheme", juce::String (theme) } });
        auto& e = open();
        feedMusic (e.getSpectrum());
        const juce::String themeName = themeNames[(size_t) theme];
        auto& footer = e.getFooterBar();

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (themeName + " x" + juce::String (scale));
            write (e, "editor-" + themeName, scale);

            footer.setViewAvailable (ViewMode::Oscilloscope, true);
            footer.setViewAvailable (ViewMode::Waterfall, true);

            for (const auto view : { 0, 1, 2 })
            {
                footer.setViewMode (view);
                write (footer, "footer-" + juce::String (view == 0 ? "spectrum" : view == 1 ? "scope" : "waterfall") + "-" + themeName, scale);
            }

            footer.setViewMode (0);
            footer.applyChannelMode (3);
            footer.primaryPill.zoneOn = false;
            write (footer, "footer-mono-muted-" + themeName, scale);
            footer.applyChannelMode (0);
            footer.primaryPill.zoneOn = true;

            const auto hint = e.getHintManager().pushHint ("CLICK | KEY V", "Spectrum  |  Oscilloscope  |  Waterfall");
            const auto bar = write (e.getHintBar(), "hintbar-" + themeName, scale);

            // The hint's text is drawn in its area; the bar's own fill shows at its left end.
            const auto textArea = (e.getHintBar().getTextArea().toFloat() * scale).getSmallestIntegerContainer();
            EXPECT_TRUE (hasInk (bar, textArea, bar.getPixelAt (1, bar.getHeight() / 2)));
        }

        editor.reset();
    }

    // The whole editor at the smallest and largest UI scale.
    for (const auto uiScale : { 0.5f, 2.0f })
    {
        home.writeStoredValues ({ { "uiScale", juce::String (uiScale) } });
        write (open(), "editor-ui-scale-" + juce::String (uiScale), 1.0f);
        editor.reset();
    }

    // With curves and the stereo panel, at a fractional and the largest UI scale.
    for (const auto uiScale : { 1.5f, 2.0f })
    {
        home.writeStoredValues ({ { "uiScale", juce::String (uiScale) }, { "meteringVisible", "1" } });
        auto& e = open();
        feedMusic (e.getSpectrum());
        write (e, "editor-ui-scale-" + juce::String (uiScale) + "-music", 1.0f);
        editor.reset();
    }
}
