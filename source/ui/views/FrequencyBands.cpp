/*
 * Holds the fixed band table and a linear search that maps a frequency to the index of its band.
 */
#include "ui/views/FrequencyBands.h"

const std::array<FrequencyBand, 7> frequencyBands {{
    { "Sub", 20.0f, 80.0f },
    { "Low", 80.0f, 300.0f },
    { "Low-Mid", 300.0f, 600.0f },
    { "Mid", 600.0f, 2000.0f },
    { "Hi-Mid", 2000.0f, 6000.0f },
    { "High", 6000.0f, 12000.0f },
    { "Air", 12000.0f, 20000.0f },
}};

int findFrequencyBand (float frequencyHz) noexcept
{
    // Bands are half-open, so 80 Hz falls in "Low" (index 1), and 20 kHz itself matches no band
    // and returns -1.
    for (std::size_t i = 0; i < frequencyBands.size(); ++i)
        if (frequencyBands[i].lowHz <= frequencyHz && frequencyHz < frequencyBands[i].highHz)
            return static_cast<int> (i);

    return -1;
}
