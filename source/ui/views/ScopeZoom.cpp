/*
 * Keeps the scroll offset within 0 .. 1 - 1/zoom, and zooms about an anchor while holding still
 * the window fraction under it.
 */
#include "ui/views/ScopeZoom.h"

#include <juce_core/juce_core.h>

float ScopeZoom::visibleStart() const noexcept
{
    return juce::jlimit (0.0f, juce::jmax (0.0f, maxOffset()), scrollOffset);
}

void ScopeZoom::setScrollOffset (float offset) noexcept
{
    scrollOffset = juce::jlimit (0.0f, juce::jmax (0.0f, maxOffset()), offset);
}

void ScopeZoom::zoomAbout (float deltaY, float anchor) noexcept
{
    const float newZoom = juce::jlimit (1.0f, maxZoom, zoom * (1.0f + 2.0f * deltaY));
    // offset + anchor/zoom stays the same: going from zoom 1 to 2 at anchor 0.5 moves the offset
    // from 0 to 0.25.
    const float newOffset = scrollOffset + anchor / zoom - anchor / newZoom;
    zoom = newZoom;
    setScrollOffset (newOffset);
}
