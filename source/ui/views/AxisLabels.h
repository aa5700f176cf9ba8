#pragma once

#include <array>

/** The labels of the spectrum's axes, each with the value (Hz or dB) it stands for. */
namespace AxisLabels
{
    struct Label
    {
        const char* text;
        float value;
    };

    /** "20" .. "20k" at 20, 40, 80, 120, 200, 500 Hz, 1, 2, 5, 10 and 20 kHz. */
    extern const std::array<Label, 11> logarithmicFrequencies;

    /** "2k" .. "20k" in steps of 2 kHz. */
    extern const std::array<Label, 10> linearFrequencies;

    /** "-130" .. "+10" dB. */
    extern const std::array<Label, 19> levels;
}
