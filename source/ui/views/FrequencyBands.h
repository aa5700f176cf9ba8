#pragma once

#include <array>

/** A named frequency band of the spectrum's band strip: lowHz <= f < highHz. */
struct FrequencyBand
{
    const char* name;
    float lowHz;
    float highHz;
};

/** The seven bands from 20 Hz to 20 kHz, "Sub" to "Air". A band's index also identifies its
    band audition; -1 stands for none.
*/
extern const std::array<FrequencyBand, 7> frequencyBands;

/** The index of the band that holds a frequency, or -1 outside 20 Hz .. 20 kHz. */
int findFrequencyBand (float frequencyHz) noexcept;
