/*
 * A recursive filter that turns each white-noise sample into a pink-noise sample. Its seven fields
 * are running state carried between calls, so one instance serves one continuous stream.
 */
#pragma once

/** Paul Kellett's refined pink-noise filter: white noise in, -3 dB per octave out. */
struct PinkNoiseFilter
{
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

    float process (float white) noexcept
    {
        b0 = 0.99886f * b0 + 0.0555179f * white;
        b1 = 0.99332f * b1 + 0.0750759f * white;
        b2 = 0.969f * b2 + 0.153852f * white;
        b3 = 0.8665f * b3 + 0.3104856f * white;
        b4 = 0.55f * b4 + 0.5329522f * white;
        b5 = -0.7616f * b5 - 0.016898f * white;
        const float pink = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * white) * 0.11f;
        /* b6 is set after the sum, so each output uses the previous sample's b6 term. */
        b6 = 0.115926f * white;
        return pink;
    }

    /* Assigning a value-initialised filter zeroes all seven states at once. */
    void reset() noexcept { *this = {}; }
};
