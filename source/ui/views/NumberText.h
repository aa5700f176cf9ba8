#pragma once

#include <juce_core/juce_core.h>

/** A number with a fixed count of decimal places; a value that rounds to zero is written
    without a minus sign ("0.00", never "-0.00").
*/
juce::String toFixedDecimals (float value, int decimals);
