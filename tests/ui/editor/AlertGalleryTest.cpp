// Renders the program's alerts as it opens them, a warning and the destructive Delete question,
// in each theme at display scales 1 and 2, into PNG files in the build tree ("editor-gallery"
// beside the test program, or the folder named by QUARVANE_GALLERY_DIR), so that a person can
// look at them.

#include "ui/editor/DestructiveQuestion.h"
#include "ui/editor/ShortAlert.h"
#include "ui/kit/AlertBoxPainting.h"

#include "services/PresetManager.h"

#include "ui/editor/DialogTestSupport.h"

#include <functional>

using namespace KitTest;

namespace
{
    struct AlertGallery : KitFixture
    {
        const ScopedXErrorTolerance xErrors;
    };

    /** One alert of the program: how it is opened, the file name it goes to, how it is closed. */
    struct AlertGalleryCase
    {
        const char* name;
        std::function<void()> open;
        const char* closingButton;
    };
}

TEST_F (AlertGallery, TheWarningAndTheDeleteQuestionInEveryThemeAndScale)
{
    const auto folder = galleryFolder ("editor-gallery");
    ASSERT_TRUE (folder.createDirectory());

    const std::array<AlertGalleryCase, 2> alerts {
        AlertGalleryCase { "warning",
                           [] { showShortAlert ("Preset Not Saved", juce::String ("Drum bus").quoted() + " could not be written to "
                                                                        + PresetManager::getPresetFolder().getFullPathName() + ".", nullptr); },
                           "OK" },
        AlertGalleryCase { "delete",
                           [] { askBeforeDestroying ("Delete Preset", "Delete " + juce::String ("Mastering -14 LUFS").quoted() + "? This cannot be undone.",
                                                     "Delete", nullptr, [] {}); },
                           "Cancel" }
    };

    for (const auto theme : themes)
    {
        useTheme (theme);

        for (const auto& kind : alerts)
        {
            kind.open();
            auto* alert = DialogTest::waitForAlert();
            ASSERT_NE (alert, nullptr) << kind.name;

            for (const auto scale : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (juce::String (kind.name) + " " + themeNames[static_cast<size_t> (theme)] + " x" + juce::String (scale));
                const auto image = render (*alert, scale, juce::Colour (ThemePalette::surface));
                const auto file = folder.getChildFile (juce::String ("alert-") + kind.name + "-" + themeNames[static_cast<size_t> (theme)]
                                                       + "-x" + juce::String (juce::roundToInt (scale)) + ".png");
                ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

                // The theme's alert ground, the icon standing out from it (its character is cut out
                // of it, so that a faint icon leaves the character unreadable), the title in the
                // text colour.
                const auto ground = alert->findColour (juce::AlertWindow::backgroundColourId);
                const auto scaled = [scale] (juce::Rectangle<float> r) { return (r * scale).getSmallestIntegerContainer(); };
                const auto icon = AlertBoxPainting::iconArea (*alert);
                EXPECT_GE (channelDistance (inkIn (image, scaled (icon), ground), ground), 128);
                const juce::Rectangle<float> title (static_cast<float> (AlertBoxPainting::iconColumnWidth), static_cast<float> (AlertBoxPainting::textTop),
                                                    static_cast<float> (alert->getWidth() - AlertBoxPainting::iconColumnWidth - 4), icon.getHeight() * 0.5f);
                EXPECT_LE (channelDistance (inkIn (image, scaled (title), ground), alert->findColour (juce::AlertWindow::textColourId)), 40);
            }

            ASSERT_TRUE (DialogTest::pressButton (*alert, kind.closingButton));
        }
    }

    std::cout << "[ gallery  ] " << folder.getFullPathName() << std::endl;
}
