/*
 * Checks that the nineteen live palette colours start out as the balanced row, and that setTheme
 * and coloursOf give the same colours for every index, including ones outside 0 to 2. livePalette
 * reads the global colours and rowOf reads a Colours value, both in the same order as the expected
 * rows, so a whole theme compares as one array. The fixture records themeIndex when a test starts
 * and passes it back to setTheme when the test ends.
 */
#include "ui/kit/ThemePalette.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    // The nineteen colours in the palette's order, as the product's themes define them.
    using PaletteRow = std::array<juce::uint32, 19>;

    constexpr PaletteRow darkRow { 0xFFFFFFFF, 0xFF0D0F0D, 0xFF4499FF, 0xFFE0E0E0, 0xFF556055, 0xCCFFFFFF,
                            0xFF1A1F1A, 0xB3FFB6C1, 0xFFFFFF00, 0xFF3DCC6E, 0xFF807820, 0xFF2A2D2B,
                            0xFF111411, 0xFFFF66AA, 0xFF1E6ECC, 0xFF0D0F0D, 0xB3FFFFFF, 0xFF666666,
                            0xFF1E221E };
    constexpr PaletteRow lightRow { 0xFF15181D, 0xFFFFFFFF, 0xFF236F9E, 0xFF2C313A, 0xFF5C626D, 0xCC15181D,
                             0xFFB6B3AC, 0xB3D47896, 0xFF885810, 0xFF165B33, 0xFF6E747F, 0xFF9C988F,
                             0xFFFFFFFF, 0xFFA53C80, 0xFF1E5A8E, 0xFFFFFFFF, 0xB32C313A, 0xFF888E99,
                             0xFFAAA69E };
    constexpr PaletteRow balancedRow { 0xFFF4F7FA, 0xFF1A1C24, 0xFF5EA9F2, 0xFFD2DAE4, 0xFF8893A0, 0xCCF4F7FA,
                                0xFF363C46, 0xB3FFB3C7, 0xFFCF9A3D, 0xFF45B97C, 0xFF807820, 0xFF474E58,
                                0xFF2C3038, 0xFFE075AC, 0xFF4C8BD8, 0xFF1A1C24, 0xB3F4F7FA, 0xFF93A0AF,
                                0xFF3C4450 };

    // Reads the globals that setTheme rewrites, so each call shows the last theme that was set.
    PaletteRow livePalette()
    {
        using namespace ThemePalette;
        return { text, buttonFill, accentBlue, textSecondary, textMuted, textTranslucent, border,
                 accentPinkTranslucent, accentYellow, accentGreen, accentOlive, outline, surface,
                 accentPink, controlBlue, background, overlayLight, neutralGrey, gridLine };
    }

    // The fields must stay in the same order as in livePalette and the rows, or the equality would
    // pair the wrong colours.
    PaletteRow rowOf (const ThemePalette::Colours& c)
    {
        return { c.text, c.buttonFill, c.accentBlue, c.textSecondary, c.textMuted, c.textTranslucent,
                 c.border, c.accentPinkTranslucent, c.accentYellow, c.accentGreen, c.accentOlive,
                 c.outline, c.surface, c.accentPink, c.controlBlue, c.background, c.overlayLight,
                 c.neutralGrey, c.gridLine };
    }

    // Taken during static initialisation, before any test can call setTheme(): the palette
    // is constant-initialised, so this is what every reader sees at load.
    const PaletteRow paletteAtLoad = livePalette();
    // Read during static initialisation like paletteAtLoad, so it holds the index before any test
    // has changed it.
    const int themeIndexAtLoad = ThemePalette::themeIndex;

    // Restores the palette a test found, so the order of tests does not matter.
    struct ThemePaletteTest : testing::Test
    {
        // The member initialiser runs before the test body, so it captures the theme that was in
        // force when the test began.
        const int savedTheme = ThemePalette::themeIndex;
        ~ThemePaletteTest() override { setTheme (savedTheme); }
    };
}

TEST (ThemePaletteStart, HoldsBalancedAtLoad)
{
    EXPECT_EQ (themeIndexAtLoad, 2);
    EXPECT_EQ (paletteAtLoad, balancedRow);
}

TEST_F (ThemePaletteTest, SetThemeWritesEveryColourOfEachTheme)
{
    // Indices 7, -1 and 3 lie outside 0 to 2 and are expected to give the dark row, while
    // themeIndex still keeps the number that was passed in.
    const std::array<std::pair<int, PaletteRow>, 6> cases { { { 0, darkRow }, { 1, lightRow }, { 2, balancedRow },
                                                       { 7, darkRow }, { -1, darkRow }, { 3, darkRow } } };

    for (const auto& [index, expected] : cases)
    {
        setTheme (index);
        EXPECT_EQ (ThemePalette::themeIndex, index);
        EXPECT_EQ (livePalette(), expected) << "theme " << index;
        // Comparing coloursOf against the same row keeps the per-theme table and the globals
        // written by setTheme in step.
        EXPECT_EQ (rowOf (ThemePalette::coloursOf (index)), expected) << "theme " << index;
    }
}

TEST_F (ThemePaletteTest, TranslucentTextIsTextWithAlphaLoweredBy0x33)
{
    for (const int index : { 0, 1, 2 })
    {
        setTheme (index);
        // The top byte is alpha: for the dark row, text's 0xFF minus 0x33 gives the 0xCC of
        // textTranslucent, and the low 24 bits must match exactly.
        EXPECT_EQ (ThemePalette::textTranslucent >> 24, (ThemePalette::text >> 24) - 0x33u);
        EXPECT_EQ (ThemePalette::textTranslucent & 0xFFFFFFu, ThemePalette::text & 0xFFFFFFu);
    }
}
