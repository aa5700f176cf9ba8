// Renders the waterfall with a sweep and with speech-like bursts, in each colour map, each theme
// and at display scales 1 and 2, into PNG files in the build tree ("waterfall-gallery" beside the
// test program, see KitTest::galleryFolder), so that a person can look at it.

#include "WaterfallTestSupport.h"

#include <algorithm>

using namespace WaterfallTest;

namespace
{
    constexpr int viewWidth = 560, viewHeight = 300, gap = 24, caption = 18;
    const char* const schemeNames[] { "JET", "FIRE", "VIRID", "MONO" };

    struct GallerySignal
    {
        const char* name;
        Stream::Frame frame;
    };

    /** A view of the gallery's size fed with a signal until its picture is full. */
    std::unique_ptr<Rig> picture (const GallerySignal& signal)
    {
        auto rig = std::make_unique<Rig>();
        rig->view.setSize (viewWidth, viewHeight);
        rig->stream.frame = signal.frame;

        while (rig->countRows() < rig->view.getPicture().getHeight())
            rig->tick (rig->view.getHopSize());

        return rig;
    }

    using WaterfallGallery = KitTest::KitFixture;
}

TEST_F (WaterfallGallery, SweepAndSpeechInEveryColourMapThemeAndScale)
{
    const auto folder = KitTest::galleryFolder ("waterfall-gallery");
    ASSERT_TRUE (folder.createDirectory());

    const GallerySignal signals[] { { "sweep 30 Hz - 18 kHz", logSweep (30.0, 18000.0, 1.6) },
                             { "speech-like bursts", speechBursts() } };

    for (const int theme : KitTest::themes)
    {
        useTheme (theme);
        std::vector<std::unique_ptr<Rig>> rigs;

        for (const auto& signal : signals)
            rigs.push_back (picture (signal));

        for (const float scale : { 1.0f, 2.0f })
        {
            const int sheetWidth = gap + 4 * (viewWidth + gap);
            const int sheetHeight = gap + 2 * (caption + viewHeight + gap);
            juce::Image sheet (juce::Image::ARGB, juce::roundToInt ((float) sheetWidth * scale),
                               juce::roundToInt ((float) sheetHeight * scale), true);
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (ThemePalette::surface));

            for (size_t s = 0; s < rigs.size(); ++s)
            {
                auto& view = rigs[s]->view;

                for (int scheme = 0; scheme < 4; ++scheme)
                {
                    SCOPED_TRACE (juce::String (KitTest::themeNames[(size_t) theme]) + ", " + signals[s].name + ", " + schemeNames[scheme]);
                    view.setColourScheme (scheme);
                    const auto rendered = KitTest::render (view, scale);

                    // Every picture shows its signal: a bright pixel in the newest row.
                    const auto newest = rigs[s]->row (0);
                    EXPECT_GT (*std::max_element (newest.begin(), newest.end()), 0.6f);

                    const int x = gap + scheme * (viewWidth + gap);
                    const int y = gap + (int) s * (caption + viewHeight + gap);
                    g.setColour (juce::Colour (ThemePalette::text));
                    g.setFont (juce::Font (13.0f * scale));
                    g.drawText (juce::String (signals[s].name) + " - " + schemeNames[scheme],
                                juce::Rectangle<float> ((float) x, (float) y, (float) viewWidth, (float) caption) * scale,
                                juce::Justification::centredLeft, false);
                    g.drawImageAt (rendered, juce::roundToInt ((float) x * scale), juce::roundToInt ((float) (y + caption) * scale));
                }

                view.setColourScheme (0);
            }

            const auto file = folder.getChildFile (juce::String ("waterfall-") + KitTest::themeNames[(size_t) theme] + "-x"
                                                   + juce::String ((int) scale) + ".png");
            ASSERT_TRUE (KitTest::writePng (sheet, file)) << file.getFullPathName();
        }
    }
}
