/*
 * Opens the default X display with an error handler that prints each X error and returns, creates
 * the window-manager atoms on it, and keeps the connection open until destruction.
 */
#include "HostDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <initializer_list>

namespace
{
    int reportXError (Display* display, XErrorEvent* error)
    {
        char text[256] {};
        XGetErrorText (display, error->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error: %s (request %d)\n", text, (int) error->request_code);
        return 0;
    }
}

HostDisplay::HostDisplay()
{
    XSetErrorHandler (reportXError);
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    // False asks the server to create each atom not yet there; the returned atoms are not kept.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (display, name, False);

    XSync (display, False);
}

HostDisplay::~HostDisplay()
{
    if (display != nullptr)
        XCloseDisplay (display);
}
