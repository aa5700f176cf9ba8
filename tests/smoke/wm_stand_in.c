/* Stands in for the window manager of a desktop, on a bare X server such as Xvfb:

     wm_stand_in run           creates the window-manager atoms that a desktop always has and
                               stays connected until it is killed (JUCE only looks the atoms up,
                               and without them cannot be asked to close; the server forgets
                               them once its last client leaves)
     wm_stand_in close TITLE   asks the viewable window with that title to close, as the close
                               button of a title bar does (a WM_DELETE_WINDOW client message)

   Exit status 0 on success. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int isViewable (Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
}

/* The first viewable window with the title, depth first. */
static Window findByTitle (Display* display, Window window, const char* title)
{
    XTextProperty name;
    if (XGetWMName (display, window, &name) && name.value != NULL)
    {
        const int matches = name.nitems == strlen (title)
                         && memcmp (name.value, title, name.nitems) == 0;
        XFree (name.value);
        if (matches && isViewable (display, window))
            return window;
    }

    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findByTitle (display, children[i], title);
        if (children != NULL)
            XFree (children);
    }

    return found;
}

static int run (Display* display)
{
    static const char* const names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS"
    };

    for (size_t i = 0; i < sizeof (names) / sizeof (names[0]); ++i)
        XInternAtom (display, names[i], False);

    XSync (display, False);

    for (;;)
        pause();
}

int main (int argc, char** argv)
{
    const int isRun = argc == 2 && strcmp (argv[1], "run") == 0;
    const int isClose = argc == 3 && strcmp (argv[1], "close") == 0;

    if (! isRun && ! isClose)
    {
        fprintf (stderr, "usage: %s run | close TITLE\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);
    if (display == NULL)
        return 1;

    if (isRun)
        return run (display);

    const Window window = findByTitle (display, DefaultRootWindow (display), argv[2]);
    if (window == 0)
    {
        XCloseDisplay (display);
        return 1;
    }

    XEvent event;
    memset (&event, 0, sizeof (event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
