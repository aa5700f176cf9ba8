/*
 * Holds three fixed theme colour sets and a process-wide block of current colours that painting
 * code reads directly. Each set is built at compile time by makeColours, which takes eighteen
 * colours and derives the nineteenth, textTranslucent, from text. The globals start as the
 * Balanced set through constant initialisation. setTheme copies a whole set over them field by
 * field. Nothing announces the change, so the caller must re-apply the look-and-feel's colours and
 * repaint.
 */
#include "ui/kit/ThemePalette.h"

namespace
{
    // The translucent text colour is the text colour with its alpha byte lowered by 0x33.
    constexpr juce::uint32 lowerAlpha (juce::uint32 argb) noexcept
    {
        // Keeps the RGB bits and subtracts 0x33 from the alpha byte, so 0xffffffff becomes
        // 0xccffffff. All three text colours passed in are opaque, so the subtraction never goes
        // below zero.
        return (argb & 0x00ffffffu) | (((argb >> 24) - 0x33u) << 24);
    }

    // The arguments follow the struct's field order except that textTranslucent is absent; it is
    // computed and slotted in after textMuted. The column comments below follow this argument
    // order.
    constexpr ThemePalette::Colours makeColours (juce::uint32 text, juce::uint32 buttonFill,
                                                 juce::uint32 accentBlue, juce::uint32 textSecondary,
                                                 juce::uint32 textMuted, juce::uint32 border,
                                                 juce::uint32 accentPinkTranslucent, juce::uint32 accentYellow,
                                                 juce::uint32 accentGreen, juce::uint32 accentOlive,
                                                 juce::uint32 outline, juce::uint32 surface,
                                                 juce::uint32 accentPink, juce::uint32 controlBlue,
                                                 juce::uint32 background, juce::uint32 overlayLight,
                                                 juce::uint32 neutralGrey, juce::uint32 gridLine) noexcept
    {
        return { text, buttonFill, accentBlue, textSecondary, textMuted, lowerAlpha (text),
                 border, accentPinkTranslucent, accentYellow, accentGreen, accentOlive,
                 outline, surface, accentPink, controlBlue, background, overlayLight,
                 neutralGrey, gridLine };
    }

    //                                 text        buttonFill  accentBlue  textSecondary textMuted
    //                                 border      pinkTransl. yellow      green       olive
    //                                 outline     surface     pink        controlBlue background
    //                                 overlay     grey        gridLine
    constexpr ThemePalette::Colours darkTheme = makeColours (
        0xffffffff, 0xff0d0f0d, 0xff4499ff, 0xffe0e0e0, 0xff556055,
        0xff1a1f1a, 0xb3ffb6c1, 0xffffff00, 0xff3dcc6e, 0xff807820,
        0xff2a2d2b, 0xff111411, 0xffff66aa, 0xff1e6ecc, 0xff0d0f0d,
        0xb3ffffff, 0xff666666, 0xff1e221e);

    // In all three sets, only the pink translucent and overlay entries have alpha 0xb3. Every
    // other colour is opaque.
    constexpr ThemePalette::Colours lightTheme = makeColours (
        0xff15181d, 0xffffffff, 0xff236f9e, 0xff2c313a, 0xff5c626d,
        0xffb6b3ac, 0xb3d47896, 0xff885810, 0xff165b33, 0xff6e747f,
        0xff9c988f, 0xffffffff, 0xffa53c80, 0xff1e5a8e, 0xffffffff,
        0xb32c313a, 0xff888e99, 0xffaaa69e);

    // This set seeds the globals below, so editing it changes both the look at start and what
    // setTheme (balanced) restores.
    constexpr ThemePalette::Colours balancedTheme = makeColours (
        0xfff4f7fa, 0xff1a1c24, 0xff5ea9f2, 0xffd2dae4, 0xff8893a0,
        0xff363c46, 0xb3ffb3c7, 0xffcf9a3d, 0xff45b97c, 0xff807820,
        0xff474e58, 0xff2c3038, 0xffe075ac, 0xff4c8bd8, 0xff1a1c24,
        0xb3f4f7fa, 0xff93a0af, 0xff3c4450);
}

namespace ThemePalette
{
    // Constant-initialised, so every reader sees the Balanced theme from load on.
    juce::uint32 text                  = balancedTheme.text;
    juce::uint32 buttonFill            = balancedTheme.buttonFill;
    juce::uint32 accentBlue            = balancedTheme.accentBlue;
    juce::uint32 textSecondary         = balancedTheme.textSecondary;
    juce::uint32 textMuted             = balancedTheme.textMuted;
    juce::uint32 textTranslucent       = balancedTheme.textTranslucent;
    juce::uint32 border                = balancedTheme.border;
    juce::uint32 accentPinkTranslucent = balancedTheme.accentPinkTranslucent;
    juce::uint32 accentYellow          = balancedTheme.accentYellow;
    juce::uint32 accentGreen           = balancedTheme.accentGreen;
    juce::uint32 accentOlive           = balancedTheme.accentOlive;
    juce::uint32 outline               = balancedTheme.outline;
    juce::uint32 surface               = balancedTheme.surface;
    juce::uint32 accentPink            = balancedTheme.accentPink;
    juce::uint32 controlBlue           = balancedTheme.controlBlue;
    // Not a colour, although it sits among them. It starts at balanced to agree with the values
    // around it.
    int themeIndex                     = balanced;
    juce::uint32 background            = balancedTheme.background;
    juce::uint32 overlayLight          = balancedTheme.overlayLight;
    juce::uint32 neutralGrey           = balancedTheme.neutralGrey;
    juce::uint32 gridLine              = balancedTheme.gridLine;

    // Light and balanced match exactly. Dark, negative and out-of-range indices all fall to the
    // dark set, so every index yields some set.
    const Colours& coloursOf (int index) noexcept
    {
        switch (index)
        {
            case light:    return lightTheme;
            case balanced: return balancedTheme;
            default:       return darkTheme;
        }
    }
}

// The raw index is stored before any check. A call with 7 leaves themeIndex at 7 while the colours
// are Dark's, so readers comparing themeIndex with the enum must allow for that.
void setTheme (int index) noexcept
{
    using namespace ThemePalette;

    themeIndex = index;

    // A reference into the constant table. The assignments below must cover every Colours field,
    // or a missed one keeps the previous theme's value.
    const auto& c = coloursOf (index);
    text                  = c.text;
    buttonFill            = c.buttonFill;
    accentBlue            = c.accentBlue;
    textSecondary         = c.textSecondary;
    textMuted             = c.textMuted;
    textTranslucent       = c.textTranslucent;
    border                = c.border;
    accentPinkTranslucent = c.accentPinkTranslucent;
    accentYellow          = c.accentYellow;
    accentGreen           = c.accentGreen;
    accentOlive           = c.accentOlive;
    outline               = c.outline;
    surface               = c.surface;
    accentPink            = c.accentPink;
    controlBlue           = c.controlBlue;
    background            = c.background;
    overlayLight          = c.overlayLight;
    neutralGrey           = c.neutralGrey;
    gridLine              = c.gridLine;
}
