#pragma once

#include <juce_graphics/juce_graphics.h>

/** Real input through the X server, as a person's mouse and keyboard give it (the XTest
    extension): the server sends the events to the window under the pointer or with the focus,
    and moves the focus only as the windows ask. Each call reaches the server before it returns.
*/
namespace HostXInput
{
    /** A left click at a point of the screen. */
    void click (juce::Point<int> screenPosition);

    /** The pointer goes to a point of the screen. */
    void moveTo (juce::Point<int> screenPosition);

    /** Types the text: lower-case letters, digits, '-' and '.'. */
    void type (const juce::String& text);

    enum class Key { returnKey, end, backspace };

    /** Presses a key and lets it go, as often as asked. */
    void press (Key key, int times = 1);

    /** The system's keyboard focus goes to no window of the host, as when the person works in
        another program.
    */
    void focusNoWindow();

    /** Whether the system's keyboard focus lies in a window below the given window (its native
        handle), not in that window itself: in a plug-in window embedded there.
    */
    bool focusIsBelow (void* window);
}
