// Xlib's types and JUCE's own X11 calls: this file alone sees them (Xlib's macros must not
// reach any other file, so it is left out of the batched builds).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "standalone/Monitors.h"

#include <algorithm>
#include <limits>

namespace
{
    /** The X server's Xinerama heads, in physical pixels: none where it has no Xinerama. */
    std::vector<juce::Rectangle<int>> headsOf (::Display* display)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        int opcode = 0, firstEvent = 0, firstError = 0, count = 0;

        const juce::XWindowSystemUtilities::ScopedXLock xLock;

        // Without an active Xinerama there are no heads. chosen() then keeps JUCE's displays,
        // since all_of over an empty list is true.
        if (! x11.xQueryExtension (display, "XINERAMA", &opcode, &firstEvent, &firstError) || x11.xineramaIsActive (display) == 0)
            return {};

        auto* screens = x11.xineramaQueryScreens (display, &count);

        if (screens == nullptr)
            return {};

        // The array is copied before xFree releases it, and a negative count yields no heads.
        // Sorting by screen_number puts head 0 first, matching the primary-first order of the
        // listed displays.
        std::vector<XineramaScreenInfo> sorted (screens, screens + juce::jmax (0, count));
        x11.xFree (screens);
        std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.screen_number < b.screen_number; });

        std::vector<juce::Rectangle<int>> heads;

        for (const auto& screen : sorted)
            heads.emplace_back (screen.x_org, screen.y_org, screen.width, screen.height);

        return heads;
    }

    // int64 keeps the squares from overflowing: a gap of 50000 pixels squares to 2.5e9, beyond
    // int. A point inside the area gives 0.
    juce::int64 distanceSquared (juce::Rectangle<int> area, juce::Point<int> point)
    {
        const auto nearest = area.getConstrainedPoint (point);
        const auto dx = static_cast<juce::int64> (point.x) - nearest.x;
        const auto dy = static_cast<juce::int64> (point.y) - nearest.y;
        return dx * dx + dy * dy;
    }
}

std::vector<juce::Rectangle<int>> Monitors::all()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    std::vector<juce::Rectangle<int>> listed;

    for (const auto& display : displays.displays)
        listed.push_back (display.totalArea);

    // The primary display first, as the heads list theirs.
    if (const auto* primary = displays.getPrimaryDisplay())
        std::stable_partition (listed.begin(), listed.end(), [primary] (const auto& area) { return area == primary->totalArea; });

    std::vector<juce::Rectangle<int>> heads;

    // Heads come in physical pixels, so they are converted to the displays' logical coordinates
    // before being compared.
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
        for (const auto& head : headsOf (display))
            heads.push_back (displays.physicalToLogical (head));

    return chosen (listed, heads);
}

std::vector<juce::Rectangle<int>> Monitors::chosen (const std::vector<juce::Rectangle<int>>& displays,
                                                    const std::vector<juce::Rectangle<int>>& heads)
{
    // Example: one display at (0,0,1920,1080) with heads at (0,0,1920,1080) and
    // (1920,0,1920,1080). The second head's centre (2880,540) lies on no display, so the heads are
    // returned.
    const auto onADisplay = [&displays] (const juce::Rectangle<int>& head)
    {
        return std::any_of (displays.begin(), displays.end(), [&head] (const auto& area) { return area.contains (head.getCentre()); });
    };

    return std::all_of (heads.begin(), heads.end(), onADisplay) ? displays : heads;
}

juce::Rectangle<int> Monitors::holding (const std::vector<juce::Rectangle<int>>& monitors, juce::Rectangle<int> area)
{
    juce::Rectangle<int> best;
    juce::int64 mostShared = 0, leastDistance = std::numeric_limits<juce::int64>::max();

    for (const auto& monitor : monitors)
    {
        const auto shared = monitor.getIntersection (area);
        const auto sharedArea = static_cast<juce::int64> (shared.getWidth()) * shared.getHeight();
        const auto distance = distanceSquared (monitor, area.getCentre());

        // The strict > keeps the earlier monitor on a tie, so the primary one wins. Example:
        // monitors (0,0,100,100) and (100,0,100,100) with area (50,0,100,50) share 2500 each, and
        // the first is kept. Centre distance decides only while nothing overlaps at all.
        if (sharedArea > mostShared || (mostShared == 0 && sharedArea == 0 && distance < leastDistance))
        {
            best = monitor;
            mostShared = sharedArea;
            leastDistance = distance;
        }
    }

    // With no monitors this is the empty rectangle it started as.
    return best;
}
