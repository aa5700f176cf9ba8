#pragma once

#include <juce_core/juce_core.h>

/** The colours every painted element of the interface reads at paint time.

    One block of process-wide values (32-bit ARGB) and the current theme index. At load it holds
    the Balanced theme (index 2); only setTheme() changes it, on the message thread. There is no
    notification: whoever switches the theme repaints.
*/
namespace ThemePalette
{
    /** The nineteen colours of one theme, in the palette's order. */
    struct Colours
    {
        juce::uint32 text, buttonFill, accentBlue, textSecondary, textMuted, textTranslucent,
                     border, accentPinkTranslucent, accentYellow, accentGreen, accentOlive,
                     outline, surface, accentPink, controlBlue, background, overlayLight,
                     neutralGrey, gridLine;
    };

    enum Theme { dark = 0, light = 1, balanced = 2 };

    /** The factory colours of a theme: Light for 1, Balanced for 2, Dark for 0 and any other index. */
    const Colours& coloursOf (int themeIndex) noexcept;

    extern juce::uint32 text;
    extern juce::uint32 buttonFill;
    extern juce::uint32 accentBlue;
    extern juce::uint32 textSecondary;
    extern juce::uint32 textMuted;
    extern juce::uint32 textTranslucent;
    extern juce::uint32 border;
    extern juce::uint32 accentPinkTranslucent;
    extern juce::uint32 accentYellow;
    extern juce::uint32 accentGreen;
    extern juce::uint32 accentOlive;
    extern juce::uint32 outline;
    extern juce::uint32 surface;
    extern juce::uint32 accentPink;
    extern juce::uint32 controlBlue;
    extern int themeIndex;
    extern juce::uint32 background;
    extern juce::uint32 overlayLight;
    extern juce::uint32 neutralGrey;
    extern juce::uint32 gridLine;
}

/** Makes a theme current: stores the index as given, then writes the colours of coloursOf (index).
    Callers re-apply the look-and-feel's colours and repaint afterwards.
*/
void setTheme (int index) noexcept;
