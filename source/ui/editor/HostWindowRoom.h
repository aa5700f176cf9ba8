#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** How large an editor inside a host may become: the room on the work area of its display once
    the host's whole window around the editor is counted, the host's own toolbar and borders and
    the frame its window manager draws. Nothing when the editor's window lies in no window of
    another (the standalone program, an editor shown on its own). Message thread only.
*/
namespace HostWindowRoom
{
    std::optional<juce::Rectangle<int>> roomFor (const juce::Component& editor);
}
