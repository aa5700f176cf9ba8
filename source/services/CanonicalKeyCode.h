#pragma once

/** A key code in the form the shortcuts store and compare: a lower-case letter as its upper-case
    code, every other code as it is, so that letters match whatever the Shift or Caps Lock state.
*/
constexpr int canonicalKeyCode (int keyCode) noexcept
{
    return keyCode >= 'a' && keyCode <= 'z' ? keyCode - ('a' - 'A') : keyCode;
}
