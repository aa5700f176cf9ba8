#pragma once

/** The oscilloscope's horizontal zoom (1 .. 32) and the start of the visible part of the window
    as a fraction of it (0 .. 1 - 1/zoom).
*/
class ScopeZoom
{
public:
    static constexpr float maxZoom = 32.0f;

    float getZoom() const noexcept            { return zoom; }
    float getScrollOffset() const noexcept    { return scrollOffset; }

    /** 1 - 1/zoom: the largest scroll offset. */
    float maxOffset() const noexcept          { return 1.0f - 1.0f / zoom; }

    /** The scroll offset clamped to its range: the visible part starts here. */
    float visibleStart() const noexcept;

    /** The visible part ends here: visibleStart + 1/zoom. */
    float visibleEnd() const noexcept         { return visibleStart() + 1.0f / zoom; }

    bool isZoomed() const noexcept            { return zoom > 1.0f; }

    /** Sets the offset, clamped to 0 .. 1 - 1/zoom. */
    void setScrollOffset (float offset) noexcept;

    /** A wheel step: zoom times (1 + 2 deltaY), clamped to 1 .. 32, keeping the point at
        `anchor` (a fraction of the visible width) in place.
    */
    void zoomAbout (float deltaY, float anchor) noexcept;

private:
    float zoom = 1.0f;
    float scrollOffset = 0.0f;
};
