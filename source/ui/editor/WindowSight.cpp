#include "ui/editor/WindowSight.h"

#include <X11/Xlib.h>

#include <cstdint>

WindowSight::WindowSight (juce::Component& watched, std::function<void (bool)> onChangeToCall)
    : juce::ComponentMovementWatcher (&watched),
      component (watched),
      onChange (std::move (onChangeToCall))
{
    watch (component.getPeer());
}

WindowSight::~WindowSight()
{
    stopWatching();
}

void WindowSight::componentPeerChanged()
{
    watch (component.getPeer());
}

void WindowSight::watch (juce::ComponentPeer* peer)
{
    stopWatching();

    // A connection of its own: the events it selects are its own, and JUCE's stay as they were.
    if (peer != nullptr)
        display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        update (true, false);
        return;
    }

    // A new window counts as seen until its events tell otherwise (it is usually being shown,
    // and its map and visibility events follow).
    window = reinterpret_cast<uintptr_t> (peer->getNativeHandle());
    XSelectInput (display, window, StructureNotifyMask | VisibilityChangeMask);
    XFlush (display);
    update (true, false);

    juce::LinuxEventLoop::registerFdCallback (ConnectionNumber (display), [this] (int) { readEvents(); });
}

void WindowSight::stopWatching()
{
    if (display == nullptr)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (ConnectionNumber (display));
    XCloseDisplay (display);
    display = nullptr;
    window = 0;
}

void WindowSight::readEvents()
{
    auto nowViewable = viewable;
    auto nowCovered = covered;

    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);

        if (event.xany.window != window)
            continue;

        // A window that becomes viewable also hears how much of it shows (a visibility event
        // follows its map event); one that goes hears nothing more.
        if (event.type == UnmapNotify)
            nowViewable = false;
        else if (event.type == MapNotify)
            nowViewable = true;
        else if (event.type == VisibilityNotify)
        {
            nowViewable = true;
            nowCovered = event.xvisibility.state == VisibilityFullyObscured;
        }
    }

    update (nowViewable, nowCovered);
}

void WindowSight::update (bool nowViewable, bool nowCovered)
{
    const auto before = canBeSeen();
    viewable = nowViewable;
    covered = nowCovered;

    if (canBeSeen() != before && onChange != nullptr)
        onChange (canBeSeen());
}
