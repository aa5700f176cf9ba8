// Inside a host the editor's window lies in the host's window, which adds its own toolbar and
// borders: a UI scale fits when the host's whole window does.

#include "EditorTestSupport.h"

#include "support/ScopedXErrorTolerance.h"

using namespace EditorTest;

namespace
{
    /** A host's window: the editor's window inside it, with room above it for the host's toolbar. */
    class HostWindow
    {
    public:
        HostWindow (juce::Component& editor, int toolbarHeight) : toolbar (toolbarHeight)
        {
            window.setBounds (0, 0, editor.getWidth(), editor.getHeight() + toolbar);
            window.addToDesktop (0);
            window.setVisible (true);
            editor.setTopLeftPosition (0, toolbar);
            editor.addToDesktop (0, window.getPeer()->getNativeHandle());
            editor.setVisible (true);
        }

        ~HostWindow() { window.removeFromDesktop(); }

        /** The host's window follows the editor's size, as a host does. */
        void follow (const juce::Component& editor)
        {
            window.setSize (editor.getWidth(), editor.getHeight() + toolbar);
        }

        int height() const { return window.getHeight(); }

    private:
        const ScopedXErrorTolerance xErrors;   // outlives the window
        const int toolbar;
        juce::Component window;
    };
}

TEST_F (EditorFixture, InsideAHostsWindowAUiScaleFitsWithTheHostsToolbar)
{
    const auto screenHeight = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getHeight();

    // A toolbar that leaves room for the smallest window at 150 % but not at 200 %.
    struct Case { int toolbar; float applied; };
    const Case cases[] { { 0, 2.0f }, { screenHeight - 1000, 1.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toolbar);
        auto& e = open();
        HostWindow host (e, c.toolbar);

        e.setUiScale (2.0f);
        host.follow (e);
        EXPECT_FLOAT_EQ (e.getUiScale(), c.applied);
        EXPECT_LE (host.height(), screenHeight) << "the host's whole window fits";

        e.removeFromDesktop();
        editor.reset();
    }
}
