// At UI scale 2 the editor shows each view with the very pixels it shows at UI scale 1 on a
// display of scale 2: the views' cached images are made at the pixel scale and copied one to one,
// never stretched through the content's transform.

#include "EditorTestSupport.h"
#include "ui/views/SpectrumTestSupport.h"

#include <optional>

using namespace EditorTest;

namespace
{
    /** A main view with one side panel open ("meteringVisible" or "lufsVisible"). */
    struct Look
    {
        ViewMode mode;
        const char* sidePanel;
    };

    struct EditorUiScale : EditorFixture
    {
        struct Picture
        {
            juce::Image image;
            std::vector<std::pair<const char*, juce::Rectangle<int>>> views; // in device pixels
        };

        /** The editor at the UI scale, fed a tone, painted as a display of the scale shows it. */
        Picture paint (float uiScale, float displayScale, const Look& look)
        {
            home.writeStoredValues ({ { "uiScale", juce::String (uiScale) }, { look.sidePanel, "1" } });
            processor.prepareToPlay (48000.0, 512);
            auto& e = open();
            e.setViewMode (look.mode);

            // On the display and painted from the start, as the views build their pictures up
            // tick by tick at the scale they are shown at.
            std::optional<SpectrumTest::ScopedDisplayScale> display;

            if (displayScale != 1.0f)
                display.emplace (e, displayScale);

            KitTest::render (e, displayScale); // the first paint, as the window shows

            const std::array<std::pair<const char*, AudioVisualizerBase*>, 5> views {
                { { "spectrum", &e.getSpectrum() }, { "oscilloscope", &e.getOscilloscopeView() },
                  { "waterfall", &e.getWaterfallView() }, { "stereo panel", &e.getStereoMeteringPanel() },
                  { "loudness panel", &e.getLufsMeterPanel() } } };

            for (auto& [name, view] : views)
                view->stopTimer();

            TonePlayer tone (processor, 2);

            for (int tick = 0; tick < 40; ++tick)
            {
                tone.play (2);

                for (auto& [name, view] : views)
                    view->timerCallback();
            }

            Picture picture;
            picture.image = KitTest::render (e, displayScale);

            for (auto& [name, view] : views)
                if (view->isVisible())
                    picture.views.emplace_back (name, (boundsIn (e, *view).toFloat() * displayScale).toNearestInt());

            display.reset();
            editor.reset();
            return picture;
        }
    };

    /** Pixels of the area that differ between the two images by more than the tolerance. */
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

                if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                    || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                    ++count;
            }

        return count;
    }
}

TEST_F (EditorUiScale, EveryViewDrawsAtUiScale2WhatItDrawsOnADisplayOfScale2)
{
    for (const auto& look : { Look { ViewMode::Spectrum, "meteringVisible" }, Look { ViewMode::Oscilloscope, "lufsVisible" },
                              Look { ViewMode::Waterfall, "meteringVisible" } })
    {
        const auto atUiScale = paint (2.0f, 1.0f, look);
        const auto onDisplay = paint (1.0f, 2.0f, look);

        ASSERT_EQ (atUiScale.image.getBounds(), onDisplay.image.getBounds());
        ASSERT_EQ (atUiScale.views.size(), 2u);

        for (size_t i = 0; i < atUiScale.views.size(); ++i)
        {
            const auto& [name, area] = atUiScale.views[i];
            EXPECT_EQ (area, onDisplay.views[i].second) << name;
            EXPECT_EQ (differingPixels (atUiScale.image, onDisplay.image, area, 2), 0) << name;
        }
    }
}
