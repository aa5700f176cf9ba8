#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct _XDisplay;

/** Tells whether the window that holds a component can be seen: mapped (not minimised) and not
    fully covered by other windows.

    It asks the X server through a connection of its own, which selects the window's map and
    visibility events beside JUCE's own, and hears each change as it happens, on the message
    thread. It follows the component onto whatever window it is put. A window it cannot ask
    about counts as seen: with no X server; as uncovered under a compositing window manager or
    when the window has an alpha channel (the server composites it and reports it uncovered);
    and a plug-in's window while its host hides a window around it (no event tells that).
*/
class WindowSight : private juce::ComponentMovementWatcher
{
public:
    /** onChange hears the new answer whenever it changes. */
    WindowSight (juce::Component& watched, std::function<void (bool canBeSeen)> onChange);
    ~WindowSight() override;

    bool canBeSeen() const noexcept { return viewable && ! covered; }

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override {}

    void watch (juce::ComponentPeer* peer);
    void stopWatching();
    void readEvents();
    void update (bool nowViewable, bool nowCovered);

    juce::Component& component;
    std::function<void (bool)> onChange;
    _XDisplay* display = nullptr;
    unsigned long window = 0;
    bool viewable = true;
    bool covered = false;

    JUCE_DECLARE_NON_COPYABLE (WindowSight)
};
