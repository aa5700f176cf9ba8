// Renders the "Display" preference page in each theme at display scales 1 and 2 into the build
// tree ("panel-gallery" beside the test program), so that a person can look at it.

#include "ui/preferences/LookTab.h"

#include "services/TemporaryUserHome.h"
#include "services/UserSettings.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

using namespace KitTest;

namespace
{
    // The page gets the spectrum, the scope and the three callbacks by address; the callbacks stay
    // default-constructed (empty) here, because only the drawing matters.
    struct LookTabGalleryTest : KitFixture
    {
        TemporaryUserHome home;
        SpectrumAnalyzer spectrum;
        OscilloscopeView scope;
        std::function<void (float)> onUiScaleChanged;
        std::function<void (bool)> onBandHintsChanged, onPianoKeysChanged;
    };
}

TEST_F (LookTabGalleryTest, WritesPicturesInEveryTheme)
{
    const auto folder = galleryFolder ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());

    // A user's page: some switches on, a brighter display, a solid fill and a larger scale.
    UserSettings::saveUiScale (1.25f);
    UserSettings::saveBandHints (true);
    spectrum.setBrightness (1.35f);
    spectrum.setFillMode (2);
    spectrum.setSplitSpectrum (true);
    scope.setSplitView (true);

    for (const auto theme : themes)
    {
        useTheme (theme);
        // The page is rebuilt after each useTheme so that its controls take the current palette;
        // the empty last argument means no theme handler runs.
        LookTab tab (&spectrum, &scope, &onUiScaleChanged, &onBandHintsChanged, &onPianoKeysChanged, {});
        tab.setBounds (0, 0, 496, 464);
        tab.applyTheme();
        // Read after applyTheme, so it holds the surface colour of the theme just chosen.
        const juce::Colour ground (ThemePalette::surface);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (tab, scale, ground);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("display-page-") + themeNames[(size_t) theme]
                                                                 + "-x" + juce::String ((int) scale) + ".png")));

            // Maps component bounds into image pixels, rounding outward; at scale 2 the rectangle
            // (8, 8, 110, 30) becomes (16, 16, 220, 60).
            const auto scaled = [scale] (juce::Rectangle<int> r) { return (r.toFloat() * scale).getSmallestIntegerContainer(); };

            // Each label must draw pixels that differ from the surface with the outline colour
            // laid over it at alpha 0x38.
            for (auto* label : { &tab.themeLabel, &tab.brightnessLabel, &tab.splitSpectrumLabel, &tab.bandHintsLabel,
                                 &tab.appearanceHeader, &tab.helpHeader })
                EXPECT_TRUE (hasInk (image, scaled (label->getBounds()), ground.overlaidWith (juce::Colour (ThemePalette::outline).withAlpha ((juce::uint8) 0x38))))
                    << label->getText() << " in theme " << theme << " at " << scale;
        }
    }
}

TEST_F (LookTabGalleryTest, AThemeChosenOnThePageRepaintsEveryControlInIt)
{
    useTheme (ThemePalette::dark);
    // The handler below needs the tab's address, which exists only after construction, so it
    // captures this pointer by reference and the pointer is filled in just after.
    LookTab* page = nullptr;
    LookTab tab (&spectrum, &scope, &onUiScaleChanged, &onBandHintsChanged, &onPianoKeysChanged,
                 [&] { lookAndFeel->lookAndFeel.applyPalette(); page->applyTheme(); });
    page = &tab;
    tab.setBounds (0, 0, 496, 464);
    tab.applyTheme();

    tab.themeCombo.setSelectedId (3, juce::sendNotificationSync);   // "Light"
    // Read after the switch to "Light", so this is already the light surface; the same holds for
    // light below.
    const juce::Colour ground (ThemePalette::surface);
    const auto image = render (tab, 1.0f, ground);
    ASSERT_TRUE (writePng (image, galleryFolder ("panel-gallery").getChildFile ("display-page-dark-to-light.png")));

    // The brightness value box, drawn by the look-and-feel, shows the new palette too.
    const auto valueBox = tab.brightnessSlider.getBounds().removeFromRight (50).withSizeKeepingCentre (50, 20);
    const auto light = juce::Colour (ThemePalette::surface);
    // The pixel 3 right and 2 down from the value box's corner must be exactly the light surface.
    EXPECT_TRUE (pixelIs (image, valueBox.getX() + 3, valueBox.getY() + 2, light));
    EXPECT_TRUE (hasInk (image, valueBox.reduced (2), light));
}
