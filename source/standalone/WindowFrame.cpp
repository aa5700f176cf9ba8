// Xlib's types and JUCE's own X11 calls: this file alone sees them (Xlib's macros must not
// reach any other file, so it is left out of the batched builds).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "standalone/WindowFrame.h"

std::optional<juce::BorderSize<int>> WindowFrame::of (const juce::Component& window)
{
    // Empty until the window manager has reported a frame for the peer.
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return std::nullopt;
}

void WindowFrame::moveTo (juce::Component& window, juce::Point<int> frameCorner, const juce::BorderSize<int>& frame)
{
    // Example: with a frame of top 30, asking for corner (100,100) while the window sits at
    // (100,100) requests (100,131) rather than (100,130).
    const auto nudge = frameCorner == window.getPosition() ? 1 : 0;
    window.setTopLeftPosition (frameCorner + juce::Point<int> { frame.getLeft(), frame.getTop() + nudge });
}

std::optional<juce::Point<int>> WindowFrame::placeOnServer (const juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (peer == nullptr || display == nullptr)
        return std::nullopt;

    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    // The peer's native handle carries the X window id as a pointer-sized value.
    const auto handle = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    int x = 0, y = 0;
    ::Window child = 0;

    // This converts the window's origin into root-window coordinates; a zero result means they are
    // on different screens.
    if (x11.xTranslateCoordinates (display, handle, x11.xRootWindow (display, x11.xDefaultScreen (display)), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;

    // Server pixels are divided by the platform scale, so 300 at scale 1.5 becomes 200. A scale of
    // 0 or below counts as 1.
    const auto scale = peer->getPlatformScaleFactor() > 0.0 ? peer->getPlatformScaleFactor() : 1.0;
    return juce::Point<int> { juce::roundToInt (x / scale), juce::roundToInt (y / scale) };
}
