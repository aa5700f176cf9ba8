#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Where the editor's bars, views and side column go, in unscaled content pixels.

    Normal layout: a column of the content (12 in from both sides) over the hint bar (24 high);
    the content is the header (40), the middle row and the footer (52); the middle row is the
    current view and, while a side panel is open, the divider (5) and the side column. With both
    side panels open the loudness panel (240 high) sits above the stereo panel.

    Fullscreen: the hint bar keeps the bottom 24 pixels and every view takes the rest; the bars,
    the divider and the side panels are hidden.
*/
namespace EditorLayout
{
    constexpr int margin = 12, hintBarHeight = 24, headerHeight = 40, footerHeight = 52;
    constexpr int dividerWidth = 5, loudnessHeightAboveStereo = 240;
    constexpr int minSideColumnWidth = 160, maxSideColumnWidth = 320, defaultSideColumnWidth = 180;

    /** The parts to place; any pointer may be null for a part the editor does not have. */
    struct Parts
    {
        juce::Component* header = nullptr;
        juce::Component* footer = nullptr;
        juce::Component* hintBar = nullptr;
        juce::Component* currentView = nullptr;
        std::vector<juce::Component*> views; // all main views, shown or not
        juce::Component* divider = nullptr;
        juce::Component* loudnessPanel = nullptr;
        juce::Component* stereoPanel = nullptr;
        bool loudnessOpen = false, stereoOpen = false, fullscreen = false;
        int sideColumnWidth = defaultSideColumnWidth;
    };

    void place (juce::Rectangle<int> area, const Parts& parts);
}
