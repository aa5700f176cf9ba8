/*
 * Maps view size, sample values, zoom and scroll to pixel and frame positions as pure functions
 * that keep no state.
 */
#include "ui/views/ScopeGeometry.h"

namespace ScopeGeometry
{
    juce::Rectangle<float> plotBounds (int width, int height) noexcept
    {
        // Each margin is taken off in turn with a floor of 0: a 50-px view gives 50 - 40 = 10,
        // then 10 - 22 clamps to 0 rather than -12.
        const int w = juce::jmax (juce::jmax (width - marginLeft, 0) - marginRight, 0);
        const int h = juce::jmax (juce::jmax (height - marginTop, 0) - marginBottom, 0);
        return { static_cast<float> (marginLeft), static_cast<float> (marginTop), static_cast<float> (w), static_cast<float> (h) };
    }

    Lane laneOf (bool secondary, bool split, float top, float height) noexcept
    {
        if (! split)
            return { top + height / 2.0f, height / 2.0f };

        // Split lanes are a quarter high on each side: at height 200 the primary centres at 50 and
        // the secondary at 150, each reaching 50 either way.
        return { top + (secondary ? 3.0f : 1.0f) * height / 4.0f, height / 4.0f };
    }

    float sampleToY (float value, Lane lane, float verticalScale) noexcept
    {
        return juce::jlimit (lane.centre - lane.halfHeight, lane.centre + lane.halfHeight,
                             lane.centre - value * lane.halfHeight * verticalScale);
    }

    VisibleFrames visibleFrames (int windowFrames, float visibleStart, float zoom) noexcept
    {
        const double frames = windowFrames;
        const int start = static_cast<int> (frames * visibleStart);
        // The window end is the start plus 1/zoom of the window, cut to its length: 1000 frames at
        // start 0.25 and zoom 2 give 250 .. 750.
        const int end = juce::jmin (static_cast<int> (frames * (static_cast<double> (visibleStart) + 1.0 / zoom)), windowFrames);
        return { start, end };
    }

    std::optional<juce::Rectangle<float>> scrollTrack (juce::Rectangle<float> plot, float zoom) noexcept
    {
        if (zoom <= 1.0f || plot.getWidth() - 2.0f <= 0.0f)
            return std::nullopt;

        return juce::Rectangle<float> (plot.getX() + 1.0f, plot.getBottom() - 7.0f, plot.getWidth() - 2.0f, 6.0f);
    }

    juce::Rectangle<float> scrollThumb (juce::Rectangle<float> track, float zoom, float visibleStart) noexcept
    {
        const float width = juce::jmax (16.0f, track.getWidth() / zoom);
        const float range = 1.0f - 1.0f / zoom;
        // The thumb crosses the track minus its own width as visibleStart goes from 0 to 1 -
        // 1/zoom; with no range it stays left.
        const float x = range > 0.0f ? track.getX() + (track.getWidth() - width) * visibleStart / range : track.getX();
        return track.withX (x).withWidth (width);
    }

    float timeToX (double ms, double startMs, double spanMs, juce::Rectangle<float> plot) noexcept
    {
        return plot.getX() + static_cast<float> (plot.getWidth() * (ms - startMs) / spanMs);
    }
}
