/*
 * Places a value text and a unit text side by side, centred together in an area, and draws each in
 * its own font and colour; draw gets both rectangles from place, which sizes them by the texts'
 * rounded-up widths.
 */
#include "ui/views/ValuePairText.h"

#include <cmath>

namespace ValuePairText
{
    namespace
    {
        int widthOf (const Part& part)
        {
            return static_cast<int> (std::ceil (part.font.getStringWidthFloat (part.text)));
        }

        void drawPart (juce::Graphics& g, const Part& part, juce::Rectangle<int> where)
        {
            g.setColour (part.colour);
            g.setFont (part.font);
            g.drawText (part.text, where, juce::Justification::centredLeft, false);
        }
    }

    Placement place (juce::Rectangle<int> area, const Part& value, const Part& unit, int gap)
    {
        const int valueWidth = widthOf (value);
        const int unitWidth = widthOf (unit);
        // Example: x 10, width 100, gap 4, unit 16, value 40 gives start 10 + 40 / 2 = 30; a pair
        // wider than the area makes start fall left of it.
        const int start = area.getX() + (area.getWidth() - gap - unitWidth - valueWidth) / 2;

        return { { start, area.getY(), valueWidth, area.getHeight() },
                 { start + valueWidth + gap, area.getY(), unitWidth, area.getHeight() } };
    }

    void draw (juce::Graphics& g, juce::Rectangle<int> area, const Part& value, const Part& unit, int gap)
    {
        const auto placement = place (area, value, unit, gap);
        drawPart (g, value, placement.value);
        drawPart (g, unit, placement.unit);
    }
}
