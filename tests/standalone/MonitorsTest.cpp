/*
 * Tests the two choices Monitors makes. Monitors::chosen merges the monitor areas from two
 * listings, the displays and the heads. The cases expect the displays' order to be kept, heads to
 * be added only where the displays miss an area, and a head lying inside a display to be dropped.
 * Monitors::holding picks the monitor covering most of a window, or else the nearest one, and
 * gives an empty rectangle when there are no monitors.
 */
#include "standalone/Monitors.h"

#include <gtest/gtest.h>

namespace
{
    using Areas = std::vector<juce::Rectangle<int>>;

    const juce::Rectangle<int> left { 0, 0, 1920, 1080 }, right { 1920, 0, 1920, 1080 };

    struct ChosenCase
    {
        const char* desktop;
        Areas displays, heads, expected;
    };

    TEST (MonitorsTest, TakesTheHeadsOnlyWhereTheDisplaysMissAMonitor)
    {
        // The expected order follows the displays, not the heads: in the second case the displays
        // list right before left, and that order comes back.
        const ChosenCase cases[] {
            { "RandR and Xinerama agree", { left, right }, { left, right }, { left, right } },
            { "the same monitors listed in another order", { right, left }, { left, right }, { right, left } },
            { "no Xinerama", { left, right }, {}, { left, right } },
            { "one output over two heads", { left }, { left, right }, { left, right } },
            { "no displays listed", {}, { left, right }, { left, right } },
            { "a head of a cloned pair inside a display", { left }, { left, left.reduced (100) }, { left } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Monitors::chosen (c.displays, c.heads), c.expected) << c.desktop;
    }

    TEST (MonitorsTest, AWindowBelongsToTheMonitorItLiesOnMostOrTheNearest)
    {
        // The last window starts 1 << 20 = 1048576 pixels above and left of the origin, so it
        // touches neither monitor; left is the nearer of the two.
        const struct
        {
            const char* window;
            juce::Rectangle<int> bounds, expected;
        } cases[] {
            { "inside the second", { 2300, 150, 1100, 630 }, right },
            { "across both, mostly on the first", { 1000, 150, 1100, 630 }, left },
            { "across both, mostly on the second", { 1500, 150, 1100, 630 }, right },
            { "beyond the second's right edge", { 5000, 150, 1100, 630 }, right },
            { "above the first", { 100, -2000, 1100, 630 }, left },
            { "as far as a stored place may be", { -(1 << 20), -(1 << 20), 3300, 1800 }, left },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Monitors::holding ({ left, right }, c.bounds), c.expected) << c.window;

        // With no monitors to choose from, the result is an empty rectangle rather than some
        // default area.
        EXPECT_TRUE (Monitors::holding ({}, { 0, 0, 10, 10 }).isEmpty());
    }
}
