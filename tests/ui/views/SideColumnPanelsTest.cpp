// Renders the side column's two panels with programme-like mono, wide and out-of-phase
// material, in each theme at display scales 1 and 2, into PNG files in the build tree
// ("side-column-gallery" beside the test program, or the folder named by QUARVANE_GALLERY_DIR),
// so that a person can look at them.

#include "ui/kit/HintManager.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/StereoMeteringPanel.h"

#include "ui/kit/KitTestSupport.h"
#include "MeteringTestSupport.h"

using namespace KitTest;
using namespace MeteringTest;

namespace
{
    /** The two panels side by side at the side column's default width. */
    struct SideColumn : juce::Component
    {
        static constexpr int panelWidth = 180, panelHeight = 500, gap = 10;

        SideColumn()
        {
            for (auto* panel : std::initializer_list<AudioVisualizerBase*> { &stereo, &loudness })
            {
                panel->stopTimer();
                addAndMakeVisible (panel);
            }

            setSize (2 * panelWidth + 3 * gap, panelHeight + 2 * gap);
            stereo.setBounds (gap, gap, panelWidth, panelHeight);
            loudness.setBounds (2 * gap + panelWidth, gap, panelWidth, panelHeight);
            stereo.setSampleRate (48000.0);
        }

        void paint (juce::Graphics& g) override  { g.fillAll (juce::Colour (ThemePalette::surface)); }

        FakeLufsSource source;
        StereoMeteringPanel stereo;
        LufsMeterPanel loudness { source };
    };

    struct SideColumnPanels : KitFixture {};
}

TEST_F (SideColumnPanels, GalleryOfMaterialsThemesAndScales)
{
    const auto folder = galleryFolder ("side-column-gallery");
    ASSERT_TRUE (folder.createDirectory());

    const std::pair<Material, const char*> materials[] { { Material::mono, "mono" }, { Material::wide, "wide" },
                                                         { Material::outOfPhase, "out-of-phase" } };

    for (const auto& [kind, materialName] : materials)
    {
        // Ten seconds through the real meter: every reading, the range included, has a value.
        const auto signal = material (kind, 10 * 48000);
        LoudnessMeter meter;
        meter.prepare (48000.0);
        TestSignals::forEachBlock (signal, 512, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });

        for (const auto theme : themes)
        {
            useTheme (theme);

            for (const auto scale : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (juce::String (materialName) + " " + themeNames[theme] + " x" + juce::String (scale));
                SideColumn column;
                column.setTransform (juce::AffineTransform::scale (scale)); // stands in for the display's scale
                column.source.readFrom (meter);

                // The last two seconds reach the stereo panel; the loudness panel shows a selected tracker.
                feed (column.stereo, juce::AudioBuffer<float> (const_cast<float* const*> (signal.getArrayOfReadPointers()), 2,
                                                               8 * 48000, 2 * 48000));
                column.loudness.timerCallback();
                column.loudness.mouseDown (mouseAt (column.loudness, column.loudness.getLayout().trackers[1].getCentre().toFloat()));

                const auto image = render (column, scale);
                const auto file = folder.getChildFile (juce::String ("side-column-") + materialName + "-" + themeNames[theme]
                                                       + "-x" + juce::String (static_cast<int> (scale)) + ".png");
                ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

                // The goniometer is drawn at the display's pixels, and holds the material's picture.
                const auto square = column.stereo.getLayout().goniometer;
                EXPECT_EQ (column.stereo.getGoniometerImage().getWidth(), juce::roundToInt (square.getWidth() * scale));
                const auto inScreen = (square + column.stereo.getPosition()).toFloat() * scale;
                EXPECT_TRUE (hasInk (image, inScreen.toNearestInt().reduced (juce::roundToInt (4 * scale)),
                                     juce::Colour (ThemePalette::background)));

                // The correlation's value is written beside the bar's centre tick, never over it: its
                // ink lies in the readout area, and none of it elsewhere on the bar.
                const auto inImage = [&column, scale] (juce::Rectangle<float> area)
                {
                    return ((area + column.stereo.getPosition().toFloat()) * scale).getSmallestIntegerContainer();
                };
                const auto bar = inImage (column.stereo.getCorrelationBar());
                const auto readout = inImage (column.stereo.getCorrelationReadout());
                int inkInReadout = 0, inkElsewhere = 0;

                for (int y = bar.getY(); y < bar.getBottom(); ++y)
                    for (int x = bar.getX(); x < bar.getRight(); ++x)
                        if (channelDistance (image.getPixelAt (x, y), juce::Colour (ThemePalette::textSecondary)) <= 24)
                            ++(readout.contains (x, y) ? inkInReadout : inkElsewhere);

                EXPECT_GT (inkInReadout, 0);
                EXPECT_EQ (inkElsewhere, 0);

                // Every loudness reading has a value.
                for (int i = 0; i < LufsMeterPanel::numReadouts; ++i)
                    EXPECT_NE (column.loudness.getReadout (i).value, "--") << i;
            }
        }
    }

    std::cout << "[ gallery  ] " << folder.getFullPathName() << std::endl;
}

TEST_F (SideColumnPanels, HoverPushesThePanelsHintAndLeavingReleasesIt)
{
    HintManager hints;
    hints.setDefaultHint ("HOVER", "To see tooltips");
    SideColumn column;

    struct Case { juce::Component& panel; const char* keys; const char* text; };
    const Case cases[] {
        { column.loudness, "HOVER", "M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342" },
        { column.stereo, "DRAG", "Divider to resize  |  Goniometer  |  Correlation  |  Width" },
    };

    for (const auto& c : cases)
    {
        // Without a hint manager nothing happens.
        c.panel.mouseEnter (mouseAt (c.panel, { 5.0f, 5.0f }));
        EXPECT_EQ (hints.getCurrentHint().text, "To see tooltips");
        c.panel.mouseExit (mouseAt (c.panel, { 5.0f, 5.0f }));
    }

    column.loudness.setHintManager (&hints);
    column.stereo.setHintManager (&hints);

    for (const auto& c : cases)
    {
        c.panel.mouseEnter (mouseAt (c.panel, { 5.0f, 5.0f }));
        EXPECT_EQ (hints.getCurrentHint().keys, c.keys);
        EXPECT_EQ (hints.getCurrentHint().text, c.text);
        c.panel.mouseExit (mouseAt (c.panel, { 5.0f, 5.0f }));
        EXPECT_EQ (hints.getCurrentHint().text, "To see tooltips");
    }

    // A panel that goes while hovered takes its hint with it.
    {
        StereoMeteringPanel passing;
        passing.setHintManager (&hints);
        passing.mouseEnter (mouseAt (passing, { 1.0f, 1.0f }));
        EXPECT_EQ (hints.getCurrentHint().keys, "DRAG");
    }
    EXPECT_EQ (hints.getCurrentHint().text, "To see tooltips");
}
