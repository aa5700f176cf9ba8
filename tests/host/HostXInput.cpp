/*
 * Drives the X server with XTest fake pointer and key events and reads its input focus, each call
 * on a fresh connection that is synced and closed before returning, so the events have reached the
 * server when the call ends. A key is struck as a press then a release of the key code for a key
 * symbol.
 */
#include "HostXInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>

namespace
{
    /** Runs the requests on a connection of their own and waits until the server has done them. */
    void withDisplay (const std::function<void (Display*)>& requests)
    {
        // If no display opens, the requests are skipped without a word.
        if (auto* display = XOpenDisplay (nullptr))
        {
            requests (display);
            XSync (display, False);
            XCloseDisplay (display);
        }
    }

    void strike (Display* display, KeySym symbol)
    {
        // XKeysymToKeycode gives 0 for a symbol that no key carries.
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
    }

    KeySym symbolFor (juce::juce_wchar character)
    {
        if (character == '-')
            return XK_minus;

        if (character == '.')
            return XK_period;

        return (KeySym) character; // Latin-1 letters and digits are their own key symbols
    }
}

namespace HostXInput
{
    void moveTo (juce::Point<int> screenPosition)
    {
        withDisplay ([screenPosition] (Display* display)
        {
            XTestFakeMotionEvent (display, DefaultScreen (display), screenPosition.x, screenPosition.y, CurrentTime);
        });
    }

    void click (juce::Point<int> screenPosition)
    {
        withDisplay ([screenPosition] (Display* display)
        {
            // The pointer moves first so that the press and release of button 1 land at that
            // position.
            XTestFakeMotionEvent (display, DefaultScreen (display), screenPosition.x, screenPosition.y, CurrentTime);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
        });
    }

    void type (const juce::String& text)
    {
        withDisplay ([&text] (Display* display)
        {
            for (const auto character : text)
                strike (display, symbolFor (character));
        });
    }

    void press (Key key, int times)
    {
        // Any key other than return and end strikes backspace.
        const auto symbol = key == Key::returnKey ? XK_Return : key == Key::end ? XK_End : XK_BackSpace;

        withDisplay ([symbol, times] (Display* display)
        {
            for (int i = 0; i < times; ++i)
                strike (display, symbol);
        });
    }

    void focusNoWindow()
    {
        // Clears the server's focus so that no window receives keys.
        withDisplay ([] (Display* display) { XSetInputFocus (display, None, RevertToNone, CurrentTime); });
    }

    bool focusIsBelow (void* ancestor)
    {
        bool below = false;

        withDisplay ([&below, ancestor] (Display* display)
        {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus (display, &focus, &revert);
            // The ancestor pointer is read as an X window id.
            const auto top = (Window) (juce::pointer_sized_uint) ancestor;

            // The ancestor itself, pointer-root focus and no focus all count as not below.
            if (focus == top || focus == PointerRoot || focus == None)
                return;

            // Up the tree from the focused window to the root.
            for (auto window = focus; window != 0;)
            {
                Window root = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;

                if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                    return;

                if (children != nullptr)
                    XFree (children);

                // Found once the ancestor is the parent of any window on the path; focus on a
                // grandchild of the ancestor is found on the second step.
                if (parent == top)
                {
                    below = true;
                    return;
                }

                // The walk stops once the parent is the root, so the ancestor must lie below the
                // root.
                window = parent == root ? 0 : parent;
            }
        });

        return below;
    }
}
