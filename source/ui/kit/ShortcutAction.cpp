/*
 * Supplies each shortcut action's factory key and turns key codes into the short labels the
 * interface shows.
 */
#include "ui/kit/ShortcutAction.h"

namespace ShortcutAction
{
    std::array<int, count> defaultKeyCodes()
    {
        // Seventeen codes in Index order, one per action. An extra entry would not compile, and a
        // missing one would leave that action's key code at 0.
        return { '1', '2', 'R', 'G', 'Z', 'H', juce::KeyPress::tabKey, 'S', 'D', 'O', 'F', 'W', 'T', 'P', 'V', 'C', 'X' };
    }

    juce::String keyName (int keyCode)
    {
        using KP = juce::KeyPress;

        const std::pair<int, const char*> named[] {
            { KP::backspaceKey, "Bksp" }, { KP::tabKey, "Tab" }, { KP::returnKey, "Return" }, { KP::spaceKey, "Space" },
            { KP::leftKey, "Left" }, { KP::upKey, "Up" }, { KP::rightKey, "Right" }, { KP::downKey, "Down" },
            { KP::deleteKey, "Del" },
        };

        for (const auto& [code, name] : named)
            if (keyCode == code)
                return name;

        // Printable ASCII from '!' to '~' shows as the character itself. Space (32) has already
        // matched the named table above.
        if (keyCode >= 33 && keyCode <= 126)
            return juce::String::charToString (static_cast<juce::juce_wchar> (keyCode));

        return KP (keyCode).getTextDescription();
    }
}
