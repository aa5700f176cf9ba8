/*
 * Rounds halves away from zero: 0.125 to two decimals gives "0.13".
 */
#include "ui/views/NumberText.h"

#include <cmath>

juce::String toFixedDecimals (float value, int decimals)
{
    const auto unit = std::pow (10.0, static_cast<double> (decimals));
    const auto rounded = std::round (static_cast<double> (value) * unit) / unit;
    // Negative zero compares equal to 0.0, so it prints unsigned.
    return juce::String (rounded == 0.0 ? 0.0 : rounded, decimals);
}
