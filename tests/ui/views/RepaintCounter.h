#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for a view's buffered image: it counts the repaints the view asks for. */
struct RepaintCounter final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                          { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int count = 0;
};
