// Xlib's types and JUCE's own X11 calls: this file alone sees them (Xlib's macros must not
// reach any other file, so it is left out of the batched builds).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "standalone/WindowSizeHints.h"

#include "standalone/WindowFrame.h"

#include <X11/Xutil.h>

void WindowSizeHints::keepLimits (const juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto* constrainer = peer != nullptr ? peer->getConstrainer() : nullptr;

    if (constrainer == nullptr || (peer->getStyleFlags() & juce::ComponentPeer::windowIsResizable) == 0)
        return;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    // The limits as JUCE writes them at a configure event: the frame's share taken off.
    const auto frame = WindowFrame::of (window).value_or (juce::BorderSize<int>());
    const auto factor = peer->getPlatformScaleFactor();
    const auto limit = [factor] (int size, int frameShare)
    {
        return juce::jmax (1, static_cast<int> (factor * size) - frameShare);
    };

    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto handle = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    auto* hints = x11.xAllocSizeHints();

    if (hints == nullptr)
        return;

    long supplied = 0;

    if (XGetWMNormalHints (display, handle, hints, &supplied) == 0)
        hints->flags = 0;

    const auto minWidth = limit (constrainer->getMinimumWidth(), frame.getLeftAndRight());
    const auto maxWidth = limit (constrainer->getMaximumWidth(), frame.getLeftAndRight());
    const auto minHeight = limit (constrainer->getMinimumHeight(), frame.getTopAndBottom());
    const auto maxHeight = limit (constrainer->getMaximumHeight(), frame.getTopAndBottom());
    const auto limitsShown = (hints->flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize)
                          && hints->min_width == minWidth && hints->max_width == maxWidth
                          && hints->min_height == minHeight && hints->max_height == maxHeight;

    if (! limitsShown)
    {
        hints->min_width = minWidth;
        hints->max_width = maxWidth;
        hints->min_height = minHeight;
        hints->max_height = maxHeight;
        hints->flags |= PMinSize | PMaxSize;
        x11.xSetWMNormalHints (display, handle, hints);
    }

    x11.xFree (hints);
}
