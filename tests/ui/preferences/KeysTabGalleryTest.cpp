// Renders the "Keys" preference page in each theme at display scales 1 and 2 into the build tree
// ("panel-gallery" beside the test program), so that a person can look at it.

#include "ui/preferences/KeysTab.h"

#include "services/TemporaryUserHome.h"
#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct KeysTabGalleryTest : KitFixture
    {
        TemporaryUserHome home;
        UIController controller;
    };
}

TEST_F (KeysTabGalleryTest, WritesPicturesInEveryThemeWithAConflictAndACapture)
{
    const auto folder = galleryFolder ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());

    // A user's bindings: Hold moved onto G (shared with Ghost), Performance on F5, and the
    // Reference row waiting for its new key.
    controller.keyCodes[5] = 'G';
    controller.keyCodes[13] = juce::KeyPress::F5Key;

    for (const auto theme : themes)
    {
        useTheme (theme);
        KeysTab tab;
        tab.setController (&controller);
        tab.loadBindings();
        tab.setBounds (0, 0, 496, 464);
        tab.applyTheme();
        tab.beginCapture (2);
        const juce::Colour ground (ThemePalette::surface);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (tab, scale, ground);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("keys-page-") + themeNames[(size_t) theme]
                                                                 + "-x" + juce::String ((int) scale) + ".png")));

            // Each key button's fill, probed beside its text; each label has its ink.
            const auto keyFill = [&] (int row)
            {
                const auto& key = tab.rows[(size_t) row].key;
                const auto area = tab.getLocalArea (&key, key.getLocalBounds());
                return image.getPixelAt (juce::roundToInt ((float) (area.getX() + 8) * scale),
                                         juce::roundToInt ((float) area.getCentreY() * scale));
            };

            const auto idle = ground.brighter (0.15f);
            EXPECT_LE (channelDistance (keyFill (0), idle), 1) << theme << " at " << scale;
            EXPECT_LE (channelDistance (keyFill (2), juce::Colour (KeysTab::captureColour)), 1);
            EXPECT_LE (channelDistance (keyFill (3), juce::Colour (KeysTab::conflictColour)), 1);
            EXPECT_LE (channelDistance (keyFill (5), juce::Colour (KeysTab::conflictColour)), 1);

            const auto box = (tab.getSectionBoxes()[1].toFloat() * scale).getSmallestIntegerContainer();
            const auto boxGround = ground.overlaidWith (juce::Colour (ThemePalette::outline).withAlpha ((juce::uint8) 0x38));
            const auto nameArea = tab.getLocalArea (&tab.rows[1].name, tab.rows[1].name.getLocalBounds());
            EXPECT_TRUE (hasInk (image, (nameArea.toFloat() * scale).getSmallestIntegerContainer().getIntersection (box), boxGround));
            EXPECT_TRUE (hasInk (image, (tab.shortcutLabel.getBounds().toFloat() * scale).getSmallestIntegerContainer(),
                                 ground.overlaidWith (juce::Colour (ThemePalette::outline).withAlpha ((juce::uint8) 0x38))));
        }

        // The end of the list, scrolled into view: the longest names and a function key.
        tab.viewport.setViewPosition (0, KeysTab::listHeight);
        ASSERT_TRUE (writePng (render (tab, 2.0f, ground), folder.getChildFile (juce::String ("keys-page-") + themeNames[(size_t) theme]
                                                                                 + "-end-x2.png")));
    }
}
