/*
 * Checks that zooming and panning the oscilloscope view reuse its grid and trace images at display
 * scale 2. The view sits under a scale transform in a parent. It is fed half a second of a 50 Hz
 * stereo sine and rendered once, so both images exist. Four wheel and drag steps then run in turn.
 * Each must move the zoom or the scroll offset, leave both images equal to the first ones and
 * still paint the grid.
 */
#include "ScopeTestSupport.h"

#include "ui/kit/ThemePalette.h"

using namespace ScopeTest;
using KitTest::mouseAt;

namespace
{
    using OscilloscopeZoomImages = ScopeFixture;
}

// Zoom and pan redraw the grid and the traces at every step; at display scale 2 each image is
// tens of megabytes, so a step draws over the images there are instead of making new ones.
TEST_F (OscilloscopeZoomImages, ZoomAndPanStepsDrawOverTheImagesThereAre)
{
    constexpr float scale = 2.0f;
    // The parent is the view's size times the scale, 1600 by 800 for the fixture's 800 by 400
    // view, so the scaled view fills it.
    juce::Component display;
    display.setSize (juce::roundToInt (static_cast<float> (view->getWidth()) * scale),
                     juce::roundToInt (static_cast<float> (view->getHeight()) * scale));
    view->setTransform (juce::AffineTransform::scale (scale));
    display.addAndMakeVisible (*view);

    feedAll (stereo (24000, sine (50.0, 0.8f), sine (50.0, 0.8f)));
    KitTest::render (display);

    const auto background = view->getBackgroundImage();
    const auto traces = view->getTraceImage();
    ASSERT_TRUE (background.isValid());
    ASSERT_TRUE (traces.isValid());
    // The grid image is as wide as the view in device pixels, which shows it was built at the
    // display scale.
    EXPECT_EQ (background.getWidth(), juce::roundToInt (static_cast<float> (view->getWidth()) * scale));

    const auto plot = view->getPlotBounds();
    const auto wheel = [this, plot] (float deltaX, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        view->mouseWheelMove (mouseAt (*view, plot.getCentre()), details);
    };

    // The steps run in order on the same view, each starting from the zoom and offset the one
    // before left.
    const std::pair<const char*, std::function<void()>> steps[] {
        { "zoom in", [&] { wheel (0.0f, 0.5f); } },
        { "pan with the wheel", [&] { wheel (0.1f, 0.0f); } },
        { "pan with a drag", [&]
          {
              view->mouseDown (mouseAt (*view, plot.getCentre()));
              view->mouseDrag (mouseAt (*view, plot.getCentre().translated (-40.0f, 0.0f)));
              view->mouseUp (mouseAt (*view, plot.getCentre().translated (-40.0f, 0.0f)));
          } },
        { "zoom out", [&] { wheel (0.0f, -0.2f); } },
    };

    for (const auto& [name, step] : steps)
    {
        // Read before the step, so a step that changed nothing fails here rather than passing the
        // image checks by doing nothing.
        const auto offsetBefore = view->getZoom().getScrollOffset();
        const auto zoomBefore = view->getZoom().getZoom();
        step();
        const auto image = KitTest::render (display);

        EXPECT_TRUE (view->getZoom().getScrollOffset() != offsetBefore || view->getZoom().getZoom() != zoomBefore) << name;
        // juce::Image == compares which shared pixel data two images refer to, not their pixels,
        // so this holds only if the step drew into the same image.
        EXPECT_TRUE (view->getBackgroundImage() == background) << name << ": the grid image was made anew";
        EXPECT_TRUE (view->getTraceImage() == traces) << name << ": the trace image was made anew";

        // The grid is still drawn: the plot's centre line lies in the grid colour, not the background.
        const auto centreLine = image.getPixelAt (juce::roundToInt ((plot.getX() + 2.0f) * scale),
                                                  juce::roundToInt (plot.getCentreY() * scale));
        EXPECT_FALSE (looksLike (centreLine, juce::Colour (ThemePalette::background), 2)) << name;
    }

    // Detaches the fixture-owned view from the local parent before that parent goes out of scope.
    display.removeChildComponent (view.get());
}
