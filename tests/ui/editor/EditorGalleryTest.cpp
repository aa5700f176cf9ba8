// Renders the editor, its footer in each view and its hint bar, in each theme at display scales
// 1 and 2 (and the editor at UI scales 0.5 and 2), into PNG files in the build tree
// ("editor-gallery" beside the test program, or the folder named by QUARVANE_GALLERY_DIR).

#include "EditorTestSupport.h"

using namespace EditorTest;
using namespace KitTest;

namespace
{
    struct EditorGallery : EditorFixture
    {
        const juce::File folder = galleryFolder ("editor-gallery");
        const char* const themeNames[3] { "dark", "light", "balanced" };

        /** The translucent hint bar is drawn over the theme's background, as in the editor. */
        void write (juce::Component& component, const juce::String& name, float scale)
        {
            const auto file = folder.getChildFile (name + "-x" + juce::String (juce::roundToInt (scale)) + ".png");
            const auto image = render (component, scale, juce::Colour (ThemePalette::background));
            ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();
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
        const juce::String themeName = themeNames[theme];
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
            write (e.getHintBar(), "hintbar-" + themeName, scale);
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
}
