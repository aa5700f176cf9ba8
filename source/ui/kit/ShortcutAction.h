#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The keyboard shortcuts' actions as every floor names them: their indices (the order of the
    shortcut table, the "Keys" page and the settings keys "keyRemap_0" .. "keyRemap_16"), their
    factory keys, and the short names keys are shown by.
*/
namespace ShortcutAction
{
    enum Index : int
    {
        primary, secondary, reference, ghost, freeze, hold, cycleMode, cycleSlope, cycleDecay,
        cycleOverlap, cycleFft, fullscreen, target, performance, viewMode, spectralColor, splitView
    };

    constexpr int count = splitView + 1;

    /** The factory key codes (JUCE key codes, letters as upper case), by action index. */
    std::array<int, count> defaultKeyCodes();

    /** The short name of a key: "Tab", "Return", "Left", a printable character as itself, or
        JUCE's description of the key.
    */
    juce::String keyName (int keyCode);
}
