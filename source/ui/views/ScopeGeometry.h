#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Where the oscilloscope draws: its plot inside the margins, the lanes of its traces, the
    visible part of the window and the scroll bar. The view paints and the tests probe with
    these same rules.
*/
namespace ScopeGeometry
{
    constexpr int marginLeft = 40, marginTop = 24, marginRight = 22, marginBottom = 26;

    /** The plot of a view of the given size (never negative). */
    juce::Rectangle<float> plotBounds (int width, int height) noexcept;

    /** A trace's lane: its centre line and half its height. */
    struct Lane
    {
        float centre, halfHeight;
    };

    /** The lane of a trace in an area starting at `top`, `height` high: both traces share the
        whole area, or in the split view the primary takes the upper half and the secondary the lower.
    */
    Lane laneOf (bool secondary, bool split, float top, float height) noexcept;

    /** The height of a sample in its lane, clamped to the lane's edges. */
    float sampleToY (float value, Lane lane, float verticalScale) noexcept;

    /** The first frame and the frame past the last one of the visible part of the window. */
    struct VisibleFrames
    {
        int start, end;
        int count() const noexcept    { return end - start; }
    };

    VisibleFrames visibleFrames (int windowFrames, float visibleStart, float zoom) noexcept;

    /** The scroll bar's track, only while zoomed in a plot wider than 2 px. */
    std::optional<juce::Rectangle<float>> scrollTrack (juce::Rectangle<float> plot, float zoom) noexcept;

    /** The thumb in the track: 1/zoom of it (at least 16 px) at the scroll position. */
    juce::Rectangle<float> scrollThumb (juce::Rectangle<float> track, float zoom, float visibleStart) noexcept;

    /** The x of a time within the visible span. */
    float timeToX (double ms, double startMs, double spanMs, juce::Rectangle<float> plot) noexcept;
}
