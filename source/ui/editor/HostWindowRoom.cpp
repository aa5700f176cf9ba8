// Xlib's types and JUCE's own X11 calls: this file alone sees them (Xlib's macros must not
// reach any other file, so it is left out of the batched builds).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/HostWindowRoom.h"

namespace
{
    struct WindowSize
    {
        int width = 0, height = 0;
    };

    std::optional<WindowSize> sizeOf (::Display* display, ::Window window)
    {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;

        if (juce::X11Symbols::getInstance()->xGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0)
            return std::nullopt;

        return WindowSize { static_cast<int> (width + 2 * border), static_cast<int> (height + 2 * border) };
    }

    /** The window just below the root that holds the given one: the host's window inside its
        window manager's frame, or the window itself when no other holds it.
    */
    ::Window outermost (::Display* display, ::Window window)
    {
        for (;;)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (juce::X11Symbols::getInstance()->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return window;

            if (children != nullptr)
                juce::X11Symbols::getInstance()->xFree (children);

            if (parent == 0 || parent == root)
                return window;

            window = parent;
        }
    }

    /** The frame a window manager that does not reparent draws beside the window
        (_NET_FRAME_EXTENTS: left, right, top, bottom); none when it says nothing.
    */
    WindowSize frameBeside (::Display* display, ::Window window)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        const auto extentsAtom = x11.xInternAtom (display, "_NET_FRAME_EXTENTS", True);
        WindowSize frame;

        if (extentsAtom == None)
            return frame;

        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;

        if (x11.xGetWindowProperty (display, window, extentsAtom, 0, 4, False, XA_CARDINAL,
                                    &type, &format, &count, &after, &data) == Success
            && data != nullptr && type == XA_CARDINAL && format == 32 && count == 4)
        {
            const auto* extents = reinterpret_cast<const long*> (data);
            frame = { static_cast<int> (extents[0] + extents[1]), static_cast<int> (extents[2] + extents[3]) };
        }

        if (data != nullptr)
            x11.xFree (data);

        return frame;
    }
}

std::optional<juce::Rectangle<int>> HostWindowRoom::roomFor (const juce::Component& editor)
{
    auto* peer = editor.getPeer();

    if (peer == nullptr || editor.getTopLevelComponent() != &editor)
        return std::nullopt;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto* screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor.getScreenBounds());

    if (display == nullptr || screen == nullptr)
        return std::nullopt;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto own = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    const auto host = outermost (display, own);
    const auto ownSize = sizeOf (display, own);
    const auto hostSize = sizeOf (display, host);

    if (host == own || ! ownSize.has_value() || ! hostSize.has_value())
        return std::nullopt;

    // What the host's window adds around the editor, in physical pixels, then in the display's units.
    const auto frame = frameBeside (display, host);
    const auto scale = screen->scale > 0.0 ? screen->scale : 1.0;
    const auto aroundWidth = juce::roundToInt ((hostSize->width + frame.width - ownSize->width) / scale);
    const auto aroundHeight = juce::roundToInt ((hostSize->height + frame.height - ownSize->height) / scale);

    return juce::Rectangle<int> (juce::jmax (0, screen->userArea.getWidth() - juce::jmax (0, aroundWidth)),
                                 juce::jmax (0, screen->userArea.getHeight() - juce::jmax (0, aroundHeight)));
}
