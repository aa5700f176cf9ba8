#include "HostEditorWindow.h"
#include "HostStateChunk.h"
#include "PluginHost.h"

#include "../support/WaitUntil.h"

#include <gtest/gtest.h>

// Run under Xvfb. JUCE's host, like Ardour, hands every plug-in window the one run loop it
// shares among its windows, and the plug-in serves its own messages, timers and X events through
// it. When the host removes one instance's window, the other windows go on being served.
TEST (HostedPluginWindows, ClosingOneWindowLeavesTheOthersServedThroughTheSharedRunLoop)
{
    PluginHost host;
    auto closed = host.createInstance();
    auto kept = host.createInstance();
    ASSERT_NE (closed, nullptr);
    ASSERT_NE (kept, nullptr);

    auto closedWindow = std::make_unique<HostEditorWindow> (*closed);
    const HostEditorWindow keptWindow (*kept);
    ASSERT_NE (closedWindow->editor, nullptr);
    ASSERT_NE (keptWindow.editor, nullptr);

    closedWindow.reset();
    HostEditorWindow::settle();

    // A display handed in with one property reaches the open editor's controls through the
    // plug-in's own message loop; only then does the state saved next carry every property the
    // controls hold.
    auto state = HostStateChunk::readPluginState (PluginHost::saveState (*kept));
    ASSERT_NE (state, nullptr);
    state->deleteAllChildElementsWithTagName ("Display");
    state->createNewChildElement ("Display")->setAttribute ("channelMode", 2);
    const auto restored = HostStateChunk::wrapPluginState (*state);
    kept->setStateInformation (restored.getData(), (int) restored.getSize());

    const auto displayAttributes = [&kept]
    {
        const auto saved = HostStateChunk::readPluginState (PluginHost::saveState (*kept));
        const auto* display = saved != nullptr ? saved->getChildByName ("Display") : nullptr;
        return display != nullptr ? display->getNumAttributes() : 0;
    };

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return displayAttributes() > 1; }, 10000))
        << "the remaining window's editor never took up the restored display";
}
