// Renders the header bar with its preset menu open, in each theme at display scales 1 and 2,
// into PNG files in the build tree ("editor-gallery" beside the test program, or the folder
// named by QUARVANE_GALLERY_DIR), so that a person can look at it.

#include "ui/editor/HeaderBar.h"

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "services/TemporaryUserHome.h"

#include "ui/editor/DialogTestSupport.h"

using namespace KitTest;

namespace
{
    // `home` is declared first, so the temporary user home exists before the preset manager and is
    // torn down after it.
    struct HeaderBarGallery : KitFixture
    {
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        PresetManager presets { processor.parameters };
    };
}

TEST_F (HeaderBarGallery, HeaderWithThePresetMenuOpenInEveryThemeAndScale)
{
    const auto folder = galleryFolder ("editor-gallery");
    ASSERT_TRUE (folder.createDirectory());

    // Four presets are saved so the open menu has entries to show.
    for (const auto* name : { "Drum bus", "Mastering -14 LUFS", "Vocal air", "warm tape" })
        ASSERT_TRUE (presets.savePreset (name));

    // "Mastering -14 LUFS" is current and has just been changed.
    ASSERT_EQ (presets.loadPreset (*presets.findPreset ("Mastering -14 LUFS")), PresetManager::LoadResult::loaded);
    // Changing the gain after loading marks the current preset modified, which adds the asterisk
    // checked on the pill below.
    processor.parameters.getParameter (ParameterIds::gain)->setValueNotifyingHost (0.6f);

    for (const auto theme : themes)
    {
        useTheme (theme);
        // The empty callback stands for the settings action, which this gallery never clicks.
        HeaderBar header ([] {});
        header.setBounds (0, 0, 1100, 40);
        header.setPresetManager (&presets);
        header.setUpdateStatus (true, "1.3.0");
        const OnDesktop desktop (header);

        auto& pill = *header.findChildWithID ("quarvane.presetPill");
        ASSERT_EQ (dynamic_cast<juce::Button&> (pill).getButtonText(), "Mastering -14 LUFS*");
        header.showPresetMenu();
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
        auto* menu = findMenuWindow();
        // One press of the down key highlights the first item, so the images show a highlighted
        // row.
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (themeNames[static_cast<size_t> (theme)]) + " x" + juce::String (scale));
            const auto s = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
            // The menu is drawn two pixels below the header.
            const auto menuTop = header.getHeight() + 2;
            // The left edge is pulled in so the menu image ends within the header's width.
            const auto menuLeft = juce::jmin (pill.getX(), header.getWidth() - menu->getWidth());

            // The image is sized in scaled pixels and has 12 unscaled pixels of margin below the
            // menu.
            juce::Image image (juce::Image::ARGB, s (header.getWidth()), s (menuTop + menu->getHeight() + 12), true, juce::SoftwareImageType());
            {
                juce::Graphics g (image);
                g.fillAll (juce::Colour (ThemePalette::surface));
                g.drawImageAt (render (header, scale), 0, 0);
                g.drawImageAt (menu->createComponentSnapshot (menu->getLocalBounds(), true, scale), s (menuLeft), s (menuTop));
            }

            const auto file = folder.getChildFile (juce::String ("header-") + themeNames[static_cast<size_t> (theme)] + "-x" + juce::String (juce::roundToInt (scale)) + ".png");
            ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

            // Background above the items, the pill's name in its accent, the update dot.
            const auto ground = juce::Colour (ThemePalette::background);
            // These pixel checks make sure each image drew the header in the right theme, not just
            // that a file was written.
            EXPECT_TRUE (pixelIs (image, s (600), s (2), ground));
            const auto text = pill.getBounds().reduced (8, 8);
            // The ink inside the pill, measured against the background, must be within 40 per
            // channel of the pill's text colour.
            EXPECT_LE (channelDistance (inkIn (image, { s (text.getX()), s (text.getY()), s (text.getWidth()), s (text.getHeight()) }, ground),
                                        juce::Colour (ThemePalette::neutralGrey)), 40);
            // The dot's centre is in header coordinates, so it is scaled to match the image.
            const auto dot = header.getUpdateDotArea().getCentre() * scale;
            EXPECT_TRUE (pixelIs (image, juce::roundToInt (dot.x), juce::roundToInt (dot.y), juce::Colour (ThemePalette::accentGreen)));
        }

        // The menu is closed, and the test waits until it is gone, before the next theme builds a
        // new header.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() == nullptr; }));
    }

    std::cout << "[ gallery  ] " << folder.getFullPathName() << std::endl;
}
