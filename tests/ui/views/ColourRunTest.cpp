#include "ui/views/ColourRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Destination bytes that vary from byte to byte, so that no lane can pass by luck. */
    std::vector<juce::uint8> scrambled (size_t count)
    {
        std::vector<juce::uint8> bytes (count);
        juce::uint32 state = 12345;

        for (auto& byte : bytes)
        {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<juce::uint8> (state >> 24);
        }

        return bytes;
    }

    /** Runs the same blend through ColourRun and through JUCE's own blend pixel by pixel, over a
        run that starts one pixel into a buffer with a guard pixel at each end.
    */
    template <typename Pixel>
    void expectSameAsJuce (juce::Colour colour, int width)
    {
        const auto source = colour.getPixelARGB();
        auto run = scrambled (sizeof (Pixel) * static_cast<size_t> (width + 2));
        auto expected = run;

        ColourRun::blend (reinterpret_cast<Pixel*> (run.data()) + 1, width, source);

        for (int i = 1; i <= width; ++i)
            reinterpret_cast<Pixel*> (expected.data())[i].blend (source);

        EXPECT_EQ (run, expected) << sizeof (Pixel) << "-byte pixels, " << colour.toDisplayString (true) << ", " << width << " wide";
    }
}

TEST (ColourRun, LeavesEveryByteAsJucesScalarBlendDoes)
{
    const juce::Colour colours[] { juce::Colour (0x00000000), juce::Colour (0x00ffffff), juce::Colour (0x14ff8040),
                                   juce::Colour (0x4d20c0ff), juce::Colour (0x80ffffff), juce::Colour (0x80123456),
                                   juce::Colour (0xfe01fe7f), juce::Colour (0xffff0000), juce::Colour (0xffffffff) };
    const int widths[] { 0, 1, 2, 3, 5, 15, 16, 17, 31, 32, 33, 47, 48, 49, 100, 1001 };

    for (const auto colour : colours)
    {
        for (const auto width : widths)
        {
            expectSameAsJuce<juce::PixelRGB> (colour, width);
            expectSameAsJuce<juce::PixelARGB> (colour, width);
        }
    }
}
