/*
 * Acts on windows from outside through its own Xlib connection, opened at construction and closed
 * at destruction. unmap and map change a program's window given its native handle, and coverScreen
 * lays a black override-redirect window over the whole default screen until uncoverScreen or the
 * destructor removes it. Each call ends with XSync, so the server has handled the request before
 * the call returns.
 */
#include "support/ForeignXWindows.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace
{
    Window windowOf (void* nativeWindow)
    {
        // The native handle holds the X window id as its pointer value, so it converts back
        // through an integer of pointer size.
        return static_cast<Window> (reinterpret_cast<std::uintptr_t> (nativeWindow));
    }
}

ForeignXWindows::ForeignXWindows() : display (XOpenDisplay (nullptr))
{
}

ForeignXWindows::~ForeignXWindows()
{
    if (display == nullptr)
        return;

    uncoverScreen();
    XCloseDisplay (display);
}

void ForeignXWindows::unmap (void* nativeWindow)
{
    XUnmapWindow (display, windowOf (nativeWindow));
    XSync (display, False);
}

void ForeignXWindows::map (void* nativeWindow)
{
    XMapWindow (display, windowOf (nativeWindow));
    XSync (display, False);
}

void ForeignXWindows::coverScreen()
{
    const auto screen = DefaultScreen (display);
    cover = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0,
                                 static_cast<unsigned int> (DisplayWidth (display, screen)),
                                 static_cast<unsigned int> (DisplayHeight (display, screen)), 0,
                                 BlackPixel (display, screen), BlackPixel (display, screen));

    XSetWindowAttributes attributes {};
    attributes.override_redirect = True; // placed as it is, over every other window
    XChangeWindowAttributes (display, cover, CWOverrideRedirect, &attributes);
    XMapRaised (display, cover);
    XSync (display, False);
}

void ForeignXWindows::uncoverScreen()
{
    // cover is 0 while no covering window exists, so a repeated call or the destructor's call does
    // nothing.
    if (cover == 0)
        return;

    XDestroyWindow (display, cover);
    cover = 0;
    XSync (display, False);
}
