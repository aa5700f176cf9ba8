/*
 * Checks LoudnessReadout's text and colours. Readings become one-decimal strings, or "--" at and
 * below a no-value cutoff. The four colour rules each map a reading to fixed red, orange or green
 * constants, or to the theme's muted or text colour, and the colour test runs under every theme.
 */
#include "ui/views/LoudnessReadout.h"
#include "ui/views/NumberText.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct LoudnessReadoutTest : KitFixture {};
}

TEST_F (LoudnessReadoutTest, WritesOneDecimalAndNoValueAsTwoDashes)
{
    // The cutoff lies between -99.5 and -99.4. Any reading that rounds to zero is written without
    // a minus sign, -0.05 rounds away from zero to "-0.1", and -14.26 becomes "-14.3".
    const std::pair<float, const char*> cases[] {
        { -100.0f, "--" }, { -99.5f, "--" }, { -99.4f, "-99.4" }, { -0.04f, "0.0" }, { 0.04f, "0.0" },
        { -0.05f, "-0.1" }, { -23.0f, "-23.0" }, { -70.1f, "-70.1" }, { 3.0f, "3.0" }, { -14.26f, "-14.3" },
    };

    for (const auto& [reading, expected] : cases)
        EXPECT_EQ (LoudnessReadout::format (reading), expected) << reading;

    // The minus sign is dropped only when the value rounds to zero at the given number of
    // decimals.
    EXPECT_EQ (toFixedDecimals (-0.004f, 2), "0.00");
    EXPECT_EQ (toFixedDecimals (-0.5f, 2), "-0.50");
}

TEST_F (LoudnessReadoutTest, ColoursFollowTheirThresholds)
{
    const auto red = juce::Colour (LoudnessReadout::red), orange = juce::Colour (LoudnessReadout::orange),
               green = juce::Colour (LoudnessReadout::green);

    for (const auto theme : themes)
    {
        useTheme (theme);
        // Muted and text come from the palette, so they are read again after each useTheme.
        const auto muted = juce::Colour (ThemePalette::textMuted), text = juce::Colour (ThemePalette::text);

        struct Case { juce::Colour (*rule) (float); float reading; juce::Colour expected; };
        // Loudness turns green at -23, orange at -8 and is red by -1. Peak is orange from -1 and
        // red at 0. Dynamics is red below 4, orange at 4 and green by 8. Range with a value uses
        // the plain text colour.
        const Case cases[] {
            { LoudnessReadout::loudnessColour, -100.0f, muted }, { LoudnessReadout::loudnessColour, -23.1f, muted },
            { LoudnessReadout::loudnessColour, -23.0f, green },  { LoudnessReadout::loudnessColour, -8.1f, green },
            { LoudnessReadout::loudnessColour, -8.0f, orange },  { LoudnessReadout::loudnessColour, -1.0f, red },
            { LoudnessReadout::peakColour, -100.0f, muted },     { LoudnessReadout::peakColour, -40.0f, green },
            { LoudnessReadout::peakColour, -1.0f, orange },      { LoudnessReadout::peakColour, -0.5f, orange },
            { LoudnessReadout::peakColour, 0.0f, red },
            { LoudnessReadout::dynamicsColour, -100.0f, muted }, { LoudnessReadout::dynamicsColour, 0.0f, red },
            { LoudnessReadout::dynamicsColour, 3.9f, red },      { LoudnessReadout::dynamicsColour, 4.0f, orange },
            { LoudnessReadout::dynamicsColour, 8.0f, green },
            { LoudnessReadout::rangeColour, -100.0f, muted },    { LoudnessReadout::rangeColour, 0.0f, text },
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.rule (c.reading), c.expected) << "theme " << theme << ", reading " << c.reading;
    }
}
