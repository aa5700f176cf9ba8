/* Asks a top-level X window, found by its exact title, to close, as a window manager's close
   button does: a WM_DELETE_WINDOW client message. Exit status 0 when the message was sent. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

/* Walks the window tree depth first from the given window and returns the first window whose name
   equals the title exactly, or 0 when nothing in the subtree matches. */
static Window findByTitle (Display* display, Window window, const char* title)
{
    char* name = NULL;
    /* The fetched name is freed before the result is used, so a match and a miss both release it. */
    if (XFetchName (display, window, &name) && name != NULL)
    {
        const int matches = strcmp (name, title) == 0;
        XFree (name);
        if (matches)
            return window;
    }

    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count))
    {
        /* XQueryTree lists children from bottom to top of the stacking order, and the loop stops
           at the first subtree that matches. */
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findByTitle (display, children[i], title);
        if (children != NULL)
            XFree (children);
    }

    return found;
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);
    if (display == NULL)
        return 1;

    /* Exit status 1 covers both a display that cannot be opened and a title that matches no
       window. */
    const Window window = findByTitle (display, DefaultRootWindow (display), argv[1]);
    if (window == 0)
    {
        XCloseDisplay (display);
        return 1;
    }

    XEvent event;
    memset (&event, 0, sizeof (event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    /* This is the ICCCM close request: type WM_PROTOCOLS, with the WM_DELETE_WINDOW atom in l[0]
       and a timestamp in l[1]. */
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    /* With an empty event mask the event goes to the client that created the window; status 0 only
       means it was sent, not that the window closed. */
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
