#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for a component's buffered image (install it with setCachedComponentImage, which
    hands it to the component): the component paints as it is, and `areas` keeps every area it
    asks to have repainted, in its own coordinates, as a window would be told of them.
*/
struct RepaintAreas final : juce::CachedComponentImage
{
    explicit RepaintAreas (juce::Component& component) : owner (component) {}

    void paint (juce::Graphics& g) override                         { owner.paintEntireComponent (g, true); }
    bool invalidateAll() override                                   { areas.add (owner.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override     { areas.add (area); return false; }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> areas;
};
