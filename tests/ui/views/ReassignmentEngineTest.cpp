/*
 * Checks a spectrum engine that moves each FFT bin to a reassigned frequency and draws a row of
 * levels. It is prepared for 4096-point frames at 48 kHz with a floor of -100 dB and given the
 * same sine in both channels. The tests read back the bin magnitudes, the bin frequencies and the
 * drawn row.
 */
#include "ui/views/ReassignmentEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    struct Frame
    {
        std::vector<float> left, right;
    };

    Frame sineFrame (int size, double frequency, double sampleRate, double amplitude)
    {
        Frame frame { std::vector<float> ((size_t) size), std::vector<float> ((size_t) size) };

        for (size_t i = 0; i < (size_t) size; ++i)
            frame.left[i] = frame.right[i] = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate + 0.3));

        return frame;
    }

    // 20 Hz to 20 kHz is a ratio of 1000, about 9.97 octaves, which is what log2Span holds.
    FrequencyAxis waterfallAxis()
    {
        FrequencyAxis axis;
        axis.minHz = 20.0f;
        axis.maxHz = 20000.0f;
        axis.log2Span = std::log2 (1000.0f);
        return axis;
    }
}

TEST (ReassignmentEngine, EveryBinOfASteadySineMovesToItsTrueFrequency)
{
    // Between bins at 48 kHz and 4096 points (bins 11.7 Hz apart): each bin of the main lobe,
    // a few bins either side of the tone, is moved to within a hundredth of a bin of it.
    ReassignmentEngine engine;
    engine.prepare (12, 48000.0, -100.0f);
    const double binWidth = 48000.0 / 4096.0;
    std::vector<float> row (1000);

    // 1000 Hz plus half a bin lies midway between two bins, where the unmoved bin centres are
    // furthest from the tone.
    for (const double frequency : { 100.0, 437.3, 1000.0 + binWidth / 2.0, 5123.4, 15000.7 })
    {
        const auto frame = sineFrame (4096, frequency, 48000.0, 0.5);
        engine.computeRow (frame.left.data(), frame.right.data(), 0, waterfallAxis(), row);

        const auto& magnitudes = engine.getBinMagnitudes();
        const auto peak = (size_t) (std::max_element (magnitudes.begin(), magnitudes.end()) - magnitudes.begin());

        // Five bins: the peak and two on each side. The lowest tone, 100 Hz, peaks near bin 8.5,
        // so peak - 2 stays above zero.
        for (size_t k = peak - 2; k <= peak + 2; ++k)
            EXPECT_NEAR (engine.getBinFrequencies()[k], frequency, binWidth / 100.0) << frequency << " Hz, bin " << k;
    }
}

TEST (ReassignmentEngine, OnlyBinsTwelveDecibelsAboveTheFloorAreDrawn)
{
    ReassignmentEngine engine;
    engine.prepare (12, 48000.0, -100.0f);
    std::vector<float> row (1000);

    struct Case { double levelDb; bool drawn; };

    // 10 ^ (dB / 20) turns a level into an amplitude, 1e-4 for -80 dB. Against the -100 dB floor a
    // -86 dB tone is 14 dB above it and drawn, while a -91 dB one is only 9 dB above and is not.
    for (const auto c : { Case { -80.0, true }, Case { -86.0, true }, Case { -91.0, false }, Case { -120.0, false } })
    {
        const auto frame = sineFrame (4096, 1000.0, 48000.0, std::pow (10.0, c.levelDb / 20.0));
        engine.computeRow (frame.left.data(), frame.right.data(), 0, waterfallAxis(), row);

        const auto loudest = *std::max_element (row.begin(), row.end());
        EXPECT_EQ (loudest > -100.0f, c.drawn) << c.levelDb << " dBFS";

        if (c.drawn)
        {
            EXPECT_NEAR (loudest, c.levelDb, 1.0) << c.levelDb << " dBFS";
        }
    }
}
