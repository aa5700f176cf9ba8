#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The order in which the spectrum paints its six curve layers, first at the back.

    Layer ids: 0 ghost (sidechain), 1 primary, 2 secondary, 3 peak hold, 4 reference lines,
    5 target curve; 0, 1 and 2 are the trace layers that the oscilloscope draws too. The order is
    stored under "curveDrawOrder" as the ids joined by "," (the default is 1,2,0,3,4,5).
*/
class CurveOrder
{
public:
    enum LayerId { ghost = 0, primary = 1, secondary = 2, peakHold = 3, referenceLines = 4, targetCurve = 5 };

    static constexpr int numLayers = 6;

    /** Primary at the back, then secondary, ghost, peak hold, reference lines, target on top. */
    static std::vector<int> getDefaultOrder();

    const std::vector<int>& getOrder() const noexcept { return order; }

    /** Takes, stores and announces a new order of the same length; any other length is ignored. */
    void setOrder (const std::vector<int>& newOrder);

    /** Takes, stores and announces the default order. */
    void resetToDefault();

    /** Takes the stored order when exactly as many of its pieces are layer ids as the order has
        entries (repeats allowed); otherwise keeps the current one. Neither stores nor announces.
    */
    void loadFromSettings();

    /** Stores the current order as text. */
    void save() const;

    /** The text form of an order: the ids in decimal joined by ",". */
    static juce::String toText (const std::vector<int>& ids);

    /** The layer ids of a stored text, in order: each piece read as a C integer (leading blanks,
        a sign, the digits; no digits give 0), ids outside 0 .. 5 skipped.
    */
    static std::vector<int> parseText (const juce::String& text);

    /** Called after a new order has been applied and stored. */
    std::function<void()> onChange;

private:
    void applyAndStore (const std::vector<int>& newOrder);

    std::vector<int> order = getDefaultOrder();
};
